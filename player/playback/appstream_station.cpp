// Taking a station from a preset or a station-list row.

#include "player/playback/appstream.h"

#include "player/playback/appstation.h"
#include "player/storage/logcategories.h"
#include "player/storage/preset.h"
#include "player/storage/treestationitem.h"

// A preset volume of 0 is none: the stream keeps its own.
AppStream& AppStream::operator=(const Preset& preset)
{
    AppStation::copyFromPreset(GetStation(), preset);
    if (preset.volume() != 0)
        m_volume = preset.volume();
    m_isTrack = preset.isTrack();
    m_dynamicBoost = preset.dynamicBoost();
    if (m_dynamicBoost)
        qCDebug(lcPlayback) << "AppStream::operator=(const Preset& preset setDynamicBoost=yes";
    m_equalizer = preset.equalizer();
    return *this;
}

void AppStream::setFromStationItem(const TreeStationItem& row)
{
    if (!row.station())
        return;
    m_listenUrl = row.listenUrl();
    AppStation::copyFromPreset(GetStation(), *row.station());
}
