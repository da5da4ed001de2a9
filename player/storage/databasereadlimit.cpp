/*
 * Counts rows against a limit and a clock started at construction, and refuses the database past
 * either.
 */
#include "player/storage/databasereadlimit.h"

#include "player/storage/sqlitedatabase.h"

DatabaseReadLimit::DatabaseReadLimit(SqliteDatabase& database, const char* rowName, int mostRows, int mostMs)
    : m_database(database)
    , m_rowName(rowName)
    , m_mostRows(mostRows)
    , m_mostMs(mostMs)
{
    m_clock.start();
}

void DatabaseReadLimit::countRow()
{
    // With a limit of 3 the third row still passes and the fourth refuses.
    if (++m_rows > m_mostRows)
        m_database.refuse(QStringLiteral("more than %1 %2 rows").arg(m_mostRows).arg(QLatin1String(m_rowName)));
    if (m_clock.hasExpired(m_mostMs))
        m_database.refuse(QStringLiteral("still reading after %1 ms").arg(m_mostMs));
}
