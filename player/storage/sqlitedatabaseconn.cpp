#include "player/storage/sqlitedatabaseconn.h"

#include "player/storage/logcategories.h"
#include "player/storage/sqlitedatabase.h"
#include "player/storage/sqliteexception.h"

#include <QSqlError>

namespace {

// SQLite opens any file and fails only at the first read of one that is
// no database; that read is made here, before any statement could write.
QSqlError readError(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (query.exec(QStringLiteral("pragma schema_version")))
        return QSqlError();
    return query.lastError();
}

} // namespace

SqliteDatabaseConn::SqliteDatabaseConn(SqliteDatabase& owner)
{
    owner.clearError();
    m_path = owner.filePath();
    qCDebug(lcDatabase) << "SqliteDatabaseConn Open: " << m_path;
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    if (QSqlDatabase::contains(name))
        m_database = QSqlDatabase::database(name, false);
    else
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    m_database.close();
    m_database.setDatabaseName(m_path);
    const bool opened = m_database.open() && m_database.isOpen() && !m_database.isOpenError();
    qCDebug(lcDatabase) << "SqliteDatabaseConn added database: " << m_database.connectionName();
    // The shared connection keeps the error of an earlier failed open, so
    // only this open's own result counts.
    const QSqlError error = opened ? readError(m_database) : m_database.lastError();
    if (!opened || error.isValid()) {
        m_database.close();
        throw SqliteException(error);
    }
}

SqliteDatabaseConn::~SqliteDatabaseConn()
{
    if (m_inTransaction)
        m_database.rollback();
    qCDebug(lcDatabase) << "SqliteDatabaseConn Close: " << m_path;
    m_database.close();
}

QSqlQuery SqliteDatabaseConn::exec(const QString& text)
{
    QSqlQuery query(m_database);
    qCDebug(lcDatabase) << "SqliteDatabaseConn Sql: " << text;
    if (text.isEmpty())
        return query;
    // A failing statement yields no rows; only trouble with the
    // connection itself is thrown.
    if (!query.exec(text) && query.lastError().type() == QSqlError::ConnectionError)
        throw SqliteException(query.lastError());
    return query;
}

void SqliteDatabaseConn::exec(QSqlQuery& query)
{
    if (!query.exec() && query.lastError().isValid())
        throw SqliteException(query.lastError());
}

QSqlQuery SqliteDatabaseConn::prepare(const QString& text, const QVariantList& values)
{
    QSqlQuery query(m_database);
    qCDebug(lcDatabase) << "SqliteDatabaseConn Sql: " << text;
    if (!text.isEmpty())
        query.prepare(text);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query;
}

void SqliteDatabaseConn::beginTransaction()
{
    if (!m_database.transaction())
        throw SqliteException(m_database.lastError());
    m_inTransaction = true;
}

void SqliteDatabaseConn::commit()
{
    m_inTransaction = false;
    if (!m_database.commit())
        throw SqliteException(m_database.lastError());
}
