#include "player/storage/sqliteexception.h"

#include "qtextlib/messageboxes.h"

#include <QDebug>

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
    qDebug() << "SqliteException: " << text() << " mess: " << message;
}

void SqliteException::show(const QString& message) const
{
    QT_EXT::showInformation(message.isEmpty() ? text() : message + QStringLiteral("\n\n") + text());
}
