#include "player/storage/stationfavoritesdatabase.h"

#include "player/storage/appsettings.h"

#include <QDir>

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

QString StationFavoritesDatabase::filePath()
{
    if (!databaseFile().isEmpty())
        return databaseFile();
    return QDir::toNativeSeparators(AppSettings::instance().databaseFile(QStringLiteral("stationfavorites")));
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
    selectStations(list, 0, QString(),
                   QStringLiteral("StationID, Genre, Country, CountryState, Logo, Favorite, DateAdded, PlayCount, "
                                  "DateLastPlayed, StationName, Comment, Rating, Website, City, Tags, FolderName"));
}
