// The main window's navigation panes: reaching a pane by its type, what the
// panes report, the back history of pane switches, the two toggled panes,
// and the stations of the current pane as other parts of the program see
// them.

#include "player/mainwindow/saffrel.h"

#include "bassqt/trackinfo.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treefavoritesview.h"
#include "player/panes/treestations.h"
#include "player/panes/treestationview.h"
#include "player/panes/treegoogleframe.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treerecordingsframe.h"
#include "player/panes/treesearchbrowserframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/panes/treewrapper.h"
#include "player/storage/video.h"

// The pane accessors below get their result here: null while there is no tabsFrame, otherwise
// whatever paneByType() returns. Callers therefore test the result, or pass it through
// qobject_cast, which accepts null and gives null back.
QWidget* Saffrel::paneOfType(int type) const
{
    return tabsFrame ? tabsFrame->paneByType(type) : nullptr;
}

// Must run once for each pane object: these are plain Qt connections, so a second call with the
// same pane would run each slot twice per signal. A type without a case gets no wiring here.
void Saffrel::connectPane(int typeId, QWidget* pane)
{
    switch (typeId) {
    case TreeTabsFrame::FavoritesPane:
        // The cast yields null for a null pane or one of another class, and then nothing is
        // connected.
        if (auto* favorites = qobject_cast<TreeFavoritesFrame*>(pane))
            connectFavoritesPane(favorites);
        break;
    case TreeTabsFrame::MusicPane:
        if (auto* music = qobject_cast<TreeArtistTracksFrame*>(pane))
            connect(music, &TreeArtistTracksFrame::signal_RefreshClicked, this,
                    &Saffrel::slot_ArtistInfoRefreshClicked);
        break;
    case TreeTabsFrame::BookmarksPane:
        if (auto* bookmarks = qobject_cast<TreeWishListFrame*>(pane))
            connectBookmarksPane(bookmarks);
        break;
    case TreeTabsFrame::WebsitesPane:
        if (auto* websites = qobject_cast<TreeSearchBrowserFrame*>(pane))
            connectWebsitesPane(websites);
        break;
    default: break;
    }
}

// Queued: a drop's own handling ends before the list is filled anew.
void Saffrel::connectFavoritesPane(TreeFavoritesFrame* pane)
{
    connect(pane->favoritesList(), &TreeStations::signal_dropFolder, this, &Saffrel::slot_dropFolder,
            Qt::QueuedConnection);
    // The logo view can be made later than the pane. The signal covers a view made after this
    // point; one that exists already is connected directly below, because a signal sent before the
    // connection is not replayed.
    connect(pane, &TreeFavoritesFrame::signal_logoViewMade, this, &Saffrel::connectFavoritesLogoView);
    if (pane->isLogoPageBuilt())
        connectFavoritesLogoView(pane->logoView());
}

void Saffrel::connectFavoritesLogoView(TreeFavoritesView* view)
{
    connect(view, &TreeFavoritesView::signal_RemoveAll, this, &Saffrel::slot_treeFavsRemoveAll);
    // The signal hands over a reference and the slot takes a pointer, so the lambda bridges the
    // two. The pointer is good for the duration of the call. Naming this as context drops the
    // connection when the window is destroyed.
    connect(view, &TreeFavoritesView::signal_streamUpdated, this,
            [this](const Preset& station) { slot_streamUpdated(&station); });
}

// The window keeps the bookmarks and tells the pane back.
void Saffrel::connectBookmarksPane(TreeWishListFrame* pane)
{
    using Track = const BASS::TrackInfo*;
    using VideoRecord = const Video*;
    // Each of the three signals and slots exists for tracks and for videos. qOverload picks the
    // matching pair; a bare member address would be ambiguous and would not compile.
    connect(pane, qOverload<Track>(&TreeWishListFrame::signal_addToWishList), this,
            qOverload<Track>(&Saffrel::slot_addToWishList));
    connect(pane, qOverload<Track>(&TreeWishListFrame::signal_removeFromWishList), this,
            qOverload<Track>(&Saffrel::slot_removeFromWishList));
    connect(pane, qOverload<Track>(&TreeWishListFrame::signal_updateWishList), this,
            qOverload<Track>(&Saffrel::slot_updateWishList));
    connect(pane, qOverload<VideoRecord>(&TreeWishListFrame::signal_addToWishList), this,
            qOverload<VideoRecord>(&Saffrel::slot_addToWishList));
    connect(pane, qOverload<VideoRecord>(&TreeWishListFrame::signal_removeFromWishList), this,
            qOverload<VideoRecord>(&Saffrel::slot_removeFromWishList));
    connect(pane, qOverload<VideoRecord>(&TreeWishListFrame::signal_updateWishList), this,
            qOverload<VideoRecord>(&Saffrel::slot_updateWishList));
}

void Saffrel::connectWebsitesPane(TreeSearchBrowserFrame* pane)
{
    // Without a Google page at this moment no download signal is connected, and nothing here tries
    // again later.
    if (TreeGoogleFrame* google = pane->googlePage())
        connect(google, &TreeGoogleFrame::signal_downloadVideo, this, &Saffrel::slot_downloadVideo);
}

QWidget* Saffrel::favoritesPane() const
{
    return paneOfType(TreeTabsFrame::FavoritesPane);
}

TreeQuickSearchFrame* Saffrel::searchPane() const
{
    return qobject_cast<TreeQuickSearchFrame*>(paneOfType(TreeTabsFrame::SearchPane));
}

QWidget* Saffrel::featuredPane() const
{
    return paneOfType(TreeTabsFrame::FeaturedPane);
}

QWidget* Saffrel::currentlyPlayingFrame() const
{
    return paneOfType(TreeTabsFrame::CurrentlyPlayingPane);
}

QWidget* Saffrel::recentPane() const
{
    return paneOfType(TreeTabsFrame::RecentPane);
}

QWidget* Saffrel::trackHistoryPane() const
{
    return paneOfType(TreeTabsFrame::TrackHistoryPane);
}

QWidget* Saffrel::websitesPane() const
{
    return paneOfType(TreeTabsFrame::WebsitesPane);
}

QWidget* Saffrel::musicPane() const
{
    return paneOfType(TreeTabsFrame::MusicPane);
}

QWidget* Saffrel::playlistPane() const
{
    return paneOfType(TreeTabsFrame::PlaylistPane);
}

TreeArtistPlaylistFrame* Saffrel::playlistFrame() const
{
    return qobject_cast<TreeArtistPlaylistFrame*>(playlistPane());
}

QWidget* Saffrel::bookmarksPane() const
{
    return paneOfType(TreeTabsFrame::BookmarksPane);
}

// Null means either that there is no such pane or that it has not loaded yet; asking does not
// start the loading.
TreeWishListFrame* Saffrel::loadedBookmarksPane() const
{
    auto* pane = qobject_cast<TreeWishListFrame*>(bookmarksPane());
    return pane && pane->isLoaded() ? pane : nullptr;
}

// The Music pane, shown, when there is an artist to show there.
TreeArtistTracksFrame* Saffrel::musicPaneFor(const QString& artist)
{
    auto* pane = qobject_cast<TreeArtistTracksFrame*>(musicPane());
    // Tested before the switch, so an empty artist leaves both the current pane and the back
    // history as they were.
    if (!pane || artist.isEmpty())
        return nullptr;
    showPane(TreeTabsFrame::MusicPane, false);
    return pane;
}

void Saffrel::showArtistTracks(const QString& artist)
{
    if (TreeArtistTracksFrame* pane = musicPaneFor(artist))
        pane->searchArtist(artist, true);
}

void Saffrel::showArtistTracksForTrack(const BASS::TrackInfo* track, bool flag)
{
    Q_UNUSED(flag)
    if (track)
        showArtistTracks(track->GetArtist());
}

TreeSearchBrowserFrame* Saffrel::showWebsitesPane()
{
    auto* pane = qobject_cast<TreeSearchBrowserFrame*>(websitesPane());
    // A null result tells the caller that no switch took place.
    if (pane)
        showPane(TreeTabsFrame::WebsitesPane, false);
    return pane;
}

void Saffrel::showArtistAlbums(const QString& artist)
{
    if (TreeArtistTracksFrame* pane = musicPaneFor(artist))
        pane->showArtistAlbums(artist);
}

void Saffrel::addToPlaylist(const BASS::TrackInfoList& tracks, bool start, bool asVideo)
{
    TreeArtistPlaylistFrame* pane = playlistFrame();
    if (!pane)
        return;
    showPane(TreeTabsFrame::PlaylistPane, false);
    // isControlHeld() can turn the request into a video one, but it never cancels an asVideo that
    // the caller passed as true.
    pane->addTracks(tracks, start, asVideo || isControlHeld());
}

void Saffrel::addTrackTextToPlaylist(const QString& text, bool start, bool asVideo)
{
    if (text.isEmpty())
        return;
    // The shared pointer goes into a one-element list, so the track lives for as long as anyone
    // keeps a copy of the pointer.
    QSharedPointer<BASS::TrackInfo> track(new BASS::TrackInfo);
    track->SetArtistTitle(text, false);
    addToPlaylist({track}, start, asVideo);
}

void Saffrel::showSongLyrics(const QString& artist, const QString& title)
{
    TreeBrowserFrame* pane = browserFrame();
    // Checked first, so the window does not switch to a pane that could not be asked for the
    // lyrics.
    if (!pane)
        return;
    showPane(TreeTabsFrame::CurrentlyPlayingPane, false);
    pane->slot_Lyrics(artist, title);
}

QWidget* Saffrel::recordingsPane() const
{
    return paneOfType(TreeTabsFrame::RecordingsPane);
}

TreeRecordingsFrame* Saffrel::recordingsFrame() const
{
    return qobject_cast<TreeRecordingsFrame*>(recordingsPane());
}

QWidget* Saffrel::schedulesPane() const
{
    return paneOfType(TreeTabsFrame::SchedulesPane);
}

QWidget* Saffrel::keyboardPane() const
{
    return paneOfType(TreeTabsFrame::KeyboardPane);
}

// Without a tabsFrame the result is -1, which togglePane() does not accept as a pane to return to.
int Saffrel::currentPaneType() const
{
    return tabsFrame ? tabsFrame->currentPaneType() : -1;
}

bool Saffrel::isMusicPaneCurrent() const
{
    return currentPaneType() == TreeTabsFrame::MusicPane;
}

// Each index once, the most recent last.
void Saffrel::recordPaneIndex(int index)
{
    // Removing before appending moves a known index to the end: recording 3 in [0, 3, 5] gives [0,
    // 5, 3]. The list thus cannot grow beyond the number of different indexes.
    m_paneHistory.removeAll(index);
    m_paneHistory.append(index);
}

void Saffrel::showPane(int type, bool switchOnly)
{
    // The flag carries switchOnly just while the switch runs and is false again on return, so code
    // that depends on it has to read it during setCurrentPane().
    m_switchingPane = switchOnly;
    if (tabsFrame) {
        // The index is read before the switch because the history needs the pane being left;
        // afterwards currentIndex() would name the new one. A negative index means no current tab
        // and is not recorded.
        const int index = tabsFrame->currentIndex();
        if (index >= 0)
            recordPaneIndex(index);
        tabsFrame->setCurrentPane(type);
    }
    m_switchingPane = false;
}

void Saffrel::showPreviousPane()
{
    if (!tabsFrame)
        return;
    // The last entry is taken as the pane being left and the one before it as the target: [0, 5,
    // 3] drops 3 and goes to 5. With fewer than two entries no switch is made and only the focus
    // is set.
    if (m_paneHistory.size() >= 2) {
        m_paneHistory.removeLast();
        const int target = m_paneHistory.last();
        if (target < 0)
            return;
        // Switches by index directly, not through showPane(), which would record the pane being
        // left again and undo the step back.
        if (target != tabsFrame->currentIndex())
            tabsFrame->setCurrentIndex(target);
    }
    // Asked after the switch, so the focus lands in the pane now shown, or on the tab frame itself
    // if there is none.
    QWidget* pane = tabsFrame->currentPane();
    (pane ? pane : tabsFrame)->setFocus();
}

void Saffrel::togglePane(int type, bool back)
{
    // Going back needs all three: the caller allows it, the pane is already in front, and a
    // positive return type is stored. With type 7 in front and 4 stored, a call for 7 with back
    // set shows 4.
    if (back && currentPaneType() == type && m_toggleReturnType > 0) {
        showPane(m_toggleReturnType, false);
        return;
    }
    // Stored before showPane(), which changes the current type.
    m_toggleReturnType = currentPaneType();
    showPane(type, false);
}

void Saffrel::toggleMusicPane(bool back)
{
    togglePane(TreeTabsFrame::MusicPane, back);
}

void Saffrel::toggleCurrentlyPlayingPane(bool back)
{
    togglePane(TreeTabsFrame::CurrentlyPlayingPane, back);
}

// The Search pane's results join once that pane is built.
void Saffrel::currentPaneStations(QList<Preset::PresetPtr>& stations)
{
    const int type = currentPaneType();
    // Stations are appended and the caller's list is never cleared, so without a wrapper it comes
    // back unchanged.
    TreeWrapper* wrapper = tabsFrame ? tabsFrame->wrapper(type) : nullptr;
    if (!wrapper)
        return;
    // Favorites are read from the tree, other panes from their view. The New Stations pane adds
    // nothing, nor does a pane whose view is null.
    if (type == TreeTabsFrame::FavoritesPane)
        appendFavoriteListStations(wrapper->tree(), stations);
    else if (type != TreeTabsFrame::NewStationsPane && wrapper->view())
        stations.append(wrapper->view()->stations());
}

// The favourites list shows the program-wide records; a row without one
// is passed as a copy.
void Saffrel::appendFavoriteListStations(const TreeStations* list, QList<Preset::PresetPtr>& stations) const
{
    if (!list)
        return;
    QList<Preset*> shown;
    list->collectStations(shown);
    // qAsConst keeps the range loop from detaching, and so copying, the Qt list.
    for (const Preset* preset : qAsConst(shown)) {
        // The lookup goes by station id, so callers receive the shared record itself and see later
        // changes to it. Changes to a copy made for an unmatched row do not reach that row.
        Preset::PresetPtr record = favoritePreset(preset->stationId());
        stations.append(record ? record : Preset::PresetPtr::create(*preset));
    }
}
