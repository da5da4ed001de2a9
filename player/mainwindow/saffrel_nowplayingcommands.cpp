// The commands of the now-playing area: the cover art and logo menus, the
// view options, the Music and lyrics pane toggles, the Last.fm song taken
// from a menu, and scrobbling on and off.

#include "player/mainwindow/saffrel.h"

#include "bassqt/coverart.h"
#include "bassqt/station.h"
#include "player/dialogs/addtoplaylist.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/lyricsdlg.h"
#include "player/music/purchasetrackurl.h"
#include "player/dialogs/tickerlabel.h"
#include "player/mainwindow/eventlastfmtrack.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/systemhelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QMenu>
#include <QTimer>

namespace {

// The menu closes before the song is asked for.
const int kLastFMTrackDelayMs = 200;

} // namespace

// Expects the form's widgets and the actions made in code, such as scrobbleAction, to exist
// already. Call it once: a second call would connect the toggles twice, and each click would
// switch a setting and straight back.
void Saffrel::connectNowPlayingCommands()
{
    connect(lblCoverArt, &LabelClick::signal_mouseButtonRight, this, &Saffrel::slot_lblCoverArtMouseRightButton);
    connect(lblLogo, &LabelClick::signal_mouseButtonRight, this, &Saffrel::slot_lblLogoMouseRightButton);
    connect(lblCoverArt, &LogoLabel::signal_DownloadCoverArt, this, &Saffrel::slot_DownloadCoverArt);
    connectSongMenuCommands();
    connect(scrobbleAction, &QAction::triggered, this, &Saffrel::slot_scrobbleLastFM);
    connect(scrobblingLabel, &LabelClick::signal_mouseButtonLeft, this, &Saffrel::slot_Scrobbling_mouseButtonLeft);
    connect(actionStretch_cover_art, &QAction::triggered, this, &Saffrel::slot_stretchCoverArt);
    connect(actionScroll_track_bar, &QAction::triggered, this, &Saffrel::slot_scrollTrackBar);
    connect(actionSave_lyrics_as_text_file, &QAction::triggered, this, &Saffrel::slot_saveLyricsTextFile);
    connect(action_Update_artist_info_when_track_changes, &QAction::triggered, this,
            &Saffrel::slot_updateArtistInfoTrackChange);
    connect(actionAdd_dynamic_boost_to_Live_fm_stations, &QAction::triggered, this,
            &Saffrel::slot_addDynamicBoostLastFM);
    connect(actionShow_lyrics_panel, &QAction::triggered, this, &Saffrel::slot_showLyrics);
    connect(actionLyrics, &QAction::triggered, this, &Saffrel::slot_Lyrics);
}

// ---- view options ---------------------------------------------------------

void Saffrel::slot_stretchCoverArt()
{
    // The toggle returns the new state, and the member, the tick and the label all take it from
    // there, so they agree with the stored setting.
    coverArtStretch = AppSettings::instance().ToggleScaleCoverArt();
    actionStretch_cover_art->setChecked(coverArtStretch);
    lblCoverArt->setScaledContents(coverArtStretch);
    if (!coverArtStretch)
        setCoverPixmap(nullptr);
}

void Saffrel::slot_scrollTrackBar()
{
    const bool scroll = AppSettings::instance().ToggleScrollTrackInfo();
    actionScroll_track_bar->setChecked(scroll);
    // The label knows pausing rather than scrolling, hence the negation: scrolling on means paused
    // off.
    lblTrack->setPaused(!scroll);
}

void Saffrel::slot_saveLyricsTextFile()
{
    actionSave_lyrics_as_text_file->setChecked(AppSettings::instance().ToggleSaveLyricsTextFile());
}

void Saffrel::slot_updateArtistInfoTrackChange()
{
    action_Update_artist_info_when_track_changes->setChecked(
        AppSettings::instance().ToggleUpdateArtistInfoTrackChanges());
}

void Saffrel::slot_addDynamicBoostLastFM()
{
    actionAdd_dynamic_boost_to_Live_fm_stations->setChecked(AppSettings::instance().ToggleAddDynamicBoostLastFM());
}

// ---- panes ----------------------------------------------------------------

void Saffrel::slot_artistInfo()
{
    toggleMusicPane(true);
}

void Saffrel::slot_showLyrics()
{
    toggleCurrentlyPlayingPane(true);
}

void Saffrel::slot_ArtistInfoRefreshClicked()
{
    // The pane is shown even when no stream is current; only the request for artist information
    // needs one.
    showPane(TreeTabsFrame::MusicPane, false);
    if (AppStream* stream = currentStream())
        stream->DownloadArtistInfo(stream->GetSongCopy());
}

// Made once and kept; lyrics found there go into the song's tags.
void Saffrel::slot_Lyrics()
{
    // The connection is made together with the window, so reopening it does not add a second one
    // and found lyrics are handled once.
    if (!m_lyricsDlg) {
        m_lyricsDlg = new LyricsDlg(this);
        connect(m_lyricsDlg, &LyricsDlg::signal_lyricsFound, this, &Saffrel::slot_lyricsFound);
    }
    // A hidden window missed the streams and songs since it was closed.
    m_lyricsDlg->setStream(currentStream());
    m_lyricsDlg->show();
    // show() does nothing for a window that is already open, so raise() brings it out from behind
    // the others.
    m_lyricsDlg->raise();
}

void Saffrel::slot_PurchaseTrack()
{
    AppStream* stream = currentStream();
    if (!stream)
        return;
    // One copy of the song supplies all the parts, so a title change in between cannot mix the
    // artist of one song with the album of another.
    const BASS::Song song = stream->GetSongCopy();
    // The album is preferred: artist "A" with album "B" gives "A - B", whatever the title. Without
    // an album the artist and title are used.
    const QString text = song.GetAlbum().isEmpty() ? song.GetArtistTitle()
                                                   : song.GetArtist() + QStringLiteral(" - ") + song.GetAlbum();
    const QString url = purchaseTrackUrl(text);
    if (!url.isEmpty())
        QT_EXT::openUrl(url);
}

// ---- cover art and logo ---------------------------------------------------

// Every entry acts through its own connection; the picture is the one
// shown when the menu opened.
void Saffrel::slot_lblCoverArtMouseRightButton(QWidget*, const QPoint& globalPosition)
{
    const QPixmap picture = lblCoverArt->pixmap(Qt::ReturnByValue);
    // The menu runs its own event loop, so this stream may be closed while the menu is open. The
    // entries therefore ask isStreamOpen before they use the pointer.
    AppStream* stream = currentStream();
    QMenu menu(this);
    if (!picture.isNull()) {
        connect(menu.addAction(tr("Copy to clipboard")), &QAction::triggered, this,
                [picture] { QApplication::clipboard()->setPixmap(picture); });
        menu.addSeparator();
        // The picture is captured by value and can be saved even after the stream has closed; in
        // that case a null stream is passed and only the folder is proposed.
        connect(menu.addAction(tr("Save as") + QStringLiteral("...")), &QAction::triggered, this,
                [this, picture, stream] { saveCoverArt(picture, isStreamOpen(stream) ? stream : nullptr); });
    }
    if (stream) {
        menu.addSeparator();
        connect(menu.addAction(tr("Refresh")), &QAction::triggered, this, [this, stream] {
            if (isStreamOpen(stream))
                stream->DownloadCoverArt(BASS::CoverArt::SOURCE_IMAGES_SMALL);
        });
        // The choice of sources is offered only when coverArtAlbum finds something for the stream.
        if (coverArtAlbum(stream))
            menu.addMenu(lblCoverArt->coverArtSourceMenu());
    }
    // With neither a picture nor a stream there are no entries, and no menu opens. exec() blocks
    // until the menu closes, so the menu can live on the stack.
    if (!menu.isEmpty())
        menu.exec(globalPosition);
}

// Gives the folder alone without a stream, otherwise the folder with "artist and title.jpg" as a
// suggestion.
QString Saffrel::proposedCoverArtPath(AppStream* stream)
{
    const QString folder = AppSettings::instance().GetMusicRecordingsFolder();
    if (!stream)
        return folder;
    QString name = stream->GetSongCopy().GetArtistTitle();
    // Applied to the bare name before it is joined to the folder: a slash in a title would
    // otherwise be read as a subfolder, while the folder's own separators must stay.
    QT_EXT::makeValidFileName(name);
    return QDir(folder).filePath(name + QStringLiteral(".jpg"));
}

// The file's suffix names the picture format.
void Saffrel::saveCoverArt(const QPixmap& picture, AppStream* stream)
{
    // The stream is used only to build the proposed path, before the dialog opens. It must not be
    // used after this call, since it may close while the dialog waits.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save as"), proposedCoverArtPath(stream),
                                                      tr("Images (*.png *.gif *.jpg)"));
    if (path.isEmpty())
        return;
    // The format is passed in lower case, so "cover.PNG" is written as "png".
    QImageWriter writer(path, QFileInfo(path).suffix().toLower().toLatin1());
    if (writer.write(picture.toImage())) {
        QT_EXT::showInformation(QFileInfo(path).fileName(), nullptr, this);
        return;
    }
    const QString reason = writer.errorString();
    QT_EXT::showInformation(tr("Failed to save image"), &reason, this);
}

void Saffrel::slot_lblLogoMouseRightButton(QWidget*, const QPoint&)
{
    if (AppStream* stream = currentStream())
        stream->httpLogo()->getLogo(stream, stream->GetStationID(), stream->GetStation().GetLogo());
}

// ---- Last.fm ------------------------------------------------------------

void Saffrel::chooseLastFMTrack(AppStream* stream, BASS::Song* song)
{
    // Keeps only the pointers, so both objects have to outlive the delay. A second choice within
    // the 200 ms replaces the first: the first timer then delivers the newer choice, and the
    // second finds nothing left.
    m_pendingLastFMStream = stream;
    m_pendingLastFMSong = song;
    QTimer::singleShot(kLastFMTrackDelayMs, this, &Saffrel::slot_eventLastFMTrack);
}

void Saffrel::slot_eventLastFMTrack()
{
    AppStream* stream = m_pendingLastFMStream;
    BASS::Song* song = m_pendingLastFMSong;
    // Both are taken and cleared before the event is posted, so each choice is delivered at most
    // once. A null song is still passed on; only a missing stream stops the event.
    m_pendingLastFMStream = nullptr;
    m_pendingLastFMSong = nullptr;
    if (stream)
        QCoreApplication::postEvent(this, new EventLastFMTrack(stream, song));
}

void Saffrel::slot_ConnectURL(const QString& url)
{
    connectStreamUrl(url, nullptr);
}

// The web authorisation runs only while neither scrobbling nor a session
// is there; a refused one changes nothing.
void Saffrel::slot_scrobbleLastFM()
{
    // Three cases: scrobbling on is switched off, off with a session key is switched on, and off
    // without a key asks for authorisation, which switches it on itself when it yields a key.
    AppSettings& settings = AppSettings::instance();
    if (settings.GetScrobbleLastFM())
        settings.SetScrobbleLastFM(false);
    else if (!settings.GetLastFMSessionKey().isEmpty())
        settings.SetScrobbleLastFM(true);
    else
        authorizeLastFM();
    // Runs after every case, since a click has already flipped the tick of the checkable action,
    // even when the authorisation was refused and the setting stayed off.
    updateScrobbleIndicator();
}

void Saffrel::slot_Scrobbling_mouseButtonLeft(QWidget*, const QPoint&)
{
    slot_scrobbleLastFM();
}

void Saffrel::addSongToLastFMPlaylist(const QString& artist, const QString& title)
{
    if (artist.isEmpty() || title.isEmpty())
        return;
    // A playlist needs a session, so a missing one is asked for first. Authorising also changes
    // the scrobble setting, hence the indicator update before the result is looked at.
    if (AppSettings::instance().GetLastFMSessionKey().isEmpty()) {
        const bool authorized = authorizeLastFM();
        updateScrobbleIndicator();
        // Both tests are needed: authorizeLastFM can return true with an empty key.
        if (!authorized || AppSettings::instance().GetLastFMSessionKey().isEmpty())
            return;
    }
    AddToPlaylist dialog(this);
    dialog.setTrack(artist + QStringLiteral(" - ") + title);
    // Playlist and track are read back from the dialog, and nothing is sent unless it was
    // accepted.
    if (dialog.exec() == QDialog::Accepted)
        m_lastFM.addTrackToPlaylist(this, dialog.playlistId(), dialog.track(), m_trayIcon);
}

// Stores the key and lets scrobbling follow it: a key switches it on, an empty one switches it
// off. The return value tells only that the authorisation went through, so callers that need a
// session must check the stored key.
bool Saffrel::authorizeLastFM()
{
    QString key;
    if (!m_lastFM.authorize(this, key))
        return false;
    AppSettings& settings = AppSettings::instance();
    settings.SetLastFMSessionKey(key);
    settings.SetScrobbleLastFM(!key.isEmpty());
    return true;
}
