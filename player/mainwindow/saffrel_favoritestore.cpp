// Adding stations to and removing them from the favourites database, and
// the labels of the quick preset slots.

#include "player/mainwindow/saffrel.h"

#include "player/storage/presetcache.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/messageboxes.h"

namespace {

const int kMenuTextLength = 50;

} // namespace

bool Saffrel::setFavorite(Preset* preset, bool add)
{
    preset->ensureStationId();
    StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
    if (add && favorites.containsStation(preset->stationId())) {
        QT_EXT::showInformation(preset->stationName() + QLatin1Char(' ') + tr("currently exists in your favorites"));
        return false;
    }
    const bool done = add ? favorites.saveStation(preset, 0) : favorites.removeStation(preset);
    preset->setFavorite(add && done);
    if (PresetCache::find(preset->stationId()))
        PresetCache::addOrUpdate(preset);
    return done;
}

void Saffrel::shortenMenuText(QString& text, int index)
{
    Q_UNUSED(index)
    text.truncate(kMenuTextLength);
}

void Saffrel::emptyPresetLabel(QString& text, int index)
{
    text = QStringLiteral("%1 %2").arg(QChar('A' + index), tr("Preset"));
}
