/*
 * Shows songs as pages of HTML, newest first, and runs the commands behind their links. A new list
 * is reversed, each song gets a row key that is unique in the list, and the first page is built as
 * one string. The key goes into the row's element ids and command links, and a clicked link leads
 * back to its track through the map of the page on show. Bookmarking changes the track's flag,
 * tells the listeners and then alters that one link in the loaded page.
 */
#include "player/panes/trackhistoryview.h"

#include "bassqt/trackinfo.h"
#include "player/music/musicwindow.h"
#include "player/panes/trackhistorytemplates.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/urlhelpers.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QUrl>
#include <QWebElement>

namespace {

const QString kAddImageOver = QStringLiteral("add_to_wishlist_selected.png");
const QString kAddImageOut = QStringLiteral("add_to_wishlist.png");
// The removal picture is the same with and without the pointer over it.
const QString kRemoveImage = QStringLiteral("add_to_wishlist_selected.png");
// Used for both the over and the out script, so the link stays black and underlined once the
// pointer has left.
const QString kShowBookmarkLink = QStringLiteral("showAddWishListURL(elem,true)");

} // namespace

TrackHistoryView::TrackHistoryView(QWidget* parent)
    : WebBrowserPage(parent)
    , m_bookmarkText(tr("Bookmark"))
    , m_unbookmarkText(tr("Remove from bookmarks"))
    , m_googleYouTubeHtml(QLatin1String(TrackHistoryTemplates::kGoogleLink) + QLatin1Char('\n')
                          + QLatin1String(TrackHistoryTemplates::kYouTubeLink))
    , m_bookmarkHtml(QLatin1String(TrackHistoryTemplates::kBookmarkLink))
    , m_htmlFolderUrl(QUrl::fromLocalFile(AppSettings::instance().htmlFolder()).toString(QUrl::FullyEncoded))
    , m_artistTracksAction(new QAction(tr("Artist tracks"), this))
    , m_currentTrackAction(new QAction(tr("Current track"), this))
{
    m_lastFMHtml = QLatin1String(TrackHistoryTemplates::kLastFMLink);
    // Filled once here because the title is the same in each row.
    fillTemplate(m_lastFMHtml, "{LASTFM_TITLE}", htmlText(tr("Play track")));
    m_rowPicturesUrl = resourceBaseUrl(QString());
    // The templates write "{HTML_PATH}/google.png", so a slash kept here would be doubled.
    if (m_rowPicturesUrl.endsWith(QLatin1Char('/')))
        m_rowPicturesUrl.chop(1);
    // A history of fewer than two songs still pages one row at a time.
    setRowsPerPage(qMax(1, int(AppSettings::instance().GetMaxTrackHistory() / 2)), false);
}

void TrackHistoryView::setTracks(const QList<TrackPtr>& tracks)
{
    // The songs arrive oldest first and are walked backwards. They are shared with the caller, so
    // a bookmark flag or key set here shows there too.
    MusicWindow* window = MusicWindow::instance();
    QList<TrackPtr> newestFirst;
    newestFirst.reserve(tracks.size());
    for (auto it = tracks.crbegin(); it != tracks.crend(); ++it) {
        const TrackPtr& track = *it;
        // Null entries must go now: showTracks() and showPage() use each track without a check.
        if (!track)
            continue;
        // The flag is only ever raised here; a song that is not bookmarked keeps the flag it came
        // with.
        if (window && window->isSongBookmarked(*track))
            track->SetWishList(true);
        // Without a key the row's links would have nothing to name their track by.
        if (track->GetKey().isEmpty())
            track->GenerateUniqueID();
        newestFirst << track;
    }
    showTracks(newestFirst);
}

// Keys made in the same second, or a song heard on two stations, repeat:
// the later rows get a number after their key.
void TrackHistoryView::showTracks(const QList<TrackPtr>& tracks)
{
    // The row keys run parallel to the tracks: the key at an index belongs to the track at that
    // index.
    m_tracks = tracks;
    m_rowKeys.clear();
    m_rowKeys.reserve(tracks.size());
    QSet<QString> used;
    used.reserve(tracks.size());
    for (const TrackPtr& track : tracks) {
        const QString key = track->GetKey();
        QString rowKey = key;
        // Three songs with the key "K" get "K", "K.2" and "K.3". Checking against the used keys
        // also avoids a clash with a song whose own key is "K.2".
        for (int n = 2; used.contains(rowKey); ++n)
            rowKey = key + QLatin1Char('.') + QString::number(n);
        used.insert(rowKey);
        m_rowKeys << rowKey;
    }
    // Links of the old page must no longer find a track, even if the new list is empty and no page
    // is built.
    m_pageTracks.clear();
    setCurrentPage(0);
    if (m_tracks.isEmpty())
        clearPage();
    else
        showPage(1, true);
}

void TrackHistoryView::dropBookmarkAndPlayLinks()
{
    // Rows built from now on get nothing in these places. A page already on show keeps its links
    // until it is built again.
    m_bookmarkHtml.clear();
    m_lastFMHtml.clear();
}

// Built in one go: no event runs while a page is half made.
void TrackHistoryView::showPage(int page, bool force)
{
    // Forcing rebuilds the page already on show, which a new list needs.
    if (page <= 0 || (page == currentPage() && !force))
        return;
    const int count = m_tracks.size();
    const int first = firstRow(page);
    if (page > pageCount(count) || first >= count)
        return;
    // The buffer may still hold an earlier page, so it is emptied before anything is appended.
    QString& html = pageBuffer();
    html.resize(0);
    appendPageHead(html);
    m_pageTracks.clear();
    // The last page may be short: with 120 songs, 50 rows a page and a first index of 100, the end
    // is 120 and not 150.
    const int end = qMin(count, first + rowsPerPage());
    for (int index = first; index < end; ++index) {
        m_pageTracks.insert(m_rowKeys.at(index), m_tracks.at(index));
        // The number counts through the whole list, so the odd and even classes carry on from one
        // page to the next. A song without an artist uses up a number but adds no row.
        appendTrackRow(html, *m_tracks.at(index), m_rowKeys.at(index), index + 1);
    }
    html += QLatin1String(TrackHistoryTemplates::kTableEnd);
    html += QLatin1String(TrackHistoryTemplates::kPageEnd);
    // The paging bar has its place in the page end, so that piece must already be there.
    pagesHtml(html, pageCount(count), page);
    setPageHtml(html);
    setCurrentPage(page);
}

void TrackHistoryView::appendPageHead(QString& html)
{
    // The head is filled on its own before it joins the page: its "{HTML_PATH}" stands for the
    // HTML folder, while the one in the rows gets the address of the row pictures.
    QString head = QLatin1String(TrackHistoryTemplates::kPageHead);
    fillTemplate(head, "{HTML_PATH}", m_htmlFolderUrl);
    fillTemplate(head, "{ADD_TO_WISHLIST_IMAGE_OVER}", kAddImageOver);
    fillTemplate(head, "{ADD_TO_WISHLIST_IMAGE_OUT}", kAddImageOut);
    fillTemplate(head, "{REMOVE_FROM_WISHLIST_IMAGE_OVER}", kRemoveImage);
    fillTemplate(head, "{REMOVE_FROM_WISHLIST_IMAGE_OUT}", kRemoveImage);
    fillTemplate(head, "{SHOW_ADD_TO_WISHLIST_TEXT_OVER}", kShowBookmarkLink);
    fillTemplate(head, "{SHOW_ADD_TO_WISHLIST_TEXT_OUT}", kShowBookmarkLink);
    fillTemplate(head, "{COVER_ART_WIDTH}", QString::number(m_coverArtSize.width()));
    fillTemplate(head, "{COVER_ART_HEIGHT}", QString::number(m_coverArtSize.height()));
    html += head;
    html += QLatin1String(TrackHistoryTemplates::kTableStart);
}

// The texts of a track come from the stream's server: escaped, they can
// neither add markup nor spell a placeholder for a later step to fill.
void TrackHistoryView::appendTrackRow(QString& html, const BASS::TrackInfo& track, const QString& key,
                                      int rowNumber)
{
    if (track.IsArtistEmpty())
        return;
    QString row = rowTemplate();
    fillTemplate(row, "{ROW_CLASS}", rowNumber % 2 ? QStringLiteral("clsRowOdd") : QStringLiteral("clsRowEven"));
    fillTemplate(row, "{CLS_COVER_ART}", QStringLiteral("clsCoverArt"));
    fillTemplate(row, "{BUY_HTML}", QString());
    // The link pieces go in before the commands, ids and picture path are filled, because they
    // carry such placeholders themselves. Filled the other way round, the raw placeholders would
    // stay in the page.
    fillTemplate(row, "{BOOKMARK_HTML}", m_bookmarkHtml);
    fillTemplate(row, "{GOOGLE_YOUTUBE}", m_googleYouTubeHtml);
    fillTemplate(row, "{LASTFM}", m_lastFMHtml);
    fillTemplate(row, "{TRACK_COVER_ART}", htmlText(coverAddress(track)));
    fillTemplate(row, "{TRACK_NAME}", htmlText(track.GetArtistTitle(false)));
    // The genre line of the template shows the station's name.
    fillTemplate(row, "{TRACK_GENRE}", htmlText(track.GetStation()));
    elementId(row, "{DIV_ADD_TO_WISHLIST}", QStringLiteral("divAddToWishList"), key);
    elementId(row, "{ID_ADD_TO_WISHLIST_URL}", QStringLiteral("urlAddToWishList"), key);
    elementId(row, "{ID_TRACK_NAME}", QStringLiteral("idTrackName"), key);
    elementId(row, "{ID_COVER_ART}", QStringLiteral("idCoverArt"), key);
    commandUrl(row, "{CMD_YOUTUBE}", LinkCommand::SearchYouTube, key);
    commandUrl(row, "{CMD_GOOGLE}", LinkCommand::SearchGoogle, key);
    commandUrl(row, "{CMD_LASTFM}", LinkCommand::TrackPlayMenu, key);
    fillBookmarkLink(row, track, key);
    fillTemplate(row, "{HTML_PATH}", m_rowPicturesUrl);
    fillTemplate(row, "{COVER_ART_WIDTH}", QString::number(m_coverArtSize.width()));
    fillTemplate(row, "{COVER_ART_HEIGHT}", QString::number(m_coverArtSize.height()));
    html += row;
}

void TrackHistoryView::fillBookmarkLink(QString& row, const BASS::TrackInfo& track, const QString& key)
{
    // The link offers the opposite of the present state: a bookmarked track gets the remove
    // command.
    commandUrl(row, "{ADD_TO_WISHLIST_URL}",
               track.IsWishList() ? LinkCommand::RemoveFromWishList : LinkCommand::AddToWishList, key);
    fillTemplate(row, "{TEXT_ADD_TO_WISHLIST}", htmlText(bookmarkLinkText(track)));
}

// Only http and https are web addresses; any other text names a file.
QString TrackHistoryView::coverAddress(const BASS::TrackInfo& track) const
{
    // A web address is used as it is, an existing local file becomes a file address, and an empty
    // or missing one falls back to the "nocover.png" picture.
    const QString file = track.GetFile();
    if (QT_EXT::isWebAddress(file))
        return file;
    if (!file.isEmpty() && QFileInfo::exists(file))
        return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    return resourceBaseUrl(QStringLiteral("nocover.png"));
}

QString TrackHistoryView::bookmarkLinkText(const BASS::TrackInfo& track) const
{
    return track.IsWishList() ? m_unbookmarkText : m_bookmarkText;
}

QString TrackHistoryView::rowTemplate() const
{
    return QLatin1String(TrackHistoryTemplates::kTrackRow);
}

void TrackHistoryView::handleCommand(const QString& url, bool* accept)
{
    // The base class goes first, and if it clears accept, nothing more happens here. Otherwise
    // accept is cleared below whether or not the command or key is known. The pointer must not be
    // null.
    WebBrowserPage::handleCommand(url, accept);
    if (!*accept)
        return;
    *accept = false;
    QString command;
    QString key;
    parseCommandUrl(url, &command, &key);
    runTrackCommand(linkCommandOf(command), key);
}

// The row's track stays alive while its command runs, whatever the
// window does to the list meanwhile.
void TrackHistoryView::runTrackCommand(LinkCommand command, const QString& key)
{
    // A key that is not on the current page gives a null track, and the command is dropped.
    const TrackPtr track = m_pageTracks.value(key);
    if (!track)
        return;
    MusicWindow* window = MusicWindow::instance();
    switch (command) {
    case LinkCommand::AddToWishList: setBookmark(*track, key, true); break;
    case LinkCommand::RemoveFromWishList: setBookmark(*track, key, false); break;
    case LinkCommand::SearchYouTube:
        if (window)
            window->searchYouTubeForTrack(track.data(), true);
        break;
    case LinkCommand::SearchGoogle:
        if (window)
            window->searchGoogleForTrack(track.data(), true);
        break;
    case LinkCommand::TrackPlayMenu: showPlayMenu(*track); break;
    default: break;
    }
}

void TrackHistoryView::setBookmark(BASS::TrackInfo& track, const QString& key, bool on)
{
    // The flag must change first, since the link's new command and text are both read from it. The
    // signals pass a plain pointer, which the caller's shared pointer keeps valid during the call.
    track.SetWishList(on);
    if (on)
        emit signal_addToWishList(&track);
    else
        emit signal_removeFromWishList(&track);
    updateBookmarkLink(track, key);
}

// Only the link changes: the page is not built again.
void TrackHistoryView::updateBookmarkLink(const BASS::TrackInfo& track, const QString& key)
{
    const QWebElement document = documentElement();
    if (document.isNull())
        return;
    // There is no such link if the links were dropped or a listener has meanwhile shown another
    // page; the flag is set all the same.
    QWebElement link = document.findFirst(QStringLiteral("a[id=\"%1\"]").arg(elementIdOf(QStringLiteral("urlAddToWishList"), key)));
    if (link.isNull())
        return;
    // Address and text change together; with the old address, the next click would repeat the
    // command just run.
    link.setAttribute(QStringLiteral("href"),
                      commandLink(track.IsWishList() ? LinkCommand::RemoveFromWishList : LinkCommand::AddToWishList,
                                  key));
    // Set as plain text, so unlike in a new row it needs no escaping.
    link.setPlainText(bookmarkLinkText(track));
}

void TrackHistoryView::showPlayMenu(BASS::TrackInfo& track)
{
    // The actions belong to the view, so they outlive this menu and can be used for the next one.
    QMenu menu(this);
    menu.addAction(m_currentTrackAction);
    menu.addAction(m_artistTracksAction);
    QAction* chosen = menu.exec(QCursor::pos());
    // Looked up after the menu has closed, because events run while it is open and the window may
    // go away. playCurrentTrack() relies on this check and makes none of its own.
    MusicWindow* window = MusicWindow::instance();
    if (!window)
        return;
    if (chosen == m_currentTrackAction)
        playCurrentTrack(track);
    else if (chosen == m_artistTracksAction)
        window->showArtistTracks(track.GetArtist());
}

void TrackHistoryView::playCurrentTrack(const BASS::TrackInfo& track)
{
    // The song is looked for by text, in the form "Artist - Title", so the result need not come
    // from the station it was heard on.
    const QString text = track.GetArtist() + QStringLiteral(" - ") + track.GetTitle();
    if (!MusicWindow::instance()->playSong(text, true))
        QT_EXT::showInformation(tr("Track not found."), nullptr, this);
}
