#pragma once

#include <QElapsedTimer>

class SqliteDatabase;

// Gives one kind of rows of a read up past a number of them or a time: a
// file the program wrote holds far fewer and reads them far sooner, so a
// file past either is none of the program's (a table of endless rows, a
// read that would hold the program). Nothing of a read that gave up is to
// be handed out.
//
// Made on the stack of the read, on its thread.
class DatabaseReadLimit
{
public:
    DatabaseReadLimit(SqliteDatabase& database, const char* rowName, int mostRows, int mostMs);

    // Throws the file's refusal (SqliteDatabase::refuse) once past the
    // rows or the time.
    void countRow();

private:
    SqliteDatabase& m_database;
    const char* m_rowName;
    const int m_mostRows;
    const int m_mostMs;
    int m_rows = 0;
    QElapsedTimer m_clock;
};
