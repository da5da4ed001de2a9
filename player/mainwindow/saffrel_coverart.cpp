// The cover art of the current stream's track: the busy animation while a
// look-up runs, the picture found, or the no-cover picture with the
// station logo as the track's picture; the look-up run again from the
// cover-art sources or the album's tracks offered for a web search; the
// lyrics found for the track; and the clearing of the track display.

#include "player/mainwindow/saffrel.h"

#include "bassqt/albuminfo.h"
#include "bassqt/albumtrack.h"
#include "bassqt/coverart.h"
#include "bassqt/disc.h"
#include "bassqt/song.h"
#include "bassqt/trackinfo.h"
#include "player/dialogs/logolabel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "qtextlib/workerresult.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMovie>
#include <QTimer>

namespace {

// Moves the cover label between three states: the busy movie, a picture, or the no-cover picture.
// slot_coverArtReady receives the look-up's events and passes them to the methods here, which fill
// the label, the browser pane and the stream's TrackInfo together. A stream in the background only
// has its data stored, and its picture waits on the stream. m_coverScaling ties the label's
// changes together: a new content raises it, so a picture scaled on a worker for an older content
// is dropped when it arrives.
const int kMaxCoverArtRetries = 2;
const QString kBusyAnimation = QStringLiteral(":/Saffrel/Resources/busy.gif");
const QString kLogoFile = QStringLiteral("logo.jpg");

} // namespace

// Address and album title are stored for a background stream too; only then do the ways part. For
// the current stream its own picture comes first, then the album's, then the no-cover picture.
void Saffrel::showCoverArt(AppStream* stream)
{
    BASS::CoverArt* lookUp = stream->GetCoverArt();
    const QSharedPointer<BASS::AlbumInfo> album = lookUp ? lookUp->GetAlbumInfo() : nullptr;
    if (album) {
        BASS::TrackInfo info = stream->trackInfo();
        info.SetFile(album->GetLargeImageUrl());
        stream->setTrackInfo(info);
        stream->SetSongAlbum(album->GetTitle());
    }
    if (stream != currentStream()) {
        // Shown when the stream becomes current.
        if (album)
            stream->setCoverArtPixmap(album->GetCoverImage());
        else
            stream->clearCoverArt();
        return;
    }
    // A picture already held by the stream wins over the album's. That is why slot_coverArtReady
    // clears it when a search or file look-up starts: otherwise the last track's picture would be
    // shown again here.
    const QPixmap own = stream->coverArtPixmap();
    if (!own.isNull()) {
        showCoverPicture(stream, own, true);
        return;
    }
    if (!album || !album->HasCoverArt() || album->GetCoverImage().isNull()) {
        showNoCoverArt(stream);
        return;
    }
    const QPixmap picture = album->GetCoverImage();
    // Kept on the stream, because slot_coverArtReady reads it back for the new-track popup and a
    // later call finds it as the stream's own.
    stream->setCoverArtPixmap(picture);
    showCoverPicture(stream, picture, true);
    lblCoverArt->setToolTipCaption(stream->GetSongCopy().GetArtistTitle());
    BASS::TrackInfo info = stream->trackInfo();
    // The JPEG bytes are preferred as they came; the pixmap stands in only when there are none.
    if (album->GetCoverJpeg().isEmpty())
        info.SetCoverArt(picture);
    else
        info.SetCoverArtJpeg(album->GetCoverJpeg());
    stream->setTrackInfo(info);
}

// Null for a missing stream, a missing look-up or a look-up without an album, so callers need a
// single test. An album returned also proves that the stream passed in was not null.
QSharedPointer<BASS::AlbumInfo> Saffrel::coverArtAlbum(AppStream* stream) const
{
    const BASS::CoverArt* lookUp = stream ? stream->GetCoverArt() : nullptr;
    return lookUp ? lookUp->GetAlbumInfo() : nullptr;
}

// The source chosen is not used: an album without tracks is looked up
// again with pictures of any size; one with tracks offers them for a web
// search.
void Saffrel::slot_DownloadCoverArt(int)
{
    AppStream* stream = currentStream();
    const QSharedPointer<BASS::AlbumInfo> album = coverArtAlbum(stream);
    if (!album)
        return;
    // value(0) gives a null pointer for an empty list, so an album without discs takes the same
    // way as one whose first disc is empty.
    const QSharedPointer<BASS::Disc> firstDisc = album->GetDiscs().value(0);
    if (!firstDisc || firstDisc->IsEmpty()) {
        stream->DownloadCoverArt(BASS::CoverArt::SOURCE_IMAGES_ANY);
        return;
    }
    QMenu menu(this);
    for (const QSharedPointer<BASS::AlbumTrack>& track : firstDisc->GetTracks()) {
        if (track->GetName().isEmpty())
            continue;
        const QString text = album->GetArtist() + QStringLiteral(" - ") + track->GetName();
        // A single "&" in a menu text marks a shortcut letter, so "Salt & Sand" has to be passed
        // as "Salt && Sand" to be shown rightly. The plain text travels as the action's data.
        menu.addAction(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")))->setData(text);
    }
    connect(&menu, &QMenu::triggered, this, &Saffrel::slot_trackAction);
    // exec() returns only when the menu has closed, so the menu on the stack outlives the choice
    // made in it.
    menu.exec(QCursor::pos());
}

// The entry's text without the menu's doubled "&".
void Saffrel::slot_trackAction(QAction* action)
{
    if (action)
        searchGoogle(action->data().toString(), true);
}

void Saffrel::showCoverPicture(AppStream* stream, const QPixmap& picture, bool toMiniPlayer)
{
    Q_UNUSED(toMiniPlayer)
    if (!stream || stream != currentStream())
        return;
    m_busyMovie.stop();
    lblCoverArt->setScaledContents(coverArtStretch);
    if (coverArtStretch) {
        // This branch goes round setCoverPixmap, which otherwise raises the count. Without this
        // line a scaling still running would replace the stretched picture.
        ++m_coverScaling;
        lblCoverArt->setPixmap(picture);
    } else
        setCoverPixmap(&picture);
    lblCoverArt->setStream(stream);
    showTrackInBrowserPane(stream, picture);
}

// Scaled down once, and only when the picture is larger both ways. The
// scaling runs on a worker; whatever the label shows meanwhile wins.
void Saffrel::setCoverPixmap(const QPixmap* picture)
{
    // A null pointer means the picture the label already shows, fitted again to the label's
    // present size.
    const QPixmap shown = picture ? *picture : lblCoverArt->pixmap(Qt::ReturnByValue);
    if (shown.isNull())
        return;
    m_busyMovie.stop();
    const int scaling = ++m_coverScaling;
    const QRect area = lblCoverArt->geometry();
    if (shown.width() <= area.width() || shown.height() <= area.height()) {
        lblCoverArt->setPixmap(shown);
        return;
    }
    // In a label of 200 by 180 the side is 180, so a picture of 600 by 400 becomes 180 by 120. One
    // of 600 by 150 never gets here, as its height already fits.
    const int side = qMin(area.width(), area.height());
    // A QPixmap belongs to the GUI thread; the worker gets a QImage, which may be used on another
    // thread.
    const QImage image = shown.toImage();
    QT_EXT::runOnWorker<QImage>(
        this, [image, side] { return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation); },
        [this, scaling](const QImage& scaled) {
            // If this scaling took number 7 and a search has since raised the count to 8, the
            // result is dropped and the busy movie stays.
            if (scaling == m_coverScaling)
                lblCoverArt->setPixmap(QPixmap::fromImage(scaled));
        });
}

void Saffrel::showCoverArtSearching(AppStream* stream)
{
    if (stream != currentStream())
        return;
    // A movie already running goes on from its frame when one search event follows another; the
    // file name is set only the first time.
    if (m_busyMovie.state() != QMovie::Running) {
        if (m_busyMovie.fileName().isEmpty())
            m_busyMovie.setFileName(kBusyAnimation);
        m_busyMovie.start();
        // Its first frame shows at once.
        QCoreApplication::processEvents();
    }
    m_lastArtist.clear();
    ++m_coverScaling;
    lblCoverArt->clearLogo();
    lblCoverArt->setToolTip(m_emptyText);
    lblCoverArt->setAlignment(Qt::AlignCenter);
    lblCoverArt->setMovie(&m_busyMovie);
    showTrackInBrowserPane(stream, QPixmap());
    // A look-up that never answers leaves no busy animation behind.
    if (!m_coverArtTimeout) {
        m_coverArtTimeout = new QTimer(this);
        m_coverArtTimeout->setSingleShot(true);
        connect(m_coverArtTimeout, &QTimer::timeout, this, &Saffrel::slot_clearCoverArt);
    }
    // Starting a running timer starts its time afresh, so the limit counts from the latest search
    // event.
    m_coverArtTimeout->start(m_coverArtTimeLimitMs);
}

void Saffrel::noteCoverArtArtist(AppStream* stream)
{
    if (stream && stream == currentStream())
        m_lastArtist = stream->GetSongCopy().GetArtist();
}

// Clears the label only while the movie runs. Callers may therefore call it at any time without
// losing a picture that has already replaced the animation.
void Saffrel::stopBusyAnimation()
{
    if (m_busyMovie.state() != QMovie::Running)
        return;
    m_busyMovie.stop();
    ++m_coverScaling;
    lblCoverArt->clearLogo();
}

void Saffrel::showNoCoverArt(AppStream* stream)
{
    stopBusyAnimation();
    if (!stream)
        return;
    stream->clearCoverArt();
    if (stream != currentStream())
        return;
    setCoverPixmap(&m_noCoverPixmap);
    const QPixmap logo = lblLogo->pixmap(Qt::ReturnByValue);
    // The label itself shows the no-cover picture; the browser pane and the track's info get the
    // station logo, and the no-cover picture only when there is no logo.
    const QPixmap trackPicture = logo.isNull() ? m_noCoverPixmap : logo;
    showTrackInBrowserPane(stream, trackPicture);
    lblCoverArt->setUrl(m_emptyText);
    lblCoverArt->setToolTip(m_emptyText);
    BASS::TrackInfo info = stream->trackInfo();
    // Replaces the album picture's address, which showCoverArt may have set just before coming
    // here.
    info.SetFile(kLogoFile);
    info.SetCoverArt(trackPicture);
    stream->setTrackInfo(info);
}

void Saffrel::clearTrackDisplay(AppStream* stream)
{
    if (!stream || stream != currentStream())
        return;
    stopBusyAnimation();
    m_lastArtist.clear();
    // stopBusyAnimation returns early when no movie runs, so the count is raised here as well; a
    // late scaled picture would otherwise reappear on the cleared label.
    ++m_coverScaling;
    lblCoverArt->clearLogo();
    lblCoverArt->setToolTip(m_emptyText);
    lblCoverArt->setCursor(Qt::ArrowCursor);
    lblTrack->setDefaultText();
    lblTrack->setStatusTip(m_emptyText);
    frameInfo->update();
    stream->setCoverArtRetries(0);
    stream->clearTrackDisplay();
}

void Saffrel::slot_coverArtReady(BASS::BassQt* source, BASS::CoverArt::coverArtType type)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream)
        return;
    switch (type) {
    case BASS::CoverArt::COVER_ART_SEARCH_START:
    case BASS::CoverArt::COVER_ART_FILE_START:
        stream->clearCoverArt();
        if (AppSettings::instance().GetDownloadCoverArt())
            showCoverArtSearching(stream);
        break;
    case BASS::CoverArt::COVER_ART_FILE_END:
        if (AppSettings::instance().GetDownloadCoverArt()) {
            noteCoverArtArtist(stream);
            showCoverArt(stream);
            // The history entry takes the picture's address.
            addToTrackHistory(stream);
            refreshLibraryRow(stream);
            // Read back after showCoverArt, which has either stored the picture found or cleared
            // the stream's; null here means that none was found.
            const QPixmap picture = stream->coverArtPixmap();
            if (picture.isNull())
                offerNewTrackPopup(stream);
            else
                showNewTrackPopup(stream, &picture, false);
        }
        break;
    case BASS::CoverArt::COVER_ART_LYRICS_START:
        clearLyricsInWindow(stream);
        break;
    case BASS::CoverArt::COVER_ART_LYRICS_END:
        showLyricsInWindow(stream);
        break;
    case BASS::CoverArt::COVER_ART_ARTIST_INFO_START:
        showCoverArtSearching(stream);
        break;
    case BASS::CoverArt::COVER_ART_NOT_FOUND:
        // Each stream's look-ups count their own retries.
        if (stream->coverArtRetries() < kMaxCoverArtRetries) {
            stream->setCoverArtRetries(stream->coverArtRetries() + 1);
            stream->DownloadCoverArt(BASS::CoverArt::SOURCE_LASTFM);
        } else {
            qCDebug(lcWindow) << "Trying CoverArt - Giving Up!";
            showNoCoverArt(stream);
            offerNewTrackPopup(stream);
            refreshLibraryRow(stream);
        }
        break;
    default:
        break;
    }
    if (stream == currentStream())
        showMiniPanelLoading(stream);
}

void Saffrel::slot_lyricsFound(const QString& lyrics)
{
    if (AppStream* stream = currentStream())
        stream->setSongLyrics(lyrics);
}

// Runs when the search's time limit is over. The timer is not stopped when a picture arrives, but
// stopBusyAnimation then finds no running movie and leaves the picture alone.
void Saffrel::slot_clearCoverArt()
{
    stopBusyAnimation();
    showMiniPanelLoading(currentStream());
}
