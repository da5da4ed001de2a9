#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class ColorInfo;
class Preset;
class QAction;
class QListWidget;
class QSplitter;
class QTabWidget;
class TreeBase;
class TreeLibrary;

// The navigation area of the main window: a splitter with the pane list on
// the left, the pane pages in the middle (one per pane type that the
// setting TabsDisallowed does not hide) and the library tree on the right.
// Every change of the current page is reported with the page's pane type.
// The Playlist, Keyboard and Downloads pages are their panes; the panes not
// built yet are empty frames under the pane's title. GUI thread only.
class TreeTabsFrame : public QFrame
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
    void openPane(int typeId);
    // Appends a station list as the page of the type, named
    // "TreeBaseStations_<type>" and reporting its column changes.
    void addStationList(TreeBase* list, int typeId, const QString& title);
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
    // The station lists' own records of the station take its streams.
    void updateStreams(const Preset& preset);
    // -1 when no page is there.
    int paneTypeAt(int index) const;
    int tabIndexOf(int typeId) const;
    TreeLibrary* libraryTree() const { return m_library; }
    QListWidget* paneList() const { return m_paneList; }
    QString paneTitle(int typeId) const { return m_openTitles.value(typeId); }
    // One action per named page (data: page index + 1, icon of the page),
    // kept by the frame and appended to actions. Run once.
    void paneViewActions(QList<QAction*>& actions);
    bool isPaneViewAction(const QAction* action) const;
    // Colours the station lists: their rows, alternate rows and header. The
    // names' colours are for lists with a name column of their own, which
    // the plain station lists do not have.
    void setStationListColors(const ColorInfo& list, const ColorInfo& alternate, const ColorInfo& header,
                              const ColorInfo& names);

signals:
    void signal_selectionChanged(uint typeId, bool doubleClicked);
    void signal_clearContents(uint typeId);
    void signal_stationListAdded(TreeBase* list);

public slots:
    void slot_currentChanged(int index);
    void slot_listTabsCurrentRowChanged(int row);

private:
    void addPane(QWidget* pane, const QString& title, int typeId, const QString& iconPath, const QString& toolTip);
    QWidget* newPane(int typeId);
    void fillPaneList();

    QSplitter* m_splitter = nullptr;
    QListWidget* m_paneList = nullptr;
    QTabWidget* m_pages = nullptr;
    TreeLibrary* m_library = nullptr;
    QList<int> m_disallowed;
    QMap<int, QString> m_openTitles;
    QMap<int, QWidget*> m_paneOfType;
    QHash<const QWidget*, int> m_typeOfPane;
    QList<QAction*> m_viewActions;
};
