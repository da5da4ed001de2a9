#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The tables a database file must hold, as the program ships them, so that
// neither a read nor a write runs anything the file brought along: each a
// plain table (no view, no virtual table, no computed column, no check
// expression) whose columns are one of the layouts given, indexes on plain
// columns only, and no trigger anywhere in the file.
//
// A value, used on any thread.
class DatabaseSchema
{
public:
    using Layout = QStringList;

    void addTable(const QString& name, const QList<Layout>& layouts);
    bool isEmpty() const { return m_tables.isEmpty(); }

    // Empty when the open database fits, else what does not (for the log).
    QString mismatch(const QSqlDatabase& database) const;
    // The same for a file, looked at through a connection of its own; a
    // file that is no database does not fit.
    QString fileMismatch(const QString& path) const;
    // A database without any table, view, index or trigger: what SQLite
    // makes of a missing or empty file. Nothing runs in it.
    static bool holdsNothing(const QSqlDatabase& database);

private:
    QString tableMismatch(const QSqlDatabase& database, const QString& table, const QList<Layout>& layouts) const;
    static QString indexMismatch(const QSqlDatabase& database, const QString& table);

    QList<QPair<QString, QList<Layout>>> m_tables;
};
