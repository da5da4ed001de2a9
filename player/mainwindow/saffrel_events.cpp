// The custom events that streams, schedules and the window post to the
// window, each turned into one of its operations.

#include "player/mainwindow/saffrel.h"

#include "bassqt/song.h"
#include "player/mainwindow/eventconnectpreset.h"
#include "player/mainwindow/eventconnecturl.h"
#include "player/mainwindow/eventlastfmtrack.h"
#include "player/mainwindow/eventnewmetadata.h"
#include "player/mainwindow/eventplayfile.h"
#include "player/mainwindow/eventplaylisttrack.h"
#include "player/mainwindow/eventsavetodatabase.h"
#include "player/mainwindow/eventtrack.h"
#include "player/mainwindow/eventtrackfile.h"
#include "player/playback/appstream.h"
#include "player/playback/eventconnectschedule.h"
#include "player/playback/eventstartrecording.h"
#include "player/playback/eventstatusmess.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationfavoritesdatabase.h"

namespace {

// Receives the window's events and runs the matching window operation for each known type.
// winEvent gets the first look and can end the handling; everything else goes through the switch
// and then on to QMainWindow, handled or not. Posted events arrive later than they were sent, so
// the handlers that work on a stream named by the event, here and in the two methods at the end,
// first ask isStreamOpen whether it is still there.
const int kImagesAnyProvider = 9;

} // namespace

bool Saffrel::event(QEvent* event)
{
    if (winEvent(event))
        return true;
    // The type number alone decides which class the event is cast to, and the casts are unchecked,
    // so a kType must belong to one class only.
    switch (int(event->type())) {
    case QEvent::LayoutRequest:
        // The check is skipped while the window is busy; the layout itself still happens, in
        // QMainWindow::event below.
        if (!m_busy)
            checkCentralOrigin();
        break;
    case EventNewMetaData::kType:
        showNewMetaData(static_cast<EventStream*>(event)->stream());
        break;
    case EventSaveToDatabase::kType: {
        auto* save = static_cast<EventSaveToDatabase*>(event);
        // Other kinds of this event are ignored. The text identifies the station, and a value that
        // is not a number is stored as 0.
        if (save->kind() == EventSaveToDatabase::kStationVolume)
            StationFavoritesDatabase::instance().setStationVolume(save->text, save->value.toInt());
        break;
    }
    case EventConnectURL::kType:
        connectStreamUrl(static_cast<EventConnectURL*>(event)->url(), nullptr);
        break;
    case EventConnectPreset::kType: {
        auto* connectEvent = static_cast<EventConnectPreset*>(event);
        ConnectOptions options;
        options.background = connectEvent->background();
        // Marks the connection as not asked for by the user, whatever the event says about running
        // in the background.
        options.byUser = false;
        connectStation(connectEvent->preset(), options);
        break;
    }
    case EventConnectSchedule::kType:
        connectSchedule(static_cast<EventConnectSchedule*>(event)->schedule());
        break;
    case EventStatusMess::kType:
        // Whichever stream sent it, the line is the current stream's.
        setStreamStatus(currentStream(), static_cast<EventStatusMess*>(event)->text(), false);
        break;
    case EventStartRecording::kType: {
        // A request to start, never to toggle a running recording off.
        AppStream* stream = static_cast<EventStartRecording*>(event)->stream();
        // The order matters: IsRecording() must not be called on a stream that closed while the
        // event was waiting.
        if (isStreamOpen(stream) && !stream->IsRecording())
            startStreamRecording(stream, false, AppSettings::instance().GetSplitRecordings(), nullptr);
        break;
    }
    case EventPlayFile::kType: {
        auto* file = static_cast<EventPlayFile*>(event);
        playFile(file->path(), file->title());
        break;
    }
    case EventPlaylistTrack::kType: {
        auto* track = static_cast<EventPlaylistTrack*>(event);
        // The operation takes a pointer, so it gets a local object that lasts for the length of
        // the call.
        BASS::TrackInfo info = track->track();
        playPlaylistTrack(&info, track->makeCurrent(), track->keepRecording());
        break;
    }
    case EventTrack::kType: {
        auto* track = static_cast<EventTrack*>(event);
        playEventTrack(track->stream(), track->track());
        break;
    }
    case EventTrackFile::kType:
        playTrackAsStation(&static_cast<EventTrackFile*>(event)->file());
        break;
    case EventLastFMTrack::kType: {
        auto* track = static_cast<EventLastFMTrack*>(event);
        // The song may be null, which moveLastFMStream takes as a request for the next one.
        moveLastFMStream(track->stream(), track->song());
        break;
    }
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool Saffrel::isStreamOpen(AppStream* stream) const
{
    return isOpenStream(stream);
}

// After the title's own display: the look-ups and the scrobble.
void Saffrel::showNewMetaData(AppStream* stream)
{
    if (!isStreamOpen(stream))
        return;
    const AppSettings& settings = AppSettings::instance();
    if (stream->hasWebsiteInfo())
        showCoverArt(stream);
    else
        requestCoverArt(stream, settings.GetCoverArtProvider() == 0 ? kImagesAnyProvider
                                                                     : settings.GetCoverArtProvider());
    // Scrobbling needs both the setting and a session key. The last argument is true for a stream
    // with a track list or a single track.
    if (settings.GetScrobbleLastFM() && !settings.GetLastFMSessionKey().isEmpty()) {
        const BASS::Song song = stream->GetSongCopy();
        m_lastFM.scrobble(song.GetArtist(), song.GetTitle(), stream->hasTrackList() || stream->isTrack());
    }
}

// A Last.fm stream moves to the song, else to the next that starts; the
// stream stops when none does.
void Saffrel::moveLastFMStream(AppStream* stream, BASS::Song* song)
{
    if (!isStreamOpen(stream))
        return;
    // The recording is ended before the stream moves, so it does not run on into the next song.
    if (stream->IsRecording())
        stream->StopRecording();
    if (song)
        stream->connectLastFMTrack(song);
    else if (!stream->playNextLastFMTrack())
        stopStation(stream, true, true);
}
