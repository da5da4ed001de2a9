/*
 * Chooses the favourites file to work on and reads station lists from it through the base class's
 * queries. An explicit database file wins over the settings' own path, and the same test decides
 * whether a shipped empty file may step in. So one class serves both the user's favourites and an
 * import, and the reading methods need not know which file is behind them.
 */
#include "player/storage/stationfavoritesdatabase.h"

#include "player/storage/appsettings.h"

#include <QDir>

namespace {

const QString kName = QStringLiteral("stationfavorites");

} // namespace

StationFavoritesDatabase& StationFavoritesDatabase::instance()
{
    static StationFavoritesDatabase database;
    return database;
}

StationFavoritesDatabase::StationFavoritesDatabase(QObject* parent)
    : StationsDatabase(parent)
{
}

StationFavoritesDatabase::~StationFavoritesDatabase() = default;

// The empty answer makes replaceWithEmptyFile return before it touches anything. Otherwise the
// template is Database/stationfavorites.sqlite among the shipped files.
QString StationFavoritesDatabase::emptyFilePath() const
{
    // An imported file of another program is never replaced.
    if (!databaseFile().isEmpty())
        return QString();
    return AppSettings::instance().shippedFilePath(QStringLiteral("Database/%1.sqlite").arg(kName));
}

QString StationFavoritesDatabase::notOursText(const QString& path) const
{
    return tr("%1 is not a Velmora favorites database.").arg(QDir::toNativeSeparators(path));
}

QString StationFavoritesDatabase::filePath()
{
    if (!databaseFile().isEmpty())
        return databaseFile();
    return QDir::toNativeSeparators(AppSettings::instance().databaseFile(kName));
}

bool StationFavoritesDatabase::hasAccountFile()
{
    return AppSettings::instance().hasAccountDatabase(kName);
}

void StationFavoritesDatabase::mostPlayed(QList<Preset*>& list, int count)
{
    selectStations(list, count, QStringLiteral("order by Stations.PlayCount desc"), QString());
}

void StationFavoritesDatabase::allStations(QList<Preset*>& list)
{
    selectAll(list);
}

void StationFavoritesDatabase::externalStations(QList<Preset*>& list)
{
    selectStations(list, 0, QStringLiteral("where Stations.External=1"), QString());
}

void StationFavoritesDatabase::importStations(QList<Preset*>& list)
{
    // No clause and a count of 0, so every row is taken; the columns are named because this
    // table's differ from our own.
    selectStations(list, 0, QString(),
                   QStringLiteral("StationID, Genre, Country, CountryState, Logo, Favorite, DateAdded, PlayCount, "
                                  "DateLastPlayed, StationName, Comment, Rating, Website, City, Tags, FolderName"));
}
