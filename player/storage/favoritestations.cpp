/*
 * Keeps the favourites in a map from station id to shared preset. A full read comes through load,
 * on the calling thread, or through loadOnWorker, which uses a database object of its own; both
 * end in take, which replaces the map. The methods that change the list raise m_changes, and by
 * that number a worker's read finds out that it is outdated.
 */
#include "player/storage/favoritestations.h"

#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/workerresult.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>

// What a worker read of the favourites database, and of which file.
struct FavoriteStations::ReadStations
{
    QString path;
    QSet<QString> checkedFiles;
    PresetList stations;
    QString error;
};

FavoriteStations::FavoriteStations() = default;

FavoriteStations::~FavoriteStations() = default;

// After a sign-out or another sign-in no station of the account before stays.
void FavoriteStations::load()
{
    QList<Preset*> loaded;
    StationFavoritesDatabase::instance().allStations(loaded);
    ReadStations read;
    for (Preset* preset : qAsConst(loaded))
        read.stations.append(PresetPtr(preset));
    take(read);
}

void FavoriteStations::take(const ReadStations& read)
{
    // Holders of an earlier preset keep theirs alive, but it is no longer the stored one, so later
    // updates do not reach it.
    m_stations.clear();
    for (const PresetPtr& preset : read.stations) {
        preset->setFavorite(true);
        m_stations.insert(preset->stationId(), preset);
    }
    m_holdsDatabase = true;
    ++m_changes;
}

void FavoriteStations::loadOnWorker(QObject* context)
{
    StationFavoritesDatabase& database = StationFavoritesDatabase::instance();
    database.checkFile();
    // The worker gets the path and the checked files as values, so that it need not touch the
    // shared database instance.
    ReadStations request;
    request.path = database.filePath();
    request.checkedFiles = database.checkedFiles();
    m_loading = true;
    m_workerLoadTakenFor.clear();
    QT_EXT::runOnWorker<ReadStations>(
        context, [request] { return readDatabase(request); },
        [this, context, changes = m_changes](const ReadStations& stations) {
            m_loading = false;
            // A read begun at change 4 is dropped if addStation has since made it 5.
            // m_workerLoadTakenFor then stays clear, so takeWorkerLoad answers false and the
            // context knows that it must load for itself.
            if (changes != m_changes || stations.path != StationFavoritesDatabase::instance().filePath())
                return;
            if (stations.error.isEmpty())
                take(stations);
            else
                load();
            // Also set after the fallback load, as the list has just been read afresh either way.
            m_workerLoadTakenFor = context;
        });
}

bool FavoriteStations::takeWorkerLoad(const QObject* context)
{
    // The null test matters: a cleared QPointer would equal a null context. The mark is cleared
    // below whoever asks, so it answers one question only.
    const bool taken = context && m_workerLoadTakenFor == context;
    m_workerLoadTakenFor.clear();
    return taken;
}

// Runs on the worker and therefore touches no member of the store. The path travels back with the
// stations, so that the receiver can tell whether that file is still in use.
FavoriteStations::ReadStations FavoriteStations::readDatabase(const ReadStations& request)
{
    StationFavoritesDatabase database;
    database.setDatabaseFile(request.path);
    database.addCheckedFiles(request.checkedFiles);
    QList<Preset*> loaded;
    database.allStations(loaded);
    ReadStations read;
    read.path = request.path;
    read.error = database.errorText();
    for (Preset* preset : qAsConst(loaded))
        read.stations.append(PresetPtr(preset));
    return read;
}

FavoriteStations::PresetList FavoriteStations::ownStationsBeside(const FavoriteStations* store)
{
    if (store && store->holdsDatabase())
        return {};
    QList<Preset*> own;
    StationFavoritesDatabase::instance().externalStations(own);
    PresetList beside;
    for (Preset* preset : qAsConst(own)) {
        // Wrapped before the test, so that a preset that is not passed on is deleted here.
        const PresetPtr station(preset);
        if (!store || !store->m_stations.contains(station->stationId()))
            beside.append(station);
    }
    return beside;
}

void FavoriteStations::addStation(const Preset& preset)
{
    // For a known id this puts a new preset in the map, while holders of the old one keep the old.
    // updateStation changes the shared preset instead.
    if (!preset.stationId().isEmpty())
        m_stations.insert(preset.stationId(), PresetPtr::create(preset));
    ++m_changes;
}

void FavoriteStations::updateStation(const Preset& preset)
{
    if (const PresetPtr stored = findStation(preset.stationId()))
        *stored = preset;
    ++m_changes;
}

void FavoriteStations::removeStation(const Preset& preset)
{
    m_stations.remove(preset.stationId());
    ++m_changes;
}

FavoriteStations::PresetPtr FavoriteStations::findStation(const QString& stationId) const
{
    return stationId.isEmpty() ? PresetPtr() : m_stations.value(stationId);
}

void FavoriteStations::sortedStations(PresetList& list, bool ascending) const
{
    list.append(m_stations.values());
    std::sort(list.begin(), list.end(), [ascending](const PresetPtr& a, const PresetPtr& b) {
        const int order = compareStationNames(a->stationName(), b->stationName());
        // Equal names must give false in both directions, as std::sort requires; a negated "less"
        // would break that.
        return ascending ? order < 0 : order > 0;
    });
}

void FavoriteStations::sortedByPlayCount(PresetList& list, bool ascending) const
{
    list.append(m_stations.values());
    // std::sort is not stable, so stations with equal play counts come in no particular order.
    std::sort(list.begin(), list.end(), [ascending](const PresetPtr& a, const PresetPtr& b) {
        return ascending ? a->playCount() < b->playCount() : a->playCount() > b->playCount();
    });
}

FavoriteStations::PresetPtr FavoriteStations::stationAt(int index) const
{
    PresetList list;
    sortedByPlayCount(list, false);
    if (index < 0 || index >= list.size())
        return PresetPtr();
    return PresetPtr::create(*list.at(index));
}

void FavoriteStations::randomStation(Preset& preset) const
{
    if (m_stations.isEmpty())
        return;
    std::srand(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch()));
    // The empty map was turned away above, as the remainder by 0 is undefined. With 5 stations and
    // a random 13, r is 3: the fourth station in id order.
    const int r = std::rand() % m_stations.size();
    preset = *(m_stations.constBegin() + r).value();
}
