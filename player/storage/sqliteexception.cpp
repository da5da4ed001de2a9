#include "player/storage/sqliteexception.h"

#include "player/storage/logcategories.h"
#include "qtextlib/messageboxes.h"

SqliteException::SqliteException(const QSqlError& error)
    : m_error(error)
{
}

QString SqliteException::text() const
{
    return m_error.databaseText();
}

void SqliteException::log(const QString& message) const
{
    qCDebug(lcDatabase) << "SqliteException: " << text() << " mess: " << message;
    // The statement may hold the user's data: only the debug line shows it.
    qCWarning(lcDatabase) << "Database error:" << text();
}

void SqliteException::show(const QString& message) const
{
    QT_EXT::showInformation(message.isEmpty() ? text() : message + QStringLiteral("\n\n") + text());
}
