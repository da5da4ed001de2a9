#include "player/storage/favoritestations.h"

#include "player/storage/stationfavoritesdatabase.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>

FavoriteStations::FavoriteStations() = default;

FavoriteStations::~FavoriteStations() = default;

// After a sign-out or another sign-in no station of the account before stays.
void FavoriteStations::load()
{
    m_stations.clear();
    QList<Preset*> loaded;
    StationFavoritesDatabase::instance().allStations(loaded);
    for (Preset* preset : qAsConst(loaded)) {
        preset->setFavorite(true);
        m_stations.insert(preset->stationId(), PresetPtr(preset));
    }
    m_holdsDatabase = true;
}

void FavoriteStations::addStation(const Preset& preset)
{
    if (!preset.stationId().isEmpty())
        m_stations.insert(preset.stationId(), PresetPtr::create(preset));
}

void FavoriteStations::updateStation(const Preset& preset)
{
    if (const PresetPtr stored = findStation(preset.stationId()))
        *stored = preset;
}

void FavoriteStations::removeStation(const Preset& preset)
{
    m_stations.remove(preset.stationId());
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
        return ascending ? order < 0 : order > 0;
    });
}

void FavoriteStations::sortedByPlayCount(PresetList& list, bool ascending) const
{
    list.append(m_stations.values());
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
    const int r = std::rand() % m_stations.size();
    preset = *(m_stations.constBegin() + r).value();
}
