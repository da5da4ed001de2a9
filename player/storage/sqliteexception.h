#pragma once

#include <QSqlError>
#include <QString>

// A database file that does not open, or a prepared statement that fails
// when run through the connection guard. Thrown by value; the database
// operations catch it themselves, so it never reaches their callers.
class SqliteException
{
public:
    explicit SqliteException(const QSqlError& error);
    virtual ~SqliteException() = default;

    // The SQLite library's message.
    virtual QString text() const;
    // "SqliteException: <text> mess: <message>" in the debug log, and the
    // SQLite message alone as a warning.
    void log(const QString& message) const;
    // An information box: the message, a blank line and the SQLite
    // message, or the SQLite message alone.
    void show(const QString& message) const;

private:
    QSqlError m_error;
};
