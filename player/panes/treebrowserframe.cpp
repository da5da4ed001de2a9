/*
 * Shows song lyrics and artist pages beside an info pane for the current track. Signals from the
 * info pane start each request: lyrics are fetched by the downloader and arrive later in
 * slot_lyricsReady, while an artist page is loaded straight into the view. Both use the same page
 * view, so whichever writes last is what the user sees. Missing names are filled in from
 * MusicWindow, which may not exist, so its pointer is tested before use.
 */
#include "player/panes/treebrowserframe.h"

#include "player/dialogs/panelheader.h"
#include "player/music/artistpageurl.h"
#include "player/music/musicwindow.h"
#include "player/panes/treebrowserinfo.h"
#include "player/panes/treebrowserview.h"
#include "qtextlib/stringhelpers.h"

#include <QApplication>
#include <QInputDialog>
#include <QSplitter>
#include <QUrl>

namespace {

// The wiki's answer for a song it does not know.
const QString kLyricsNotFound = QStringLiteral("Not found");

// A request without an artist names the playing song's.
QString artistOrPlaying(const QString& artist)
{
    // Without a window an empty name stays empty, and the callers then do nothing.
    const MusicWindow* window = MusicWindow::instance();
    return artist.isEmpty() && window ? window->playingArtist() : artist;
}

} // namespace

TreeBrowserFrame::TreeBrowserFrame(QWidget* parent)
    : TreeBaseFrame(parent)
{
    setObjectName(QStringLiteral("TreeBrowserFrame"));
    // The splitter must exist before the two panes, which are created as its children; their order
    // of creation puts the info pane first.
    createSplitter(QStringLiteral("TreeBrowserFrameSplitter"), Qt::Horizontal);
    m_info = new TreeBrowserInfo(splitter());
    m_pageFrame = new TreeBaseFrame(splitter(), true);
    m_pageFrame->setObjectName(QStringLiteral("TreeBaseBrowserFrame"));
    setSplitterSizes({200, 200});
    connect(m_info, &TreeBrowserInfo::signal_Lyrics, this, &TreeBrowserFrame::slot_Lyrics);
    connect(m_info, &TreeBrowserInfo::signal_artistInformation, this, &TreeBrowserFrame::slot_artistInfo);
    connect(m_info, &TreeBrowserInfo::signal_artistGoogle, this, &TreeBrowserFrame::slot_artistGoogle);
    connect(&m_lyricsDownloader, &LyricsDownloader::signal_Ready, this, &TreeBrowserFrame::slot_lyricsReady);
}

TreeBrowserView* TreeBrowserFrame::view()
{
    // The page view is created on first use, so a frame that never shows a page does without one.
    // Code that must not create it tests m_view instead of calling this.
    if (!m_view) {
        m_view = new TreeBrowserView(m_pageFrame);
        m_pageFrame->setCenterWidget(m_view);
    }
    return m_view;
}

QLabel* TreeBrowserFrame::infoLabel() const
{
    return m_info->infoLabel();
}

void TreeBrowserFrame::setTrackText(const QString& text)
{
    m_info->setTrackText(text, false);
}

void TreeBrowserFrame::setCurrentTrack(AppStream* stream, const QPixmap& cover)
{
    m_info->setCurrentTrack(stream, cover);
}

void TreeBrowserFrame::setCoverImage(const QString& source)
{
    m_info->setCoverImage(source);
}

void TreeBrowserFrame::showTrackLyrics(const QString& text)
{
    m_info->setTrackText(text, true);
}

bool TreeBrowserFrame::askTrack(const QString& prompt, QString& text, QString& artist, QString& title)
{
    // A working copy, so that cancelling leaves the caller's text, artist and title untouched. An
    // empty answer brings the prompt up again; only a filled one or a cancel ends the loop.
    QString answer = text;
    do {
        bool ok = false;
        answer = QInputDialog::getText(this, tr("Track"), prompt, QLineEdit::Normal, answer, &ok);
        if (!ok)
            return false;
    } while (answer.isEmpty());
    text = answer;
    // An answer that cannot be split into two parts is taken as the artist.
    if (!QT_EXT::splitArtistTitleTrimmed(answer, artist, title))
        artist = answer;
    return true;
}

// The playing song fills what is missing; with nothing playing and no
// track, and while Ctrl is held, the user names the song first.
void TreeBrowserFrame::slot_Lyrics(QString artist, QString title)
{
    const MusicWindow* window = MusicWindow::instance();
    QString playingArtist;
    QString playingTitle;
    const bool playing = window && window->playingSong(playingArtist, playingTitle);
    QString text;
    // The prompt is the last operand, so it opens only when nothing plays and both names are
    // empty. Cancelling ends the request before the page changes.
    if (!playing && artist.isEmpty() && title.isEmpty() && !askTrack(tr("Lyrics"), text, artist, title))
        return;
    // Each part is filled separately: a given artist without a title gets the playing song's
    // title.
    if (playing) {
        if (artist.isEmpty())
            artist = playingArtist;
        if (title.isEmpty())
            title = playingTitle;
    }
    // With Ctrl held the prompt starts from the current song's text, and the answer replaces the
    // names gathered so far.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        text = window ? window->currentSongText() : QString();
        if (!askTrack(tr("Lyrics"), text, artist, title))
            return;
    }
    m_pageFrame->header()->setAlignment(Qt::AlignCenter);
    m_pageFrame->setHeaderText(artist + QStringLiteral(" - ") + title);
    // The notice is written before the download starts, so it cannot overwrite an answer that
    // comes back at once.
    view()->showBody(tr("Searching") + QStringLiteral("..."));
    m_lyricsDownloader.getLyrics(artist, title);
    view()->setFocus();
}

// A failure's text is plain: an error text may hold "<" from the address.
void TreeBrowserFrame::slot_lyricsReady(const QString& text, bool failed)
{
    // Lyrics go to the view as they come, markup included. An unknown song also arrives as a
    // failure, told apart by its text alone.
    if (!failed)
        view()->showBody(text);
    else
        view()->showBody(text == kLyricsNotFound ? tr("Nothing found") : text.toHtmlEscaped());
}

void TreeBrowserFrame::slot_artistInfo(const QString& name)
{
    const QString artist = artistOrPlaying(name);
    if (artist.isEmpty())
        return;
    // Unlike lyrics, the page is loaded by the view itself, so no ready slot is involved.
    view()->load(QUrl(artistPageUrl(artist)));
    m_pageFrame->setHeaderText(artist);
    view()->setFocus();
}

void TreeBrowserFrame::slot_artistGoogle(const QString& name)
{
    const QString artist = artistOrPlaying(name);
    MusicWindow* window = MusicWindow::instance();
    // The search belongs to the music window, so without one the request is dropped even when an
    // artist was given.
    if (!artist.isEmpty() && window)
        window->searchGoogle(artist, true);
}

void TreeBrowserFrame::focusInEvent(QFocusEvent* event)
{
    TreeBaseFrame::focusInEvent(event);
    // Focus is passed on only to an existing view; merely focusing the frame does not create one.
    if (m_view)
        m_view->setFocus();
}
