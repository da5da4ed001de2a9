#pragma once

// The installed program of the favourites benchmarks: the shipped
// databases, the favourites database holding 10,000 stations.
#include "bench/player/benchdatabasefolder.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/stationfavoritesdatabase.h"

#include <QDateTime>
#include <QVector>

namespace FavoritesBenchData {

const int kFavorites = 10000;

inline Preset favorite(int i)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Favourite %1").arg(i, 5, 10, QLatin1Char('0')));
    preset.setGenre(QStringLiteral("Jazz"));
    preset.setCountry(QStringLiteral("Norway"));
    preset.setLastPlayed(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i));
    auto stream = Preset::StreamPtr::create();
    stream->setUrl(QStringLiteral("http://s%1.bench.test/live").arg(i));
    stream->ensureStreamId();
    preset.addStream(stream, true);
    preset.setStationId(QStringLiteral("F%1").arg(i));
    return preset;
}

inline bool prepareDataFolder()
{
    bool fresh = false;
    if (!BenchDatabaseFolder::prepare(&fresh))
        return false;
    if (!fresh)
        return true;
    QVector<Preset> presets;
    presets.reserve(kFavorites);
    for (int i = 0; i < kFavorites; ++i)
        presets.append(favorite(i));
    QList<Preset*> list;
    for (Preset& preset : presets)
        list.append(&preset);
    StationFavoritesDatabase db;
    return db.saveStations(list, 1);
}

// A signed-in user, sound on the no-sound device and a directory that
// refuses at once, so a window's start-up is its own work alone.
inline void prepareStartUp()
{
    AppSettings& settings = AppSettings::instance();
    settings.setAccount(QStringLiteral("1"), QStringLiteral("bench"));
    settings.SetSoundDevice(0);
    AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
}

} // namespace FavoritesBenchData
