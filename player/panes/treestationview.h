#pragma once

#include "player/panes/webbrowserpage.h"
#include "qtextlib/qhttpext.h"
#include "player/storage/preset.h"
#include "player/storage/stationlistcolors.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QQueue>
#include <QSharedPointer>
#include <QString>

#include <memory>
#include <vector>

class AppWindow;
class BrontalRadioAPI;
class BusyCursor;
class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QEvent;
class QMenu;
class QUrl;
namespace BASS {
class Station;
}

// The HTML form of a station list: the stations as rows of a page, one
// page at a time, with a header that sorts and filters and a paging bar.
// Shown rows follow play state, logos, streams, favourite and schedule
// marks through small script calls instead of a new page. Who holds the
// records it shows: the station lists' one rule (treebase.h). GUI thread
// only.
//
// Its sort and filter ids are SortId and FilterId (stationlistids.h); the
// functions that take them as numbers take what pages and settings hold.
class TreeStationView : public WebBrowserPage
{
    Q_OBJECT
public:
    using PresetPtr = Preset::PresetPtr;
    using PresetList = QList<PresetPtr>;

    // One filter value, or one nested filter menu.
    struct FilterRecord
    {
        QAction* action = nullptr;
        QString value;
        QString label;
        QMenu* subMenu = nullptr;
        int filterId = 0;
        int count = 0;
    };
    using FilterRecordPtr = QSharedPointer<FilterRecord>;
    using FilterRecordRef = QWeakPointer<FilterRecord>;
    using FilterRecords = QList<FilterRecord>;
    static const int kFilterIds = 10;
    // Longer comments are cut in the rows.
    static const int kCommentLength = 120;

    explicit TreeStationView(QWidget* parent = nullptr);

    // ---- extension points ----------------------------------------------------
    // The only virtual operations of its own. TreeFavoritesView replaces
    // reloadLogoSetting, sortStations, extraHeaderCells, extraColumnsHtml,
    // logoUrl, updatePlayCount, reloadSource, onRequestFinished,
    // addDirectoryStation and addFoundPreset; TreeNewStationsView
    // sortStations, pageRangeTitle, extraHeaderCells and extraColumnsHtml;
    // TreeFeaturedView reloadSource; a pane that fetches its list
    // refreshList (the wrapper tests' ReloadCountingView).
    virtual bool reloadLogoSetting();
    virtual void sortStations();
    virtual QString pageRangeTitle(const PresetPtr& first, const PresetPtr& last);
    virtual void extraHeaderCells(QString& html);
    virtual void extraColumnsHtml(const Preset& station, QString* columns, int* colSpan);
    virtual void logoUrl(Preset& station, QString* url);
    virtual void updatePlayCount(const Preset& station);
    // The pane fills the view again from its own source.
    virtual void reloadSource(bool force);
    // Loads the pane's list; the panes that fetch one override it.
    virtual void refreshList(bool force);
    virtual void onRequestFinished(int requestId, bool failed);
    virtual void addDirectoryStation(const BASS::Station* station);
    virtual void addFoundPreset(const PresetPtr& station);

    // ---- station data, sorting and filters (treestationview.cpp) ----
    void loadStations();
    bool isFilterTypeActive(int filterId) const;
    void clearFilterValues(bool all);
    // Offers the values of a filter id in the menu, with the shared entry
    // that clears all filters while one is active.
    void fillFilterMenu(int filterId, QMenu* menu);
    int stationCount() const;
    bool isFilterActive() const override;
    void clearAllFilters() override;
    void updateSortMenu();
    bool matchesFilters(const FilterRecords& records, const Preset& station) const;
    bool filterStations(FilterRecords records);
    bool applyFilter(const QString& value, int filterId);
    void clearFilters(bool reload);
    QMenu* filterMenu(int filterId) const { return filterMenus().value(filterId); }
    void addNameFilter();
    void addTrackInfoFilter(bool hasTrackInfo);
    void addBitrateFilter(int level);
    // The record a value action carries; null for other actions and for a
    // record gone with its map.
    static FilterRecord* filterRecordOf(const QAction* action);
    static void setFilterRecord(QAction* action, const FilterRecordPtr& record);
    // Its filter id, 0 without a record.
    static int filterTypeOf(const QAction* action);
    void setLastFilterType(int filterId) { m_lastFilterType = filterId; }
    bool containsStation(const QString& stationId) const { return m_idMap.contains(stationId); }
    // The station whose id is the argument of the command link.
    PresetPtr stationForUrl(const QString& url) const;
    void appendStation(const PresetPtr& station);
    void updateStation(const Preset& station, bool show);
    void removeStation(const QString& stationId, bool reload);
    void clearStations();
    void reload();
    void showStations(bool sort);
    bool areStationsShown() const { return m_stationsShown; }
    void setStationsShown(bool shown) { m_stationsShown = shown; }
    void setTableLayout(bool on) { m_tableLayout = on; }
    bool isTableLayout() const { return m_tableLayout; }
    void setStationsEditable(bool on) { m_stationsEditable = on; }
    void setShowFavoriteMark(bool on) { m_showFavoriteMark = on; }
    void setNoSort(bool on) { m_noSort = on; }
    int sortColumn() const { return m_sortColumn; }
    int sortOrder() const { return m_sortOrder; }
    int lastFilterType() const { return m_lastFilterType; }
    const PresetList& allStations() const { return m_allStations; }
    const PresetList& currentList() const { return *m_currentList; }
    const QMap<QString, PresetPtr>& idMap() const { return m_idMap; }
    QMap<QString, FilterRecordPtr>& filterValues(int filterId) { return m_filterValues[filterId]; }
    const StationListColors& colors() const { return m_colors; }

    // ---- station rows (treestationview_rows.cpp) ----
    // rowIndex counts the shown list from 1.
    void stationRowHtml(QString& page, Preset& station, int rowIndex);
    QString genreTagsHtml(const Preset& station);
    void bitrateHtml(QString& target, const Preset& station);
    void streamTypesHtml(QString& target, const Preset& station);
    QString scheduledImageHtml(const QString& stationId);
    void adjustRowHtml(const Preset& station, QString& row);
    void otherStreamsHtml(QString& target, const Preset* station);

    // ---- live page updates and station actions (treestationview_live.cpp) ----
    void setListenState(const QString& stationId, int state);
    void updateStationLogo(const QString& stationId, bool reload);
    void updateStreams(const Preset& station);
    void updateOtherStreams(const Preset& station);
    void updateStationFields(const Preset& station);
    void updateComment(const Preset& station, QString text);
    // Markup the caller made safe; outside values escaped.
    void setCommentHtml(const QString& stationId, const QString& html);
    void scrollToStation(const QString& stationId);
    void setFavorite(const QString& stationId, bool favorite);
    void setScheduled(const QString& stationId, bool scheduled);
    void setRecording(const QString& stationId, bool recording);
    void setColors(const StationListColors& colors, bool reload);
    void createStationActions();
    // By the command's text, as a link spells it; the actions carry it.
    QAction* stationAction(const QString& command) const;
    const QList<QAction*>& stationActions() const { return m_stationActions; }

    // ---- page rendering (treestationview_render.cpp) ----
    void showPage(int page, bool force) override;
    QString pageTitle(int page) override;
    void clearFilterHtml(QString& html);
    void headerCellHtml(QString& html, const QString& title, SortId sortId, FilterId filterId);
    void headerRowHtml(QString& html);
    void pageTemplate(QString& html);
    void pageEndHtml(QString& html);
    void cacheRowHtml(QString& html, const QString& linkTemplate, QString closing);
    void appendPageFooter(QString& html);
    void appendPageTrailer(QString& html);
    void reloadPage();

    // ---- directory feeding, station refresh, batch updates (treestationview_feed.cpp) ----
    // The busy cursors of the running requests end; their replies may still
    // come in.
    void cancelRequests();
    // The stored query again, else the pane's own source.
    void refreshContents();
    void onRequestStarted(int requestId);
    // Appends to the shown list; with checkFavorites the favourite mark and
    // the current stream follow the user's own record.
    void appendStation(const PresetPtr& station, bool checkFavorites);
    // Nothing while the client is busy.
    void runQuery(BrontalRadioAPI* client, const QString& query, bool refresh);
    void addPresets(const PresetList& presets);
    void addStationRecord(const BASS::Station* station);
    void refreshStation(const QString& stationId);
    Preset* stationById(const QString& stationId) const { return m_idMap.value(stationId).data(); }
    PresetList& stations() { return m_allStations; }
    BrontalRadioAPI* directoryClient() const { return m_directoryClient; }
    int runningQueryId() const { return m_runningQueryId; }
    // The batch updates of the page menu: RadioTime ids of every shown
    // station, or the "On Now" titles of those with an id.
    void startIdUpdate();
    void startOnNowUpdate();
    bool isBatchQueued() const { return !m_batchQueue.isEmpty(); }

    // ---- link commands, station and streams menus (treestationview_commands.cpp) ----
    void linkClicked(const QUrl& url, bool* accept);
    void stationContextMenu(const PresetPtr& station);
    bool openGenre(const QString& genre);
    bool openTag(const QString& tag);
    bool openCountry(const QString& country);
    // With a stream type other than 0 only the streams of that type.
    void fillStreamsMenu(QMenu* menu, const PresetPtr& station, int streamType);
    // The station a command link of this view names; null for other links.
    PresetPtr presetForLink(const QString& url) const;

    // ---- sort and filter menus, page menu, tool tips (treestationview_menus.cpp) ----
    QMenu* sortMenu();
    void showSortMenu(const QString& sortId) override;
    void sortActionTriggered(QAction* action) override;
    void showFilterMenu(const QString& filterId) override;
    void prepareFilterAction(QAction* action) override;
    void filterActionTriggered(QAction* action) override;
    void buildFilterMenus();
    // The action when this call made it, null when the value was known.
    QAction* addFilterValue(QMenu* menu, int filterId, const QString& label, const QString& value);

signals:
    void signal_RemoveAll();
    void signal_filterCleared(bool reload);
    void signal_streamUpdated(const Preset& station);
    void signal_downloadStarted(int requestId, QWidget* view);
    void signal_downloadFinished(int requestId, QWidget* view);

public slots:
    void slot_browserReload();
    void slot_loadFirstPageSort();
    void slot_loadFirstPageNoSort();
    void slot_bnAPIStarted(int requestId);
    void slot_bnAPIProgress(qint64 done, qint64 total, int percent);
    void slot_bnAPIFinished(int requestId, bool error);
    void slot_stationFound(const BASS::Station* station);
    void slot_presetFound(Preset::PresetPtr& station);
    void slot_bnAPI_httpReady(const QT_EXT::QHttpExt::httpInfo* reply);
    void slot_contextMenu(QAction* action);
    void slot_StreamsMenu(QAction* action);
    void slot_showToolTip();

protected:
    // Runs a page script function with the arguments as string literals.
    void runScript(const char* function, const QStringList& arguments);
    // A sort kept elsewhere than under the view's name (order 1 ascending,
    // 2 descending); 0 leaves a value.
    void setSortInfo(SortId sortId, int order);
    void setShowStationLogos(bool on) { m_showStationLogos = on; }

    void changeEvent(QEvent* event) override;
    void onLoadFinished(bool ok) override;
    void handleNavigation(const QUrl& url, bool& accept) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void showStatusMessage(const QString& text) override;

private:
    void addSortAction(const QString& text, SortId sortId);
    void addFilterMenu(const QString& title, FilterId filterId);
    FilterRecord& fixedFilterValue(FilterId filterId, const QString& value, const QString& label, bool checkable);
    struct PreparedFilter;
    std::vector<PreparedFilter> prepareFilters(const FilterRecords& records) const;
    static bool matchesPrepared(const PreparedFilter& filter, const Preset& station);
    void readSortInfo();
    QString countryHtml(const Preset& station) const;
    void fillRowLogo(QString& row, Preset& station, const QString& url);
    void fillRowComment(QString& row, const Preset& station);
    void fillRowIds(QString& row, const QString& id);
    QString favoriteImageHtml() const;
    QString recordingImageHtml() const;
    static QString pictureAddress(const QString& logo);
    // The station changes the view follows.
    void connectStationEvents();
    void followStationChange(const QString& stationId);
    void followStreams(const Preset& station);
    // Feeding and batches.
    void connectDirectoryClient();
    bool knowsRequest(int requestId) const;
    void startNextBatchStation();
    void handleTuneInPage(const PresetPtr& station, const QString& page);
    void handleOnNowReply(const PresetPtr& station, const QString& json);
    void startBatch(bool onNow);
    // Commands.
    bool runListCommand(LinkCommand command, const QString& argument);
    void runStationCommand(LinkCommand command, const PresetPtr& station);
    void runWindowCommand(AppWindow& window, LinkCommand command, const PresetPtr& station);
    void showSearchMenu(const QString& argument, FilterId filterId);
    void showPageMenu(Qt::KeyboardModifiers modifiers);
    void applySort(SortId sortId);
    void importShownStations();
    void addStreamsSubMenu(QMenu& menu, const PresetPtr& station);
    void addStationMenuAction(QMenu& menu, LinkCommand command);
    void collectFilterValues(const Preset& station);
    void countFilterValue(FilterId filterId, const QString& value, const QString& label);
    bool runFilterDialog(QMenu* subMenu);
    QString hoveredLink() const;

    PresetList m_allStations;
    PresetList m_filteredStations;
    PresetList* m_currentList;
    QMap<QString, PresetPtr> m_idMap;
    QMap<QString, FilterRecordPtr> m_filterValues[kFilterIds];
    bool m_showBrowserOnlyStations;
    bool m_showStationLogos;

    QString m_addToFavoritesText;
    QString m_removeFromFavoritesText;
    QString m_playText;
    QString m_clickToSortText;
    QString m_menuText;
    QString m_clickToFilterText;
    QString m_clearFiltersText;
    QString m_websiteText;
    QString m_setDefaultStreamText;
    QString m_changeDefaultStreamTip;
    QString m_scheduleTip;
    QString m_tickImageUrl;
    QString m_radioStationImageUrl;
    QString m_playImageUrl;
    QString m_playOverImageUrl;
    QString m_stopImageUrl;
    QString m_menuImageUrl;
    QString m_favoriteImageUrl;
    QString m_scheduledImageUrl;
    QString m_recordingImageUrl;

protected:
    QString m_logoWidth = QStringLiteral("48");
    QString m_logoHeight = QStringLiteral("42");
    QString m_logoTitle;

private:
    QList<QAction*> m_stationActions;
    QList<QAction*> m_checkedFilterActions;
    QString m_logoColumnWidth;
    bool m_stationsEditable = false;
    bool m_showComments = true;
    bool m_showFavoriteMark = true;
    bool m_noSort = false;
    bool m_tableLayout = true;
    bool m_cacheRow = false;
    int m_lastFilterType = -1;
    int m_sortOrder = 1;
    int m_sortColumn = 2;
    StationListColors m_colors;
    bool m_stationsShown = false;
    bool m_filterValuesCollected = false;

    // Feeding and batches.
    BrontalRadioAPI* m_directoryClient;
    QHash<int, std::shared_ptr<BusyCursor>> m_busyCursors;
    QString m_storedQuery;
    int m_runningQueryId = 0;
    QQueue<PresetPtr> m_batchQueue;
    QHash<int, PresetPtr> m_batchRequests;
    bool m_batchOnNow = false;

    // Menus and tool tips.
    struct StreamMenuRecord
    {
        QAction* action;
        PresetPtr station;
        Preset::StreamPtr stream;
    };
    std::vector<std::unique_ptr<StreamMenuRecord>> m_streamRecords;
    PresetPtr m_menuStation;
    QPointer<QMenu> m_streamsMenu;
    QPointer<QMenu> m_sortMenu;
    QString m_toolTipLink;
};

Q_DECLARE_METATYPE(TreeStationView::FilterRecordRef)
