/*
 * Keeps the play history in a station database named by kHistoryName, and leaves reading, writing
 * and streams to StationsDatabase. What it adds is the file's paths and message text, a
 * newest-first select limited by the settings, and a way to empty the history.
 */
#include "player/storage/stationhistorydatabase.h"

#include "player/storage/appsettings.h"
#include "player/storage/sqlitedatabaseconn.h"
#include "player/storage/sqliteexception.h"

#include <QDir>
#include <QtGlobal>

#include <limits>

namespace {

const QString kHistoryName = QStringLiteral("stationhistory");

} // namespace

StationHistoryDatabase& StationHistoryDatabase::instance()
{
    static StationHistoryDatabase database;
    return database;
}

StationHistoryDatabase::StationHistoryDatabase(QObject* parent)
    : StationsDatabase(parent)
{
}

StationHistoryDatabase::~StationHistoryDatabase() = default;

QString StationHistoryDatabase::emptyFilePath() const
{
    return AppSettings::instance().shippedFilePath(QStringLiteral("Database/%1.sqlite").arg(kHistoryName));
}

QString StationHistoryDatabase::notOursText(const QString& path) const
{
    return tr("%1 is not a Velmora station history database.").arg(QDir::toNativeSeparators(path));
}

QString StationHistoryDatabase::filePath()
{
    return QDir::toNativeSeparators(AppSettings::instance().databaseFile(kHistoryName));
}

void StationHistoryDatabase::selectAll(QList<Preset*>& list)
{
    // An unsigned setting: keep the limit a positive int.
    const uint max = AppSettings::instance().GetMaxStationHistory();
    // Compared as uint before the conversion: 3000000000 becomes 2147483647, while a plain cast
    // would turn negative, which selectStatement takes as no limit. A setting of 0 passes through
    // and loads everything.
    const int count = int(qMin<uint>(max, uint(std::numeric_limits<int>::max())));
    selectStations(list, count, QStringLiteral("order by Stations.DateLastPlayed desc"), QString());
}

void StationHistoryDatabase::clear()
{
    // Comes before the delete, which has no condition and takes every row of the table.
    backup(true);
    try {
        SqliteDatabaseConn conn(*this);
        conn.exec(QStringLiteral("delete from Stations"));
    } catch (const SqliteException& e) {
        e.log(QString());
    }
}
