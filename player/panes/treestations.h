#pragma once

#include "qtextlib/treeviewbase.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class Preset;
class QAction;
class QMenu;
class StationsModel;

// The model-based station list (favourites, most played, quick search,
// recently played): a tree view over a StationsModel of a caller-owned
// list of records, flat or grouped, sorted by any column, filtered as the
// user types, with the station menu and its Streams submenu, a play/stop
// hover icon, and stations dragged as "text/station_id" data onto group
// rows. Every command goes through an own virtual, so that the panes can
// replace it; the defaults ask the window. Who holds the records it shows:
// the station lists' one rule (treebase.h).
// Sources: treestations.cpp (model, columns, filter, keys, drag),
// treestations_commands.cpp (command table, menus, hover icon, commands).
// GUI thread only.
class TreeStations : public QT_EXT::TreeViewBase
{
    Q_OBJECT
public:
    // Command ids, the data of the command actions.
    enum CommandId {
        CommandPlay = 1,
        CommandStop = 2,
        CommandAddFavorite = 3,
        CommandRemoveFavorite = 4,
        CommandAddToPresets = 5,
        CommandOpenWebsite = 6,
        CommandSearchTuneIn = 7,
        CommandSearchGoogle = 8,
        CommandCopyName = 9,
        CommandClearPlayCount = 10,
        CommandReportProblem = 11,
        CommandLike = 12,
        CommandSuggest = 13,
        CommandSchedule = 14,
        CommandAddToToolbar = 15,
        CommandUpdateStation = 16,
        CommandSearchGenre = 17,
        CommandProperties = 18
    };

    explicit TreeStations(QWidget* parent = nullptr, bool showDateLastPlayed = false);
    ~TreeStations() override;

    void setStationList(QList<Preset*>* stations);
    void applyFilter(const QString& text);
    Preset* currentPreset() const;
    Preset* presetAtIndex(const QModelIndex& index) const;
    // The shown stations: a row hidden by a filter is left out.
    void collectStations(QList<Preset*>& stations) const;
    bool hasStationList() const { return m_stations != nullptr; }
    void setGroupColumn(int column);
    void setGroupingAllowed(bool allowed) { m_groupingAllowed = allowed; }
    bool isGroupingAllowed() const { return m_groupingAllowed; }
    void addIconMenuItem(QT_EXT::IconMenuItem* item);
    using TreeViewCore::addIconMenuItem;
    void emptyOperation() {}
    StationsModel* stationsModel() const { return m_model; }
    bool isFiltered() const { return m_filtered; }
    int groupColumn() const { return m_groupColumn; }
    void setShowPlayed(bool on) { m_showPlayed = on; }
    void setShowFolder(bool on) { m_showFolder = on; }
    void setMarkFavorites(bool on) { m_markFavorites = on; }
    // Mouse moves feed the hover icon only while it is on.
    void setHoverIconEnabled(bool on) { setIconMenuEnabled(on); }
    void setEditMode(bool on) { m_editMode = on; }
    QStringList droppedIds() const { return m_droppedIds; }
    QString droppedFolder() const { return m_droppedFolder; }
    QMenu* streamsMenu() const { return m_streamsMenu; }
    QAction* playAction() const { return m_playAction; }
    QAction* stopAction() const { return m_stopAction; }
    // A copy of the record the last station menu was built for.
    Preset* menuStation() const { return m_menuStation.data(); }

    // ---- command table ----
    void createActions();
    QAction* actionById(int id) const;
    void addAction(int id, const QString& iconFile, const QString& text, const QString& statusTip);
    // The widget's own, for shortcuts.
    using QWidget::addAction;

    // ---- TreeViewCore ----
    void initTree() override;
    void showContextMenu(const QPoint& globalPosition) override;

    // ---- extension points ----------------------------------------------------
    // The virtual operations of its own. TreeFavorites replaces the list's
    // filling and grouping (reload, reloadSource, clearList, createModel,
    // setGroupedIndentation, adjustGroupColumn, applyExpandSetting,
    // clearFilter) and its following of changes (refreshStation,
    // removeStation). Every station command below goes through one, so that
    // a pane may answer it itself (the command tests' CommandList replaces
    // them all); the defaults ask the window.
    virtual void reload(bool force);
    virtual void reloadSource();
    virtual void clearList();
    virtual void createModel(QList<Preset*>* stations);
    virtual void setGroupedIndentation();
    virtual void adjustGroupColumn(int& column);
    virtual void applyExpandSetting();
    virtual void clearFilter();
    virtual void refreshStation(const QString& stationId);
    // The station's entry leaves the shown list; the record stays the caller's.
    virtual void removeStation(const QString& stationId);
    virtual void playPreset(Preset* preset);
    virtual void stopPlaying(bool ask);
    virtual void addToPresets(Preset* preset);
    virtual void addFavorite(Preset* preset);
    virtual void searchGenre(Preset* preset);
    virtual void removeFavorite(Preset* preset);
    virtual void searchGoogle(Preset* preset);
    virtual void openWebsite(Preset* preset);
    virtual void searchTuneIn(Preset* preset);
    virtual void clearPlayCount(Preset* preset);
    virtual void copyName(Preset* preset);
    virtual void likeStation(Preset* preset);
    virtual void addToToolbar(Preset* preset);
    virtual void updateStation(Preset* preset);
    virtual void scheduleRecording(Preset* preset);
    virtual void editStation(Preset* preset);
    virtual void reportProblem(Preset* preset);
    virtual void suggestNewStation(Preset* preset);

    // ---- menus, lookups and the shown rows ----------------------------------------
    void stationMenu(Preset* preset, const QPoint& globalPosition);
    void resetFilter();
    void selectStation(const QString& stationId, bool showMenu);
    void setStationState(const QString& stationId, int state);
    Preset* presetById(const QString& stationId) const;
    Preset* presetByUrl(const QString& url) const;
    void columnsReady();
    void setMenuActive(bool active);
    void setDefaultColumnWidths();
    void setupColumns();
    void setStatusBarText(const QString& text);

signals:
    void signal_menuActive(bool active);
    void signal_statusBarText(const QString& text);
    void signal_filterCleared(int count);
    void signal_Filtered(int count, const QString& text);
    void signal_startFiltering(QChar character);
    void signal_selChanged(Preset* preset);
    void signal_dropFolder(const QStringList& stationIds, const QString& folder);

public slots:
    void slot_dropFolder(const QString& groupText, const QByteArray& stationIds);
    void slot_modelReset();
    void slot_playStation();
    void slot_stopStation();
    void slot_actionStreamType();
    void slot_contextMenuTriggered(QAction* action);
    void slot_showIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    void onHeaderDoubleClicked(int section) override;
    void onShowIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu) override;
    void onIndexActivated(const QModelIndex& index) override;

private:
    // The station changes the list follows.
    void connectStationEvents();
    // Sorting on in the model and the view: a grouped model populates.
    void sortNewModel();
    void buildStreamsMenu(const Preset* preset);
    void addMenuAction(QMenu* menu, int id);
    QString propertiesText() const;
    int viewColumnOf(int columnId) const;
    void chooseDefaultSort();
    void makeFilterKeys();

    bool m_actionsCreated = false;
    StationsModel* m_model = nullptr;
    QHash<int, QAction*> m_streamActions;
    QSize m_iconSize{16, 16};
    QList<Preset*> m_filteredStations;
    // The searched texts of the stored list's records, folded; made by the
    // first filter after the list or a record changed.
    struct FilterKey
    {
        Preset* preset;
        QString text;
        int bitrate;
    };
    QVector<FilterKey> m_filterKeys;
    QList<Preset*>* m_stations = nullptr;
    // A copy, held while the modal menu runs: a list rebuilt meanwhile
    // cannot leave it freed.
    QSharedPointer<Preset> m_menuStation;
    QList<QAction*> m_actions;
    QMenu* m_streamsMenu = nullptr;
    bool m_filtered = false;
    QFont m_rowFont;
    QAction* m_playAction;
    QAction* m_stopAction;
    QStringList m_droppedIds;
    QString m_droppedFolder;
    int m_forcedGroupColumn = -1;
    bool m_groupingAllowed = true;
    int m_groupColumn = 2;
    bool m_showDateLastPlayed;
    bool m_showPlayed = false;
    bool m_showFolder = false;
    bool m_markFavorites = true;
    bool m_editMode = false;
    bool m_expandOnReset = true;
};
