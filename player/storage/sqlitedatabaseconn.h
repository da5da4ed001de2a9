#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class SqliteDatabase;

// Lives for one database operation: points the thread's SQLite connection
// at the owner's file and opens it, closes it when it dies. The GUI thread
// keeps the program's default connection; another thread has one of its
// own while its outermost guard lives.
// Throws SqliteException from the constructor when the file does not open,
// is no SQLite database, or does not fit its owner's schema (checked at
// every open, before any statement of the operation runs).
// A second guard made while one lives re-points the shared connection, so
// an operation passes its guard on instead of making another.
//
// Made on the stack, never copied.
class SqliteDatabaseConn
{
public:
    explicit SqliteDatabaseConn(SqliteDatabase& owner);
    ~SqliteDatabaseConn();

    SqliteDatabaseConn(const SqliteDatabaseConn&) = delete;
    SqliteDatabaseConn& operator=(const SqliteDatabaseConn&) = delete;

    // Runs the text (nothing for an empty one); throws only when the
    // connection itself reports an error and no row is there.
    QSqlQuery exec(const QString& text);
    // Throws with the query's error when execution fails.
    void exec(QSqlQuery& query);
    // Binds the values in the order of the question marks. Never throws:
    // a failed preparation shows when the query runs.
    QSqlQuery prepare(const QString& text, const QVariantList& values = {});

    // Groups statements that must be written together; a guard that dies
    // inside a transaction rolls it back.
    void beginTransaction();
    void commit();

private:
    // False when the file does not open or is no SQLite database, with the
    // reason in `error`.
    bool open(QSqlError& error);
    // A file that is no database, or that does not fit its owner's schema
    // (an empty file opens as an empty database), is put right once per run
    // where a shipped empty file can take its place.
    void checkOnce(SqliteDatabase& owner, bool existed);
    QSqlQuery newQuery() const;
    // Removes a worker thread's connection after its outermost guard.
    void releaseConnection();

    QSqlDatabase m_database;
    QString m_path;
    QString m_connectionName;
    bool m_inTransaction = false;
};
