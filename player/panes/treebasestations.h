#pragma once

#include "player/panes/treebase.h"
#include "player/services/brontalradioapi.h"

#include <QBrush>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <memory>

class BusyCursor;
class QAction;
class StationTreeWidgetItem;
class TreeStationItem;

namespace BASS {
class Station;
class Stream;
}

// The widget station list of the directory panes. It owns a directory
// client and is fed through its signals: one row per station found (none
// for RealPlayer and website stations), grouped under country, genre and
// stream-type nodes, long results held back behind a paging row. It keeps
// an index from station id to row, shows each row's listen state as its
// icon, sorts by any column, drags a row's station id, and offers the row
// menu, the play/stop strip and the station commands. The panes derive
// from it and replace its extension points. Each row's record lives in the
// list's record map (TreeBase) and goes with the row's removal or the
// list's clearing; the paging row is deleted by the list while it is out
// of the tree.
// Sources: treebasestations.cpp (construction, columns, drag),
// treebasestations_fill.cpp (requests, rows, grouping, paging, sorting),
// treebasestations_commands.cpp (menu, strip and commands),
// treebasestations_events.cpp (the station changes it follows).
// GUI thread only.
class TreeBaseStations : public TreeBase
{
    Q_OBJECT
public:
    explicit TreeBaseStations(QWidget* parent = nullptr);
    ~TreeBaseStations() override;

    BrontalRadioAPI* directory() { return &m_directory; }
    const BrontalRadioAPI* directory() const { return &m_directory; }

    // ---- extension points ----------------------------------------------------
    // The virtual operations of its own. TreeLastFM replaces reload,
    // setSorting, hideDefaultColumns, setNodeCountText, insertRow,
    // addStationItem and playItem; a
    // list that groups its rows replaces addStation (the tests'
    // TestStationList, the station list benchmark's GenreList).
    virtual TreeStationItem* addStation(const BASS::Station* station);
    virtual void reload();
    virtual void setSorting();
    virtual void hideDefaultColumns();
    virtual void setNodeCountText(QTreeWidgetItem* node);
    // Puts a new row (top: the row or the group node it goes under) into
    // the tree: under the client's target node, else at the top level.
    virtual void insertRow(QTreeWidgetItem* row, QTreeWidgetItem* top);
    virtual TreeStationItem* addStationItem(const BASS::Station* station, int kind);
    virtual void playItem(QTreeWidgetItem* row);

    // ---- rows, favourites and commands -------------------------------------------
    // Kind 3 groups by country, 5 by genre, others add no category node.
    TreeStationItem* fillStationItem(QTreeWidgetItem* row, const BASS::Station* station, int kind);
    TreeStationItem* stationItem(const QTreeWidgetItem* row) const;
    TreeStationItem* stationItemById(const QString& stationId) const;
    void updateLastPlayed(const BASS::Station* station);
    void updateStreamState(BASS::Stream* stream);
    void addFavoriteItem(QTreeWidgetItem* row);
    void addFavorite(TreeStationItem* record);
    void removeFavoriteItem(QTreeWidgetItem* row);
    void removeFavorite(TreeStationItem* record);
    void stopItem(QTreeWidgetItem* row);
    // State 0 idle; 1, 3 and 4 show the speaker; others keep the icon.
    void sourceIcon(QTreeWidgetItem* row, int state);
    QString nameGroupKey(const TreeStationItem* record) const;
    QString genreGroupKey(const TreeStationItem* record, bool withUnknown) const;
    bool checkNotBusy();
    bool addFavoriteStation(TreeStationItem* record);
    bool removeFavoriteStation(TreeStationItem* record);
    void setRowTexts(QTreeWidgetItem* row, const BASS::Station* station);
    void requestStations(BrontalRadioAPI* client, QTreeWidgetItem* node, const QString& text, bool refresh);
    QTreeWidgetItem* createItem(int type, const QString& key = QString());
    void setMenuActive(bool active);
    void addMoreRow();

    // ---- TreeBase --------------------------------------------------------
    void initList() override;
    void clearList() override;
    void setupColumns() override;
    bool isColumnInMenu(int column) override;
    void resetColumns() override;
    bool toggleExpandLastColumn() override;
    bool isSameRecord(const TreeItem* a, const TreeItem* b) const override;
    void itemActivated(QTreeWidgetItem* row, int column) override;
    void onSelectionChanged() override;
    void showContextMenu(const QPoint& globalPosition) override;
    void prepareIconMenu(QTreeWidgetItem* row, QT_EXT::IconMenu* menu) override;
    void moreRowClicked() override;

    // ---- drag ------------------------------------------------------------
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(QTreeWidgetItem* parent, int index, const QMimeData* data, Qt::DropAction action) override;
    // The "text/station_id" bytes of one id; a null id writes FF FF FF FF.
    static QByteArray stationIdBytes(const QString& stationId);

    // ---- other -----------------------------------------------------------
    TreeStationItem* currentStationItem() const;
    // The row of the station shows the listen state.
    void setListenState(const QString& stationId, int state);
    QTreeWidgetItem* getCurrentItem() const { return currentItem(); }
    bool containsStationId(const QString& stationId) const { return m_idIndex.contains(stationId); }
    void syncStation(const TreeStationItem* other);
    void setGroupByStreamType(bool on);
    bool groupByStreamType() const { return m_groupByStreamType; }
    int countStations(QTreeWidgetItem* node) const;
    void showStatus(const QString& text);
    QMap<int, QTreeWidgetItem*>& typeNodes() { return m_typeNodes; }
    QMap<QString, QTreeWidgetItem*>& categoryNodes() { return m_categoryNodes; }
    void setStreamTypeIcon(QTreeWidgetItem* row, int column);
    void setTypeIcon(QTreeWidgetItem* row, int column, int code);
    void toggleCurrentFavorite(bool ask);
    // The context row's station into the quick presets' slot; false when
    // they hold it already or the slot cannot take it.
    bool putInPresetSlot(int position);
    // The row's favourite mark and icon.
    void markFavorite(TreeStationItem* record, bool favorite);
    Preset presetOf(const TreeStationItem* record) const;

    void setPageSize(int size) { m_pageSize = size; }
    int pageSize() const { return m_pageSize; }
    int shownCount() const { return m_shownCount; }
    int pendingCount() const { return m_pending.size(); }
    void setFavoritesFirst(bool on) { m_favoritesFirst = on; }
    void setFinishText(const QString& text) { m_finishText = text; }
    void setLoadingText(const QString& text) { m_loadingText = text; }
    void setNodeTitle(const QString& text) { m_nodeTitle = text; }
    // A request for the top level replaces the whole list, unless the list
    // is made of several such requests and empties itself when it loads.
    void setClearedByTopLevelRequests(bool on) { m_clearedByTopLevelRequests = on; }

    // The row actions, in the order the list keeps them.
    enum ActionId {
        ActionPlay,
        ActionStop,
        ActionAddFavorite,
        ActionRemoveFavorite,
        ActionAddPreset,
        ActionAddLive365Favorite,
        ActionRemoveLive365Favorite,
        ActionOpenWebsite,
        ActionCopyName,
        ActionOtherStreams,
        ActionSimilarStations,
        ActionSchedule,
        ActionGoogle,
        ActionAddToToolbar,
        ActionEditStation,
        ActionCount
    };
    QAction* action(ActionId id) const { return m_actions[id]; }

signals:
    void signal_favoriteAdded(TreeStationItem* record);
    void signal_favoriteRemoved(TreeStationItem* record);
    void signal_downloadStarted(int id, TreeBaseStations* list);
    void signal_downloadFinished(int id, TreeBaseStations* list);
    void signal_menuActive(bool active);
    void signal_searchStarted(QString text);
    void signal_searchFinished(QString text, int count);

public slots:
    void slot_stationFound(const BASS::Station* station);
    void slot_bnAPIStarted(int id);
    void slot_bnAPIFinished(int id, bool error);
    void slot_refreshAction();
    void slot_headerDoubleClicked(int section);
    void slot_headerSectionChanged(int logicalIndex, int oldSize, int newSize);

    void slot_playStation();
    void slot_stopStation();
    void slot_addFavorite();
    void slot_removeFavorite();
    void slot_removeLive365Favorite();
    void slot_openWebSite();
    void slot_copyStationName();
    void slot_searchSimilarStations();
    // A web search of the row's name in the Websites pane.
    void slot_Google();
    void slot_Schedule();
    void slot_AddToToolbar();
    void slot_addPreset();
    // An entry of the window's "Set quick preset" menu, its position as data.
    void slot_presetActionTriggered(QAction* action);
    void slot_actionStreamType();

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;

private:
    void connectSignals();
    // The station changes the list follows (treebasestations_events.cpp).
    void connectStationEvents();
    void refreshStateIcon(const QString& stationId);
    void refreshStation(const QString& stationId);
    void takeStreams(const Preset& station);
    void removeStationRow(const QString& stationId);
    QString stateIconPath(const TreeStationItem* record, int state) const;
    void createActions();
    QAction* makeAction(const char* icon, const QString& text, const QString& statusTip);
    QTreeWidgetItem* categoryNode(TreeStationItem* parentRecord, TreeStationItem* record, int kind,
                                  const QIcon& flag);
    QTreeWidgetItem* streamTypeNode(TreeStationItem* parentRecord, TreeStationItem* record,
                                    const BASS::Station* station);
    void placeRow(QTreeWidgetItem* row, QTreeWidgetItem* typeNode, QTreeWidgetItem* category);
    void addStreamEntries(QMenu* menu, const TreeStationItem* record);
    // The window's "Set quick preset" menu when it was added, else null.
    QMenu* addStationEntries(QMenu* menu, const TreeStationItem* record);
    TreeStationItem* contextRecord() const;
    bool isHandledLocally(const TreeStationItem* record) const;
    void finishFavorite(TreeStationItem* record, bool added);
    void dropPagingRow();
    // The failed request's service and reason, as a row of the list.
    void showRequestFailure(const BASS::BaseRadioXmlRequest& request);
    // Each row reads its value of the column once for the sort; -1 drops them.
    void holdSortKeys(int column);
    void sortByHeldKeys(int column, Qt::SortOrder order);
    // The picture is decoded once for every row that shows it.
    static QIcon resourceIcon(const QString& path);

    BrontalRadioAPI m_directory;
    QString m_stationsNoun;
    QString m_stationNoun;
    QAction* m_actions[ActionCount] = {};
    QMap<QString, QTreeWidgetItem*> m_idIndex;
    bool m_groupByStreamType = false;
    bool m_actionsCreated = false;
    bool m_favoritesFirst = false;
    bool m_clearedByTopLevelRequests = true;
    int m_shownCount = 0;
    int m_pageSize = 0;
    QString m_finishText;
    QString m_loadingText;
    QString m_nodeTitle;
    QList<QSharedPointer<BASS::Station>> m_pending;
    QMap<int, std::shared_ptr<BusyCursor>> m_busyCursors;
    QMap<int, QAction*> m_streamTypeActions;
    QBrush m_linkBrush;
    QMap<int, QTreeWidgetItem*> m_typeNodes;
    QMap<QString, QTreeWidgetItem*> m_categoryNodes;
    // Station rows below each node this list filled, kept as rows arrive so
    // that a count text costs no walk of the node.
    QHash<const QTreeWidgetItem*, int> m_nodeCounts;
    QSize m_iconSize{16, 16};
    bool m_sorting = false;
};
