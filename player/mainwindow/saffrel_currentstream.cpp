// The current stream: making a stream current, taking a stream for an
// address, the retry counts, the favourite actions and the stream-type
// icons and pictures.

#include "player/mainwindow/saffrel.h"

#include "bassqt/station.h"
#include "player/mainwindow/eventconnecturl.h"
#include "player/mainwindow/windowconstants.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"

#include <QAction>
#include <QCoreApplication>
#include <QScopedValueRollback>

// Hands playback from one stream to another and answers questions about the current one. A switch
// goes in a fixed order: the old stream's volume is stored, the old stream is muted, the manager
// takes the new one, and only then do streamStarted and the displays follow. Streams without a
// channel are refused. The retry counts are kept by station id, not by stream, so they outlast a
// single stream object.
void Saffrel::setCurrentStream(AppStream* stream, bool byUser)
{
    if (!stream || !stream->GetHChannel())
        return;
    AppStream* current = currentStream();
    if (current && !BASS::CBass::IsMuted())
        current->storeVolume();
    const bool tracks = stream->isLastFMStation() || stream->hasTrackList();
    // A Last.fm or track-list stream chosen by the user becomes current only while it is the
    // connecting one; otherwise the current stream stays.
    if (tracks && byUser && stream != m_streamManager.connectingStream()) {
        if (stream != current)
            stream->MuteChannel(true, 0);
        updateActiveStationsLabel(false);
        return;
    }
    // A repeated call from the program ends here, while the user choosing the current stream again
    // runs through to streamStarted.
    if (!byUser && stream == current)
        return;
    if (current && current != stream && current->GetHChannel()) {
        if (!BASS::CBass::IsMuted() && stationVolumeEnabled)
            setVolumeChanged(current->volume(), true);
        current->MuteChannel(true, 0);
    }
    m_streamManager.setCurrentStream(stream);
    stream->setBackground(false);
    streamStarted(stream, byUser);
    followLevels();
    updateActiveStationsLabel(false);
    offerNewTrackPopup(stream);
}

void Saffrel::openStreamForUrl(const QString& url)
{
    if (m_streamManager.findByUrl(url))
        return;
    m_streamManager.getStream(url, AppSettings::instance().GetMultipleStreams());
    if (AppStream* stream = m_streamManager.connectingStream())
        connectStreamSignals(stream);
    AppStream* lastFM = m_streamManager.findLastFMStream();
    if (lastFM && isLastFMUrl(url)) {
        // The flag holds only for this block and returns to its former value however the block is
        // left.
        QScopedValueRollback<bool> stopping(m_stopping, true);
        stopStation(lastFM, false, true);
        // Posted, not called, so the connection starts after this method has returned and
        // m_stopping is restored. Qt's event queue owns the event and deletes it.
        QCoreApplication::postEvent(this, new EventConnectURL(nullptr, url));
    }
}

int Saffrel::retryCount(AppStream* stream) const
{
    return m_retryCounts.value(stream->GetStationID(), 0);
}

void Saffrel::countRetry(AppStream* stream)
{
    const QString id = stream->GetStationID();
    // Stations without an id would all share one count under the empty key, so they are not
    // counted and retryCount gives 0 for them.
    if (!id.isEmpty())
        m_retryCounts.insert(id, m_retryCounts.value(id, 0) + 1);
}

void Saffrel::clearRetries(AppStream* stream)
{
    m_retryCounts.remove(stream->GetStationID());
}

bool Saffrel::isCurrentStation(const QString& stationId) const
{
    AppStream* current = currentStream();
    return current && current->GetHChannel() && current->GetStationID() == stationId;
}

bool Saffrel::isStationOpen(const QString& key) const
{
    return m_streamManager.isKeyPlaying(key);
}

void Saffrel::updateFavoriteActions(AppStream* stream)
{
    if (!stream)
        stream = currentStream();
    // The null test must stay first, as the tests after it use the stream.
    const bool cannotAdd = !stream || !stream->GetHChannel() || stream->hasTrackList() || stream->isTrack() ||
                           stream->IsLocalFile() || isFavorite(stream->GetStation().GetStationID());
    setFavoriteActionsState(cannotAdd);
}

void Saffrel::setFavoriteActionsState(bool cannotAdd)
{
    actionAdd_Favorite->setEnabled(!cannotAdd);
    setTrayFavoriteActionsState(cannotAdd);
}

void Saffrel::setStreamTypeIcon(QAction* action, int type)
{
    const QIcon icon = Preset::streamTypeIcon(type);
    if (!icon.isNull())
        action->setIcon(icon);
}

void Saffrel::setStreamTypeIconFromText(QAction* action, const QString& typeText)
{
    setStreamTypeIcon(action, BASS::Station::StreamTypeFromString(typeText));
}

// For a type other than 1 to 4 the caller's picture is left as it was.
void Saffrel::loadStreamTypePicture(AppStream* stream, QPixmap& picture)
{
    switch (stream->GetStreamType()) {
    case 1:
        picture.load(WindowConstants::kResources + QStringLiteral("mp3_stream.png"));
        break;
    case 2:
        picture.load(WindowConstants::kResources + QStringLiteral("wmp.jpg"));
        break;
    case 3:
        picture.load(WindowConstants::kResources + QStringLiteral("aac_large.png"));
        break;
    case 4:
        picture.load(WindowConstants::kResources + QStringLiteral("Ogg.ico"));
        break;
    default:
        break;
    }
}

// Unlike loadStreamTypePicture, an unknown type gets the MP3 picture, as type 1 does. The large
// flag matters only for type 2.
QString Saffrel::streamTypeIconPath(const QString& typeText, bool large)
{
    switch (BASS::Station::StreamTypeFromString(typeText)) {
    case 2:
        return WindowConstants::kResources + (large ? QStringLiteral("wmp.jpg") : QStringLiteral("wmp.ico"));
    case 3:
        return WindowConstants::kResources + QStringLiteral("aacplus.ico");
    case 4:
        return WindowConstants::kResources + QStringLiteral("Ogg.ico");
    default:
        return WindowConstants::kResources + QStringLiteral("mp3_stream.png");
    }
}
