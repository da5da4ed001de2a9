// The play commands of the window: play again, the play toggle and the
// last played station.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/recentstationlist.h"

void Saffrel::startPlaying(bool resume)
{
    if (!resume)
        return;
    if (AppStream* current = currentStream()) {
        const QString url = current->GetURL();
        m_currentPreset.setCurrentUrl(url);
        m_currentPreset.setCurrentListenUrl(url);
        connectStation(m_currentPreset, true, true, nullptr, false, false, nullptr);
        return;
    }
    if (const Preset::PresetPtr last = lastPlayedPreset())
        connectStation(*last, true, true, nullptr, false, false, nullptr);
}

Preset::PresetPtr Saffrel::lastPlayedPreset() const
{
    const QString id = AppSettings::instance().GetLastPlayedStation();
    if (const Preset::PresetPtr favorite = favoritePreset(id))
        return favorite;
    return id.isEmpty() ? Preset::PresetPtr() : recentStations().find(id);
}

void Saffrel::slot_Play()
{
    if (AppStream* current = currentStream())
        startPlaying(!current->IsPlaying());
}

void Saffrel::slot_TogglePlay()
{
    togglePlay(true);
}
