// Songs played as one-track stations: a song named "artist - title" is
// looked up with the track-file search and its file plays like a station;
// the bookmarked songs play as a track list; playlist entries play as
// files, videos or found songs.

#include "player/mainwindow/saffrel.h"

#include "bassqt/song.h"
#include "bassqt/trackinfo.h"
#include "player/mainwindow/cancelbuttonguard.h"
#include "player/mainwindow/eventtrackfile.h"
#include "player/music/tracksdlg.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracks.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/video.h"
#include "qtextlib/httpdownloaddlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMap>
#include <QUrl>

namespace {

const QString kWishListUrl = QStringLiteral("WishList");
const QString kTrackCountry = QStringLiteral("UK");
const QString kFeedPath = QStringLiteral("/feeds/api/videos/?max-results=5&start-index=1&orderby=relevance&v=2&q=");
const int kVideoPlayerMode = 2;
const int kRecordWhenPlaying = 1;
const int kNoTrackFileMessageMs = 15000;

} // namespace

// Returns the stream started for the file, or null when the dialog is cancelled, the direct search
// finds nothing or the file has no address. Both branches fill m_lastFMTracks with the search
// results, and the file to play comes from the dialog's selection or from findTrack.
AppStream* Saffrel::playTrack(const QString& text, bool chooseFile)
{
    // A held Control key overrides a false from the caller, so discovered tracks and playlist
    // entries that come through here open the dialog too.
    chooseFile = chooseFile || isControlHeld();
    const LastFMTracks::TrackFile* file = nullptr;
    if (chooseFile) {
        TracksDlg dialog(this);
        connect(&dialog, &TracksDlg::signal_trackFileActivated, this, &Saffrel::slot_trackFileActivated);
        // The search has to run before fillTrackFiles, which hands its results to the dialog.
        m_lastFMTracks.searchTrackFiles(text, false);
        dialog.fillTrackFiles(&m_lastFMTracks);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        file = dialog.selectedFile();
    } else {
        setStreamStatus(nullptr, tr("Downloading") + QStringLiteral("..."), false);
        m_lastFMTracks.searchTrackFiles(text, false);
        // The idle text goes back before the result is judged, so neither outcome leaves
        // "Downloading..." standing.
        setStreamStatus(nullptr, m_emptyText, false);
        if (m_lastFMTracks.trackFilesEmpty()) {
            reportNoTrackFile(text);
            return nullptr;
        }
    }
    // Reached with null after a direct search, and also when the dialog was accepted with nothing
    // selected.
    if (!file)
        file = m_lastFMTracks.findTrack(text);
    return playTrackAsStation(file);
}

// Said in the status bar: a song that only turns the row italic would seem
// to be playing.
void Saffrel::reportNoTrackFile(const QString& text)
{
    showStatusMessage(tr("No file found for \"%1\". %2").arg(text, m_lastFMTracks.trackFileFailure()),
                      kNoTrackFileMessageMs);
}

// A file without an address has nothing to play.
AppStream* Saffrel::playTrackAsStation(const LastFMTracks::TrackFile* file)
{
    if (!file || file->url.isEmpty())
        return nullptr;
    Preset record;
    record.setTrack(true);
    record.setStationName(file->artist);
    record.setCountry(kTrackCountry);
    record.setCurrentUrl(file->url);
    BASS::Song song;
    song.ParseArtistTitle(file->artist + QStringLiteral(" - ") + file->title);
    // options only points at song, so song has to stay alive until connectStation returns.
    ConnectOptions options;
    options.song = &song;
    return connectStation(record, options);
}

AppStream* Saffrel::playDiscoveredTrack(const LastFMTracks::Track* track)
{
    if (!track)
        return nullptr;
    QString title = track->name;
    // A bracketed addition is cut off before the search: in "Song (Live)" the bracket is at 5, and
    // "Song " is trimmed to "Song". A title that begins with a bracket stays whole, because
    // cutting at 0 would leave nothing.
    const int bracket = title.indexOf(QLatin1Char('('));
    if (bracket > 0)
        title = title.left(bracket).trimmed();
    return playTrack(track->artist.name + QStringLiteral(" - ") + title, false);
}

void Saffrel::playWishList()
{
    // One track list at a time: the bookmarks do not start while their own stream or another track
    // list's stream is open.
    if (m_songBookmarks.isEmpty() || m_streamManager.findByUrl(kWishListUrl) || m_streamManager.findTrackListStream())
        return;
    // Lives until the method returns, so it also covers the search for the first track.
    const CancelButtonGuard cancel(*this);
    openStreamForUrl(kWishListUrl);
    setStreamStatus(nullptr, tr("Downloading") + QStringLiteral("..."), false);
    AppStream* stream = m_streamManager.connectingStream();
    if (!stream) {
        setStreamStatus(nullptr, m_emptyText, false);
        return;
    }
    // The keys number the bookmarks from 1 in their stored order, so three bookmarks get 1, 2 and
    // 3. The map only borrows the pointers; m_songBookmarks keeps the tracks alive.
    QMap<int, BASS::TrackInfo*> tracks;
    for (const QSharedPointer<BASS::TrackInfo>& bookmark : qAsConst(m_songBookmarks))
        tracks.insert(tracks.size() + 1, bookmark.data());
    stream->trackList().fillFromTracks(tracks, 0);
    if (const LastFMTracks::Track* first = stream->trackList().trackAt(0))
        playDiscoveredTrack(first);
}

// An entry that cannot be played hands over to the next unplayed one.
void Saffrel::playPlaylistTrack(BASS::TrackInfo* track, bool byUser, bool record)
{
    TreeArtistPlaylistFrame* pane = playlistFrame();
    // Ends when an entry starts or no further one is offered; without the pane, the first failure
    // ends it.
    while (track && !startPlaylistTrack(track, byUser, record))
        track = pane ? pane->nextTrack(true) : nullptr;
    if (pane)
        pane->trackList()->refresh();
}

// False means that nothing was started, which makes playPlaylistTrack go on to the next entry.
// Videos are settled in the first branch and never reach the stream flags at the end.
bool Saffrel::startPlaylistTrack(BASS::TrackInfo* track, bool byUser, bool record)
{
    track->SetHasVideoLink(true);
    if (track->IsVideo()) {
        if (!track->IsVideoIDEmpty())
            return playVideo(track->GetVideoID(), kVideoPlayerMode);
        if (playFirstFeedVideo(track->GetArtistTitle(true)))
            return true;
        showVideoLookupError();
        return false;
    }
    // The previous entry's stream is stopped before the new one connects, and it stays stopped if
    // the new entry turns out to be unplayable.
    if (AppStream* playing = m_streamManager.findPlaylistTrackStream())
        stopStation(playing, false, true);
    AppStream* stream = track->GetFile().isEmpty() ? playTrack(track->GetArtistTitle(false), false)
                                                   : connectStreamUrl(track->GetFile(), nullptr);
    if (!stream)
        return false;
    if (track->GetFile().isEmpty()) {
        // playTrackAsStation named the station after the artist; for a playlist entry the
        // playlist's title replaces that.
        if (TreeArtistPlaylistFrame* pane = playlistFrame())
            stream->GetStation().SetName(pane->playlistTitle());
        stream->setPlaylistTrackFlag(byUser);
    } else {
        btForward->show();
    }
    if (record)
        stream->SetRecordRequest(kRecordWhenPlaying);
    // playNextTrack asks for this mark first: a stream that has it moves on to the next playlist
    // entry instead of the next stream.
    stream->setPlaylistTrack(true);
    return true;
}

bool Saffrel::playFirstFeedVideo(const QString& text)
{
    // Made once and kept as a member, because showVideoLookupError reads the error from it after
    // the lookup has returned.
    if (!m_videoLookup)
        m_videoLookup = new QT_EXT::HttpDownloadDlg(this);
    // Encoding keeps the text inside the q value: "A & B" becomes "A%20%26%20B", where a bare "&"
    // would start another parameter.
    m_videoLookup->setGetUrl(AppSettings::instance().videoFeedUrl() + kFeedPath
                             + QString::fromLatin1(QUrl::toPercentEncoding(text)));
    m_videoLookup->setShowErrors(false);
    {
        // The block ends the guard with the download, before the feed is read or a video starts.
        const CancelButtonGuard cancel(*this);
        m_videoLookup->exec(false);
    }
    if (m_videoLookup->hasError())
        return false;
    QList<QSharedPointer<Video>> videos;
    Video::readFeed(m_videoLookup->resultData(), videos);
    // The first entry that may be embedded and yields an id decides the result; if playVideo
    // refuses it, later entries are not tried.
    for (const QSharedPointer<Video>& video : qAsConst(videos)) {
        const QString id = videoIdOfUrl(video->url());
        if (video->isEmbeddingAllowed() && !id.isEmpty())
            return playVideo(id, kVideoPlayerMode);
    }
    return false;
}

// A feed that answered without a playable entry leaves no error text of
// its own.
void Saffrel::showVideoLookupError()
{
    // Needs an earlier playFirstFeedVideo call, which creates m_videoLookup.
    const QString error = m_videoLookup->http()->lastError();
    showInfoLine(error.isEmpty() ? tr("Video not found") : error);
}

void Saffrel::slot_trackFileActivated(const LastFMTracks::TrackFile* file)
{
    AppStream* open = m_streamManager.findTrackListStream();
    if (open)
        open->stopStream(true);
    // Posting lets the dialog's signal return before the file is started; open is null when no
    // track list was playing.
    QCoreApplication::postEvent(this, new EventTrackFile(open, file));
}
