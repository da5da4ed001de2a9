#pragma once

#include "player/panes/treebaseframe.h"
#include "player/panes/treewrapper.h"
#include "player/panes/treewrapperfavorites.h"
#include "player/panes/treewrappernewstations.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

class AppTabWidget;
class QAction;
class QFont;
class TreeBase;
class TreeFavoritesView;
class TreeLibrary;
class TreeListTabs;
class TreeListTabsFrame;
class TreeRefreshBrowserFrame;
class TreeWrapper;
struct StationListColors;

// The panes, by the title the pane list shows:
//
//   type  title               class                    file (player/panes/)
//    3    Favorites           TreeFavoritesFrame       treefavoritesframe.h
//                             (list TreeFavorites, logo page TreeFavoritesView)
//    4    Search              TreeQuickSearchFrame     treequicksearchframe.h
//    5    New Stations        TreeNewStationsFrame     treenewstationsframe.h
//                             (list TreeNewStationsView)
//    6    Featured Stations   TreeFeaturedFrame        treefeaturedframe.h
//                             (list TreeFeaturedView)
//    9    Recently Played     TreeRecentFrame          treerecentframe.h
//   10    Track History       TrackHistoryFrame        trackhistoryframe.h
//   11    Currently Playing   TreeBrowserFrame         treebrowserframe.h
//   12    Websites            TreeSearchBrowserFrame   treesearchbrowserframe.h
//   13    Music               TreeArtistTracksFrame    treeartisttracksframe.h
//   14    Playlist            TreeArtistPlaylistFrame  treeartistplaylistframe.h
//   15    Bookmarks           TreeWishListFrame        treewishlistframe.h
//   16    Recordings          TreeRecordingsFrame      treerecordingsframe.h
//   17    Downloads           TreeDownloads            treedownloads.h
//   20    Schedules           TreeSchedulesFrame       treeschedulesframe.h
//   21    Last.fm             TreeLastFM               treelastfm.h
//   22    Keyboard            TreeHelpFrame            treehelpframe.h
//
// Beside them: the pane list (TreeListTabs in TreeListTabsFrame,
// treelisttabs.h) and the library of open streams (TreeLibrary,
// treelibrary.h). The three kinds of station list underneath: widget
// (TreeBase, TreeBaseStations), model (TreeStations, StationsModel) and HTML
// (WebBrowserPage, TreeStationView); they follow station changes through
// StationEvents (player/storage/stationevents.h).

// The navigation area of the main window: a splitter with the pane list on
// the left, the pane pages in the middle (one per pane type that the
// setting TabsDisallowed does not hide) and the library tree on the right.
// Every change of the current page is reported with the page's pane type,
// and every pane made with signal_paneOpened, so that the window connects
// what the pane reports. The lists follow station changes themselves
// (StationEvents); the host gives its station lists their colours. GUI
// thread only.
class TreeTabsFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    // Pane type ids; the ids between them make no pane.
    enum PaneType : int {
        FavoritesPane = 3,
        SearchPane = 4,
        NewStationsPane = 5,
        FeaturedPane = 6,
        OwnStationsPane = 7,
        RecentPane = 9,
        TrackHistoryPane = 10,
        CurrentlyPlayingPane = 11,
        WebsitesPane = 12,
        MusicPane = 13,
        PlaylistPane = 14,
        BookmarksPane = 15,
        RecordingsPane = 16,
        DownloadsPane = 17,
        SchedulesPane = 20,
        LastFMPane = 21,
        KeyboardPane = 22,
    };
    static const int kLastPaneType = 23;

    explicit TreeTabsFrame(QWidget* parent = nullptr);

    // Opens every allowed pane in ascending type order, fills the pane
    // list and makes the first page current. Run once.
    void openPanes();
    // Opens the allowed panes ahead, one per event-loop turn, until
    // openPanes runs; it then finds them made. No turn holds them all.
    void preparePanes();
    void openPane(int typeId);
    // Appends a station list as the page of the type, named
    // "TreeBaseStations_<type>" with its saved columns and header menu,
    // registers it and reports its column changes.
    void addStationList(TreeBase* list, int typeId, const QString& title, const QString& iconPath = QString(),
                        const QString& toolTip = QString());
    bool isPaneDisallowed(int typeId) const;

    QWidget* paneByType(int typeId) const;
    void setCurrentPane(int typeId);
    QWidget* currentPane() const;
    int currentIndex() const;
    // -1 when no page is current.
    int currentPaneType() const;
    void setCurrentIndex(int index);
    int tabCount() const;
    // Appends every page in page order.
    void allPanes(QList<QWidget*>& panes) const;
    // -1 when no page is there.
    int paneTypeAt(int index) const;
    int tabIndexOf(int typeId) const;
    TreeLibrary* libraryTree() const { return m_library; }
    TreeListTabs* paneList() const { return m_paneList; }
    QString paneTitle(int typeId) const { return m_openTitles.value(typeId); }
    // Wrappers 3, 5, 6 and 7; null for any other type.
    TreeWrapper* wrapper(int typeId);
    TreeWrapper* favoritesViewWrapper() { return &m_favoritesViewWrapper; }
    // One action per named page (data: page index + 1, icon of the page),
    // kept by the frame and appended to actions; those of an earlier call
    // go.
    void tabActions(QList<QAction*>& actions);
    bool isTabAction(const QAction* action) const;
    void refresh() { slot_refreshAction(); }

    // The station lists added as pages, while they exist.
    TreeBase* findStationList(const QObject* list) const;

    // The Schedules pane shows the program's schedules as they are now.
    void refreshSchedulesPane();

signals:
    void signal_selectionChanged(uint typeId, bool doubleClicked);
    void signal_clearContents(uint typeId);
    void signal_stationListAdded(TreeBase* list);
    // A pane was made and added as the page of its type; the window
    // connects what the pane reports.
    void signal_paneOpened(int typeId, QWidget* pane);

public slots:
    void slot_currentChanged(int index);
    void slot_listTabsCurrentRowChanged(int row);
    void slot_showTabsMenu(const QPoint& globalPosition);
    void slot_refreshAction();

private:
    using PaneCreator = QWidget* (TreeTabsFrame::*)();
    struct PaneKind;
    static const PaneKind* paneKind(int typeId);

    void addPane(QWidget* pane, const QString& title, int typeId, const QString& iconPath, const QString& toolTip);
    QWidget* createFavoritesPane();
    void registerFavoritesLogoView(TreeFavoritesView* view);
    QWidget* createSearchPane();
    // Null or another pane does nothing.
    void setUpSearchPane(QWidget* pane);
    QWidget* createNewStationsPane();
    QWidget* createFeaturedPane();
    void wrapStationView(TreeRefreshBrowserFrame* pane, TreeWrapper& wrapper);
    QWidget* createRecentPane();
    QWidget* createTrackHistoryPane();
    QWidget* createCurrentlyPlayingPane();
    QWidget* createWebsitesPane();
    QWidget* createMusicPane();
    QWidget* createBookmarksPane();
    QWidget* createRecordingsPane();
    QWidget* createSchedulesPane();
    QWidget* createLastFMPane();
    QWidget* createPlaylistPane();
    QWidget* createDownloadsPane();
    QWidget* createKeyboardPane();
    void prepareFrom(int typeId);
    void prepareAfter(int typeId);
    void fillPaneList();
    void hidePane(int typeId);
    void showHiddenPane(int typeId);
    void saveDisallowed();
    // Colours the station lists: their rows, alternate rows and header.
    void setStationListColors(const StationListColors& colors);
    void setListFont(const QFont& font);

    TreeListTabsFrame* m_listFrame = nullptr;
    TreeListTabs* m_paneList = nullptr;
    AppTabWidget* m_pages = nullptr;
    // Panes are made here: moved here by addTab, a pane with a style sheet
    // would be restyled with all its children.
    QWidget* m_pagesParent = nullptr;
    TreeLibrary* m_library = nullptr;
    QList<int> m_disallowed;
    QMap<int, QString> m_openTitles;
    QMap<int, QString> m_hiddenTitles;
    QMap<int, QWidget*> m_paneOfType;
    QHash<const QWidget*, int> m_typeOfPane;
    QList<QAction*> m_tabActions;
    bool m_panesOpened = false;

    TreeWrapperFavorites m_favoritesWrapper;
    TreeWrapperFavorites m_favoritesViewWrapper;
    TreeWrapperNewStations m_newStationsWrapper;
    TreeWrapper m_featuredWrapper;
    // Never given a view or a list: asked, it does nothing.
    TreeWrapper m_ownStationsWrapper;

    // Guarded: a pane may take its list away before the host goes.
    QList<QPointer<TreeBase>> m_stationLists;
};
