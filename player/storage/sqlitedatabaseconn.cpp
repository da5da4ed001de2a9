#include "player/storage/sqlitedatabaseconn.h"

#include "player/storage/logcategories.h"
#include "player/storage/sqlitedatabase.h"
#include "player/storage/sqliteexception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>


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

// SQLITE_NOTADB and SQLITE_CORRUPT; a locked or unreadable file is not
// damaged.
bool isNoDatabase(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("26") || error.nativeErrorCode() == QLatin1String("11");
}

// The guards alive on this thread; a worker's connection goes with its last.
thread_local int t_guards = 0;

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// A connection belongs to the thread that made it.
QString connectionName()
{
    if (onGuiThread())
        return QLatin1String(QSqlDatabase::defaultConnection);
    return QStringLiteral("velmora-worker-%1").arg(quintptr(QThread::currentThreadId()));
}

} // namespace

SqliteDatabaseConn::SqliteDatabaseConn(SqliteDatabase& owner)
{
    owner.clearError();
    m_path = owner.filePath();
    qCDebug(lcDatabase) << "SqliteDatabaseConn Open: " << m_path;
    m_connectionName = connectionName();
    ++t_guards;
    if (QSqlDatabase::contains(m_connectionName))
        m_database = QSqlDatabase::database(m_connectionName, false);
    else
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    qCDebug(lcDatabase) << "SqliteDatabaseConn added database: " << m_database.connectionName();
    if (owner.firstCheckOf(m_path))
        checkOnce(owner, QFileInfo::exists(m_path));
    QSqlError error;
    const bool opened = open(error);
    // Every time, not once a run: the file may have been put in place since.
    // A file without tables has nothing to run, and nothing to read.
    QString mismatch = opened ? owner.schema().mismatch(m_database) : QString();
    if (!mismatch.isEmpty() && DatabaseSchema::holdsNothing(m_database))
        mismatch.clear();
    if (!opened || !mismatch.isEmpty()) {
        m_database.close();
        releaseConnection();
        if (!opened)
            throw SqliteException(error);
        owner.refuse(mismatch);
    }
}

bool SqliteDatabaseConn::open(QSqlError& error)
{
    m_database.close();
    m_database.setDatabaseName(m_path);
    const bool opened = m_database.open() && m_database.isOpen() && !m_database.isOpenError();
    // The shared connection keeps the error of an earlier failed open, so
    // only this open's own result counts.
    error = opened ? readError(m_database) : m_database.lastError();
    return opened && !error.isValid();
}

void SqliteDatabaseConn::checkOnce(SqliteDatabase& owner, bool existed)
{
    const DatabaseSchema schema = owner.schema();
    if (schema.isEmpty())
        return;
    if (!existed) {
        owner.replaceWithEmptyFile(m_path, false);
        return;
    }
    QSqlError error;
    const bool opened = open(error);
    const bool damaged = opened ? !schema.mismatch(m_database).isEmpty() : isNoDatabase(error);
    m_database.close();
    if (damaged)
        owner.replaceWithEmptyFile(m_path, true);
}

SqliteDatabaseConn::~SqliteDatabaseConn()
{
    if (m_inTransaction)
        m_database.rollback();
    qCDebug(lcDatabase) << "SqliteDatabaseConn Close: " << m_path;
    m_database.close();
    releaseConnection();
}

void SqliteDatabaseConn::releaseConnection()
{
    if (--t_guards > 0 || m_connectionName == QLatin1String(QSqlDatabase::defaultConnection))
        return;
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Every operation reads its rows once, in order: a forward-only query holds
// the current row, not every row it has read.
QSqlQuery SqliteDatabaseConn::newQuery() const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    return query;
}

QSqlQuery SqliteDatabaseConn::exec(const QString& text)
{
    QSqlQuery query = newQuery();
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
    QSqlQuery query = newQuery();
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
