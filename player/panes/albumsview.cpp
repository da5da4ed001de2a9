/*
 * Lays out an artist view: similar artists on the left, albums below, and in the centre a stack
 * that shows either the top tracks or the playlist. Each centre page is a frame around its own
 * track tree, and the accessors unwrap the frame to reach the tree. The similar artists come
 * either from the caller as names or from a Last.fm text reply loaded here. Header changes for the
 * tracks go to whichever centre page is showing, so the page has to be switched first.
 */
#include "player/panes/albumsview.h"

#include "bassqt/lastfm.h"
#include "player/panes/treeartisttracks.h"
#include "player/panes/treewidgetview.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

#include <QListWidget>
#include <QStackedWidget>

namespace {

const int kAlbumsViewSimilarWidth = 150;
const int kAlbumsViewAlbumsHeight = 160;
const int kAlbumsViewMostSimilar = 30;
// A line of the similar-artists reply: match, id, then the name, which may
// hold commas itself.
const int kAlbumsViewNameField = 2;

} // namespace

// Members are initialised in the order the class declares them, so m_pages has to be declared
// before the two track pages that take it as parent, and likewise each frame before its content.
AlbumsView::AlbumsView(QWidget* parent)
    : TreeBaseFrame(parent, false)
    , m_albumsPage(new TreeWidgetView(this))
    , m_similarPage(new TreeWidgetView(this))
    , m_albumFlow(new QT_EXT::PictureFlow(m_albumsPage))
    , m_similarList(new QListWidget(m_similarPage))
    , m_pages(new QStackedWidget(this))
    , m_topTracksPage(tracksPage(m_pages))
    , m_playlistPage(tracksPage(m_pages))
{
    m_similarList->setSortingEnabled(true);
    m_similarList->sortItems(Qt::AscendingOrder);
    applyStyleSheet(m_similarList);
    m_albumsPage->setCenterWidget(m_albumFlow);
    m_similarPage->setCenterWidget(m_similarList);
    // The order of these two calls fixes the indexes: topTracks() reads page 0 and
    // playlistTracks() page 1.
    m_pages->addWidget(m_topTracksPage);
    m_pages->addWidget(m_playlistPage);

    setCenterWidget(m_pages);
    setLeftWidget(m_similarPage, kAlbumsViewSimilarWidth);
    setBottomWidget(m_albumsPage, kAlbumsViewAlbumsHeight);

    m_similarPage->setHeaderText(tr("Similar artists"));
    updateTracksHeader();
    setAlbumsHeader(tr("Albums"));
    showTopTracks();
}

TreeWidgetView* AlbumsView::tracksPage(QWidget* parent)
{
    auto* page = new TreeWidgetView(parent);
    page->setCenterWidget(new TreeArtistTracks(page, false, true));
    return page;
}

// Null when the page is null, is no TreeWidgetView, or has something other than a track tree at
// its centre.
TreeArtistTracks* AlbumsView::tracksOf(QWidget* page)
{
    auto* frame = qobject_cast<TreeWidgetView*>(page);
    return frame ? qobject_cast<TreeArtistTracks*>(frame->centerWidget()) : nullptr;
}

// The placeholder is an ordinary list entry, so whatever fills the list afterwards has to clear it
// first.
void AlbumsView::showSimilarPlaceholder(const QString& text)
{
    m_similarList->clear();
    m_similarList->addItem(QT_EXT::withEllipsis(text));
}

void AlbumsView::showDownloading()
{
    showSimilarPlaceholder(tr("Downloading"));
}

void AlbumsView::setSimilarArtists(const QStringList& names)
{
    m_similarList->clear();
    for (const QString& name : names)
        m_similarList->addItem(QT_EXT::QtTextParse::htmlDecoded(name));
}

void AlbumsView::loadSimilarArtists(const QString& artist)
{
    QT_EXT::HttpDownloadDlg dialog(this);
    showSimilarPlaceholder(tr("Loading similar artists"));
    dialog.setGetUrl(BASS::LastFM::serviceUrl() + QStringLiteral("/2.0/artist/") + QT_EXT::percentEncode(artist)
                     + QStringLiteral("/similar.txt"));
    dialog.exec(false);
    // An empty reply splits into one empty line, which has too few fields, so the list ends up
    // empty.
    const QStringList lines = dialog.result().split(QLatin1Char('\n'));
    m_similarList->clear();
    int added = 0;
    for (const QString& line : lines) {
        // Only lines that gave an entry count towards the limit. The first 30 usable lines of the
        // reply are kept, though the sorted list shows them by name.
        if (added >= kAlbumsViewMostSimilar)
            break;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() <= kAlbumsViewNameField)
            continue;
        // Joining the rest restores commas in a name: "0.9,17,Earth, Wind" splits into four
        // fields, and those from index 2 on give "Earth, Wind".
        m_similarList->addItem(
            QT_EXT::QtTextParse::htmlDecoded(fields.mid(kAlbumsViewNameField).join(QLatin1Char(','))));
        ++added;
    }
}

void AlbumsView::setSimilarToolTip(const QString& text)
{
    m_similarPage->setHeaderToolTip(text);
}

// Titles just the page on show; showTopTracks() and showPlaylist() leave the header alone, so call
// this after them.
void AlbumsView::updateTracksHeader()
{
    setTracksHeader(m_pages->currentWidget() == m_playlistPage ? tr("Playlist") : tr("Top tracks"));
}

void AlbumsView::setTracksHeader(const QString& text)
{
    if (TreeWidgetView* page = currentPage())
        page->setHeaderText(text);
}

void AlbumsView::setAlbumsHeader(const QString& artist)
{
    m_albumsPage->setHeaderText(QStringLiteral("%1 (%2)").arg(tr("Albums"), artist));
}

void AlbumsView::showTopTracks()
{
    m_pages->setCurrentWidget(m_topTracksPage);
}

void AlbumsView::showPlaylist()
{
    m_pages->setCurrentWidget(m_playlistPage);
}

TreeArtistTracks* AlbumsView::topTracks() const
{
    return tracksOf(m_pages->widget(0));
}

TreeArtistTracks* AlbumsView::playlistTracks() const
{
    return tracksOf(m_pages->widget(1));
}

TreeArtistTracks* AlbumsView::currentTracks() const
{
    return tracksOf(m_pages->currentWidget());
}

TreeWidgetView* AlbumsView::currentPage() const
{
    return qobject_cast<TreeWidgetView*>(m_pages->currentWidget());
}
