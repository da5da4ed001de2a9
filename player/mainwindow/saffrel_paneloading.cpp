// The panes of the navigation area: each loads when it first becomes
// current or when a refresh is asked for (a station list asks the
// directory then), empties itself on the user's request, and the station
// lists report their selection and column changes.

#include "player/mainwindow/saffrel.h"

#include "player/panes/trackhistoryframe.h"
#include "player/panes/treebase.h"
#include "player/panes/treebaseframe.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treelibrary.h"
#include "player/panes/treerecordingsframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/playback/appstream.h"
#include "player/services/busycursor.h"
#include "player/storage/appdatabase.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationhistorydatabase.h"
#include "player/storage/treestationitem.h"
#include "qtextlib/messageboxes.h"

#include <QApplication>

namespace {

// Panes whose frame builds its content on first activation.
const QList<int> kInitialisedPanes{TreeTabsFrame::SearchPane, TreeTabsFrame::WebsitesPane, TreeTabsFrame::MusicPane,
                                   TreeTabsFrame::PlaylistPane, TreeTabsFrame::SchedulesPane,
                                   TreeTabsFrame::KeyboardPane};

TreeBaseFrame* frameOf(QWidget* pane)
{
    return qobject_cast<TreeBaseFrame*>(pane);
}

} // namespace

void Saffrel::connectPaneSignals()
{
    connect(tabsFrame, &TreeTabsFrame::signal_clearContents, this, &Saffrel::slot_treeTabsFrameClearContents,
            Qt::UniqueConnection);
    connect(libraryTree, &TreeLibrary::signal_selectionChanged, this, &Saffrel::slot_treeLibrarySelectionChanged,
            Qt::UniqueConnection);
    connect(libraryTree, &TreeLibrary::signal_clearContents, this, &Saffrel::slot_treeTabsFrameClearContents,
            Qt::UniqueConnection);
    connect(libraryTree, &TreeLibrary::signal_Favorites, this, &Saffrel::slot_treeTabsFrameFavorites,
            Qt::UniqueConnection);
}

// A switch made by showPane with switchOnly only records where it came from;
// any other makes the pane current, records it and loads it.
void Saffrel::slot_treeTabsFrameSelectionChanged(uint type, bool refresh)
{
    if (!tabsFrame)
        return;
    const int paneType = int(type);
    if (tabsFrame->currentPaneType() != paneType) {
        const bool switching = m_switchingPane;
        m_switchingPane = true;
        tabsFrame->setCurrentPane(paneType);
        m_switchingPane = switching;
    }
    if (m_switchingPane || tabsFrame->currentIndex() < 0 || tabsFrame->currentPaneType() != paneType)
        return;
    recordPaneIndex(tabsFrame->currentIndex());
    if (QWidget* pane = tabsFrame->currentPane())
        pane->setFocus();
    loadPane(paneType, refresh);
}

void Saffrel::loadPane(int type, bool refresh)
{
    QWidget* pane = paneOfType(type);
    if (kInitialisedPanes.contains(type)) {
        if (TreeBaseFrame* frame = frameOf(pane))
            frame->initPane();
        if (type == TreeTabsFrame::SchedulesPane)
            tabsFrame->refreshSchedulesPane();
        return;
    }
    switch (type) {
    case TreeTabsFrame::FavoritesPane: loadFavoritesPane(refresh); break;
    case TreeTabsFrame::BookmarksPane: loadBookmarks(pane, refresh); break;
    case TreeTabsFrame::RecordingsPane: loadRecordingsPane(pane, refresh); break;
    case TreeTabsFrame::TrackHistoryPane: loadTrackHistoryPane(pane, refresh); break;
    case TreeTabsFrame::RecentPane: {
        BusyCursor busy;
        if (recentStations().count() == 0)
            recentStations().load(true);
        updateRecentPane(refresh);
        break;
    }
    case TreeTabsFrame::CurrentlyPlayingPane: showPlaylistTrackInfo(); break;
    default: break;
    }
    loadStationListPane(type, refresh);
}

// The list reads the favourites (from the database while the store is
// empty).
void Saffrel::loadFavoritesPane(bool refresh)
{
    TreeFavoritesFrame* pane = favoritesFrame();
    if (pane && (!pane->isListLoaded() || refresh))
        pane->refresh(false);
}

// A directory station list asks for its stations when it is first shown
// and on a refresh; otherwise it keeps what it shows.
void Saffrel::loadStationListPane(int type, bool refresh)
{
    TreeBaseStations* list = stationListByType(type);
    if (list && (!list->isListLoaded() || refresh))
        list->reload();
}

// The maps are read from the database the first time and on refresh, on
// a worker; the pane shows them once read.
void Saffrel::loadBookmarks(QWidget* pane, bool refresh)
{
    TreeBaseFrame* frame = frameOf(pane);
    if (!frame || (frame->isLoaded() && !refresh))
        return;
    if (m_bookmarksRead && !refresh) {
        showBookmarksPane();
        return;
    }
    m_bookmarksPaneWaits = true;
    readBookmarks(refresh);
}

void Saffrel::loadTrackHistoryPane(QWidget* pane, bool refresh)
{
    TreeBaseFrame* frame = frameOf(pane);
    if (!frame || (frame->isLoaded() && !refresh && !m_trackHistoryChanged))
        return;
    if (auto* history = qobject_cast<TrackHistoryFrame*>(pane))
        history->setTracks(m_trackHistory);
    showLoadingStatus();
    frame->setLoaded();
    m_trackHistoryChanged = false;
}

void Saffrel::loadRecordingsPane(QWidget* pane, bool refresh)
{
    TreeBaseFrame* frame = frameOf(pane);
    if (!frame || (frame->isLoaded() && !refresh && !m_recordingsListStale))
        return;
    m_recordingsListStale = false;
    if (auto* recordings = qobject_cast<TreeRecordingsFrame*>(pane))
        recordings->refresh();
    frame->setLoaded();
}

// Station History and Bookmarks ask first; a station list is emptied
// without a question.
void Saffrel::slot_treeTabsFrameClearContents(uint type)
{
    if (type == TreeTabsFrame::RecentPane) {
        if (!confirmErase(tr("Station History")))
            return;
        clearStationHistory();
    } else if (type == TreeTabsFrame::BookmarksPane) {
        if (!confirmErase(tr("Bookmarks")))
            return;
        clearBookmarks();
    }
    if (auto* list = qobject_cast<TreeBase*>(paneOfType(int(type))))
        list->clearList();
}

bool Saffrel::confirmErase(const QString& what)
{
    return QT_EXT::askYesNoCancel(tr("This will erase all of your %1. Proceed?").arg(what)) == QMessageBox::Yes;
}

// A write handed over before the clear would bring its station back.
void Saffrel::clearStationHistory()
{
    m_playedStationWriter.waitForWrites();
    StationHistoryDatabase::instance().clear();
    RecentStationList& recent = recentStations();
    recent.removeFile(true);
    recent.load(true);
    updateRecentPane(true);
}

void Saffrel::clearBookmarks()
{
    AppDatabase::instance().clearWishLists();
    m_songBookmarks.clear();
    m_songBookmarkTextsStale = true;
    m_videoBookmarks.clear();
    showLoadingStatus();
    if (auto* bookmarks = qobject_cast<TreeWishListFrame*>(bookmarksPane()))
        bookmarks->loadBookmarks(m_songBookmarks, m_videoBookmarks);
}

// The host's Favorites request needs nothing of the window.
void Saffrel::slot_treeTabsFrameFavorites() {}

// The row names a stream by its address, which may be gone by now.
void Saffrel::slot_treeLibrarySelectionChanged(QTreeWidgetItem* row, uint column, bool)
{
    if (!row || column != 0)
        return;
    auto* stream = reinterpret_cast<AppStream*>(row->data(0, Qt::UserRole).value<quint64>());
    if (!isStreamOpen(stream))
        return;
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        stopStation(stream, true, true);
    else
        setCurrentStream(stream, true);
}

// While the current stream has no channel the favourite commands act on
// the selected station.
void Saffrel::slot_treeStationsSelectionChanged(QTreeWidgetItem* row, uint, bool)
{
    auto* list = qobject_cast<TreeBaseStations*>(sender());
    const TreeStationItem* record = list && row ? list->stationItem(row) : nullptr;
    AppStream* current = currentStream();
    if (record && current && !current->GetHChannel())
        setFavoriteActionsState(record->isFavorite());
}

void Saffrel::connectStationListReports(TreeBase* list)
{
    connect(list, &TreeBase::signal_columnResized, this, &Saffrel::slot_treeStationsColumnResized,
            Qt::UniqueConnection);
    connect(list, &TreeBase::signal_columnMoved, this, &Saffrel::slot_treeStationsColumnMoved, Qt::UniqueConnection);
    auto* stations = qobject_cast<TreeBaseStations*>(list);
    if (!stations)
        return;
    connect(stations, &TreeBase::signal_selectionChanged, this, &Saffrel::slot_treeStationsSelectionChanged,
            Qt::UniqueConnection);
    connect(stations, &TreeBaseStations::signal_downloadStarted, this,
            qOverload<int, TreeBaseStations*>(&Saffrel::slot_downloadStarted), Qt::UniqueConnection);
    connect(stations, &TreeBaseStations::signal_downloadFinished, this,
            qOverload<int, TreeBaseStations*>(&Saffrel::slot_downloadFinished), Qt::UniqueConnection);
}

// The Last.fm list keeps its own widths.
void Saffrel::slot_treeStationsColumnResized(QTreeWidget* list, int logicalIndex, int, int newSize)
{
    if (list && list == paneOfType(TreeTabsFrame::LastFMPane))
        return;
    updateTreeStationsColumnWidths(list, logicalIndex, newSize);
}

void Saffrel::slot_treeStationsColumnMoved(QTreeWidget* list, int logicalIndex, int oldVisualIndex,
                                           int newVisualIndex)
{
    updateTreeStationsColumnMoved(list, logicalIndex, oldVisualIndex, newVisualIndex);
}
