// TreeStations: the model, the columns, sorting, filtering, keys,
// selection and drag and drop.
#include "player/panes/treestations.h"

#include "player/panes/stationsmodel.h"
#include "player/panes/treestationsdelegate.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/preset.h"
#include "player/storage/stationevents.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/iconmenuitem.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

namespace {

const int kFlatIndentation = 2;
const int kGroupedIndentation = 12;
const int kViewFontNumber = 3;
const int kPlainStyleTheme = 1;
const int kDefaultColumnWidth = 60;
const int kMetaSection = 4;
// A configured group column from this value on is not used for grouping; adjustGroupColumn
// replaces it.
const int kFirstColumnOutsideGrouping = 3;

int defaultWidth(int columnId)
{
    switch (columnId) {
    case StationsModel::ColumnName:
    case StationsModel::ColumnGenre:
        return 200;
    case StationsModel::ColumnLocation:
        return 150;
    default:
        return kDefaultColumnWidth;
    }
}

// Qt's codes for these keys equal the Latin characters "A" to "Z" and "0" to "9", which lets
// keyPressEvent turn the key into a QChar.
bool isFilterKey(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

} // namespace

TreeStations::TreeStations(QWidget* parent, bool showDateLastPlayed)
    : QT_EXT::TreeViewBase(parent)
    , m_playAction(new QAction(this))
    , m_stopAction(new QAction(this))
    , m_showDateLastPlayed(showDateLastPlayed)
{
    setIndentation(kFlatIndentation);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIconSize(m_iconSize);
    setMouseTracking(true);
    // setItemDelegate does not take ownership; the delegate is deleted as a child of this view.
    setItemDelegate(new TreeStationsDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    applyStyleSheet(this);
    if (AppSettings::instance().GetStyleTheme() == kPlainStyleTheme)
        setAlternatingRowColors(false);
    connect(m_playAction, &QAction::triggered, this, &TreeStations::slot_playStation);
    connect(m_stopAction, &QAction::triggered, this, &TreeStations::slot_stopStation);
    // Events can arrive from here on, before initTree has made a model, so the handlers check for
    // a missing model or list.
    connectStationEvents();

    auto* item = new QT_EXT::IconMenuItem(iconMenu());
    const auto scaled = [this](const char* file) {
        return QImage(QStringLiteral(":/Saffrel/Resources/") + QLatin1String(file))
            .scaled(m_iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    item->image = scaled("play_large_over.png");
    item->altImage = scaled("stop_large_over.png");
    item->action = m_playAction;
    item->altAction = m_stopAction;
    addIconMenuItem(item);
}

TreeStations::~TreeStations() = default;

void TreeStations::addIconMenuItem(QT_EXT::IconMenuItem* item)
{
    TreeViewCore::addIconMenuItem(item, m_iconSize);
}

void TreeStations::initTree()
{
    // Connected signals mark a tree already set up, so a repeated call keeps its model and column
    // widths.
    if (signalsConnected())
        return;
    if (!m_actionsCreated)
        createActions();
    QFont viewFont = font();
    AppSettings::instance().GetFont(viewFont, kViewFontNumber);
    setFont(viewFont);
    // Taken after the configured font is applied and before createModel, which hands m_rowFont to
    // the model.
    m_rowFont = viewFont;
    m_rowFont.setBold(true);
    // A model without stations, made so that columns exist and can be given widths before the
    // first list arrives.
    createModel(nullptr);
    setupColumns();
    setDefaultColumnWidths();
    TreeViewBase::initTree();
}

// ---- model and columns ---------------------------------------------------------

void TreeStations::createModel(QList<Preset*>* stations)
{
    // The old model stays alive until the view has switched to the new one. setModel makes a fresh
    // selection model and leaves the old one to the caller, so both are deleted by hand
    // afterwards. Any selection is lost with them, and pointers to the former model must not be
    // kept across this call.
    StationsModel* old = m_model;
    m_model = new StationsModel(this);
    connect(m_model, &StationsModel::signal_Reset, this, &TreeStations::slot_modelReset);
    connect(m_model, &StationsModel::signal_dropFolder, this, &TreeStations::slot_dropFolder);
    setupColumns();
    // The new model ignores sort requests until sortNewModel releases it, so filling it and
    // attaching it to the view cost no sort. Callers that pass a real list must therefore call
    // sortNewModel next.
    m_model->setSortingDisabled(true);
    int column = AppSettings::instance().GetGroupColumnSearch();
    adjustGroupColumn(column);
    m_groupColumn = column;
    m_model->setStations(stations, m_rowFont, m_groupColumn, m_markFavorites);
    setGroupedIndentation();
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m_model);
    delete oldSelection;
    delete old;
}

void TreeStations::setupColumns()
{
    // Columns are added once per model: createModel has already done it when initTree calls this
    // again.
    if (!m_model || m_model->columnIdCount() > 0)
        return;
    for (int id : {StationsModel::ColumnName, StationsModel::ColumnGenre, StationsModel::ColumnLocation,
                   StationsModel::ColumnBitrate, StationsModel::ColumnStreamTypes, StationsModel::ColumnMeta})
        m_model->addColumn(id);
    // The optional columns come after the six fixed ones, so their positions depend on which are
    // switched on; viewColumnOf finds them by id.
    if (m_showDateLastPlayed)
        m_model->addColumn(StationsModel::ColumnLastPlayed);
    if (m_showPlayed)
        m_model->addColumn(StationsModel::ColumnPlayed);
    if (m_showFolder)
        m_model->addColumn(StationsModel::ColumnFolder);
    columnsReady();
}

// Empty here; runs once for each new model, when all its columns are in place.
void TreeStations::columnsReady()
{
}

void TreeStations::setDefaultColumnWidths()
{
    if (!m_model)
        return;
    // Widths go by column id and not by position: 200 for name and genre, 150 for location, 60 for
    // the rest.
    for (int column = 0; column < m_model->columnIdCount(); ++column)
        setColumnWidth(column, defaultWidth(m_model->columnId(column)));
}

void TreeStations::onHeaderDoubleClicked(int section)
{
    if (section == kMetaSection)
        header()->resizeSection(section, kDefaultColumnWidth);
}

// Reads the grouping from the model, so createModel calls it after handing over the stations and
// the group column.
void TreeStations::setGroupedIndentation()
{
    if (m_model && m_model->isGrouped())
        setIndentation(kGroupedIndentation);
}

// A column of 0 or more overrides the user's setting, and a negative one turns grouping off.
// Neither touches the present model; the next createModel applies it.
void TreeStations::setGroupColumn(int column)
{
    m_forcedGroupColumn = column;
    m_groupingAllowed = column >= 0;
}

// Replaces the configured column in place. With nothing forced and grouping allowed, a setting of
// 1 stays 1 and a setting of 5 becomes -1, no grouping. With column 2 forced, both become 2.
void TreeStations::adjustGroupColumn(int& column)
{
    if (column < kFirstColumnOutsideGrouping && m_groupingAllowed) {
        if (m_forcedGroupColumn >= 0)
            column = m_forcedGroupColumn;
        return;
    }
    column = m_forcedGroupColumn >= 0 ? m_forcedGroupColumn : -1;
}

int TreeStations::viewColumnOf(int columnId) const
{
    // The model is tested in the loop condition, so without one the result is -1, the same as for
    // a column not shown.
    for (int column = 0; m_model && column < m_model->columnIdCount(); ++column) {
        if (m_model->columnId(column) == columnId)
            return column;
    }
    return -1;
}

void TreeStations::chooseDefaultSort()
{
    // The first optional column present decides, last played before played before folder. Used
    // only while no sort column is set, so an existing choice carries over to a new model.
    if (m_showDateLastPlayed)
        setSort(viewColumnOf(StationsModel::ColumnLastPlayed), Qt::DescendingOrder);
    else if (m_showPlayed)
        setSort(viewColumnOf(StationsModel::ColumnPlayed), Qt::DescendingOrder);
    else if (m_showFolder)
        setSort(viewColumnOf(StationsModel::ColumnFolder), Qt::DescendingOrder);
    else
        setSort(viewColumnOf(StationsModel::ColumnLocation), Qt::AscendingOrder);
}

// The header's indicator moves while the model ignores sorts, then the
// model sorts once: a view sorting through a changed indicator sorts twice.
// The caller expands the groups, so the new rows are laid out once.
void TreeStations::sortNewModel()
{
    setSortingEnabled(true);
    if (sortColumn() < 0)
        chooseDefaultSort();
    const Qt::SortOrder order = Qt::SortOrder(sortOrder());
    header()->setSortIndicator(sortColumn(), order);
    m_model->setSortingDisabled(false);
    // A reset caused by this sort must not expand the groups, as each caller expands or collapses
    // them right afterwards.
    m_expandOnReset = false;
    m_model->sort(sortColumn(), order);
    m_expandOnReset = true;
}

void TreeStations::setStationList(QList<Preset*>* stations)
{
    // Keeps the caller's pointer, not a copy: the list and its records must live until another
    // list is set or clearList is called. removeStation also takes entries out of this very list.
    m_stations = stations;
    m_filteredStations.clear();
    // The keys point into the former list's records, so they go with it and are rebuilt by the
    // next filter.
    m_filterKeys.clear();
    createModel(stations);
    sortNewModel();
    applyExpandSetting();
}

void TreeStations::reloadSource()
{
    if (m_stations)
        setStationList(m_stations);
}

void TreeStations::reload(bool)
{
}

void TreeStations::clearList()
{
    // The view lets go of the model before it is deleted. The caller's station list is only
    // forgotten, not deleted.
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(nullptr);
    delete oldSelection;
    delete m_model;
    m_model = nullptr;
    m_stations = nullptr;
    m_filterKeys.clear();
}

void TreeStations::slot_modelReset()
{
    // Resets outside sortNewModel open the groups again, since a reset makes the view forget which
    // were expanded.
    if (m_expandOnReset && m_model && m_model->isGrouped())
        expandAll();
}

void TreeStations::applyExpandSetting()
{
    // Followed for a newly set list only; applying or clearing a filter expands the groups
    // whatever the setting.
    if (AppSettings::instance().GetStationListExpanded())
        expandAll();
    else
        collapseAll();
}

// ---- lookups ---------------------------------------------------------------------

Preset* TreeStations::currentPreset() const
{
    if (!m_model || !selectionModel())
        return nullptr;
    // A selected row counts one index per column. With six columns one row gives 6 and passes,
    // while two rows give 12, so a multiple selection yields null. With nothing selected the
    // current index still decides.
    if (selectionModel()->selectedIndexes().size() > m_model->columnIdCount())
        return nullptr;
    return presetAtIndex(currentIndex());
}

Preset* TreeStations::presetAtIndex(const QModelIndex& index) const
{
    return m_model ? m_model->presetFromIndex(index) : nullptr;
}

void TreeStations::collectStations(QList<Preset*>& stations) const
{
    // Appends to the caller's list without clearing it, in the order of the model's own list.
    // While a filter is on, that list holds only the matches.
    if (!m_model || !m_model->stations())
        return;
    const QList<Preset*>& all = *m_model->stations();
    for (int row = 0; row < all.size(); ++row) {
        // A flat list's rows follow the list.
        const QModelIndex index = m_model->isGrouped() ? m_model->indexOfPreset(all.at(row)) : m_model->index(row, 0);
        // Tests the row's own hidden flag, so stations inside a collapsed group are still
        // collected.
        if (!isRowHidden(index.row(), index.parent()))
            stations << all.at(row);
    }
}

Preset* TreeStations::presetById(const QString& stationId) const
{
    return m_model ? m_model->presetById(stationId) : nullptr;
}

Preset* TreeStations::presetByUrl(const QString& url) const
{
    return m_model ? m_model->presetByUrl(url) : nullptr;
}

// ---- changes of stations -----------------------------------------------------------

// The record is the caller's: only its entry goes.
void TreeStations::removeStation(const QString& stationId)
{
    if (!m_stations || !presetById(stationId))
        return;
    for (int i = 0; i < m_stations->size(); ++i) {
        // Removes the first entry with this id and stops, so the shifted indexes after removeAt do
        // not matter.
        if (m_stations->at(i)->stationId() == stationId) {
            m_stations->removeAt(i);
            break;
        }
    }
    // Rebuilding the model also drops the filter keys, one of which still points at the removed
    // record.
    setStationList(m_stations);
}

// The model follows the marks of its rows itself.
void TreeStations::connectStationEvents()
{
    const StationEvents* events = &StationEvents::instance();
    connect(events, &StationEvents::stationChanged, this, &TreeStations::refreshStation);
    connect(events, &StationEvents::stationRemoved, this, &TreeStations::removeStation);
}

void TreeStations::refreshStation(const QString& stationId)
{
    // The folded texts may hold old field values, so the next filter reads the records anew. An
    // empty id stands for the whole list and rebuilds the model; otherwise the model refreshes
    // just that station.
    m_filterKeys.clear();
    if (stationId.isEmpty())
        reloadSource();
    else if (m_model)
        m_model->refreshStation(stationId);
}

void TreeStations::selectStation(const QString& stationId, bool showMenu)
{
    if (!m_model)
        return;
    const QModelIndex index = m_model->indexOfStation(stationId);
    if (!index.isValid())
        return;
    scrollTo(index);
    clearSelection();
    setCurrentIndex(index);
    // Counted under the row's parent, because in a grouped list the station sits below a group
    // row. Selecting exactly this one row, from column 0 to the last, keeps currentPreset within
    // its one-row limit.
    const int last = m_model->columnCount(index.parent()) - 1;
    selectionModel()->select(QItemSelection(index.sibling(index.row(), 0), index.sibling(index.row(), last)),
                             QItemSelectionModel::Select);
    if (showMenu)
        showContextMenu(QCursor::pos());
}

void TreeStations::setStationState(const QString& stationId, int state)
{
    if (m_model)
        m_model->setListenState(stationId, state);
}

// ---- filtering ---------------------------------------------------------------------

// One text per record, folded once: typing filters the whole list on
// every key, and reading each record's fields anew costs more than the
// search.
void TreeStations::makeFilterKeys()
{
    m_filterKeys.clear();
    if (!m_stations)
        return;
    m_filterKeys.reserve(m_stations->size());
    // Keeps a match from running across two fields: "Jazz" and "Rock" become "jazz\nrock", in
    // which "zzro" is not found.
    const QChar separator(QLatin1Char('\n'));
    for (Preset* preset : qAsConst(*m_stations)) {
        // A record may have no current stream; it then gets an empty type and bitrate 0, which no
        // number typed can match.
        const Preset::StreamPtr stream = preset->currentStream();
        const QString fields[] = {preset->stationName(), preset->genre(),   preset->tags(),
                                  preset->country(),     preset->comment(), preset->countryState(),
                                  stream ? stream->streamType() : QString()};
        QString text;
        text.reserve(128);
        for (const QString& field : fields)
            text.append(field).append(separator);
        m_filterKeys.append({preset, std::move(text).toCaseFolded(), stream ? stream->bitrateValue() : 0});
    }
}

void TreeStations::applyFilter(const QString& text)
{
    // Text that is not wholly a number gives 0, which switches the bitrate test off. "128" finds
    // streams of exactly 128 as well as texts containing it, while "12" does not find 128 by
    // bitrate.
    const int number = text.toInt();
    const QString folded = text.toCaseFolded();
    m_filteredStations.clear();
    if (m_filterKeys.isEmpty())
        makeFilterKeys();
    // Searches the full source list each time and not the last result, so shortening the text
    // brings stations back. An empty text is contained in every key and keeps them all.
    for (const FilterKey& key : qAsConst(m_filterKeys)) {
        if (key.text.contains(folded) || (number >= 1 && key.bitrate == number))
            m_filteredStations << key.preset;
    }
    // The model is given the address of this member, so the matches must outlive the call and
    // cannot be a local list.
    createModel(&m_filteredStations);
    sortNewModel();
    emit signal_Filtered(m_model->stationCount(), text);
    expandAll();
    m_filtered = true;
}

void TreeStations::clearFilter()
{
    m_filtered = false;
    m_filteredStations.clear();
    // Back to the source list, which may be null after clearList; the model is then simply empty.
    createModel(m_stations);
    sortNewModel();
    expandAll();
    const int count = m_model->stationCount();
    emit signal_filterCleared(count);
    // Listeners of signal_Filtered learn of the cleared filter by the empty text, after
    // signal_filterCleared has gone out.
    emit signal_Filtered(count, QString());
}

void TreeStations::resetFilter()
{
    // Without an active filter nothing is rebuilt, so a stray Escape or Backspace leaves selection
    // and collapsed groups alone.
    if (m_model && m_filtered)
        clearFilter();
}

// ---- keys, selection, activation ------------------------------------------------------

void TreeStations::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Tested before the letters, so Ctrl+A still selects all rows and does not start a filter with
    // "A".
    if (event->modifiers() & Qt::ControlModifier || (key >= Qt::Key_F1 && key <= Qt::Key_F12)) {
        QTreeView::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape) {
        if (key == Qt::Key_Escape)
            qCDebug(lcPanes) << "TreeStations::keyPressEvent Escape";
        resetFilter();
        // Accepted even if no filter was active, so the key does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    if (isFilterKey(key)) {
        // The character is a capital whether or not Shift was held, which does no harm because
        // applyFilter folds case. Returning here also keeps the key from the view's own type-ahead
        // search.
        emit signal_startFiltering(QChar(key));
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TreeStations::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Sent after the base class has handled the change; carries null when more than one row is
    // selected.
    emit signal_selChanged(currentPreset());
}

void TreeStations::onIndexActivated(const QModelIndex& index)
{
    if (Preset* preset = presetAtIndex(index))
        playPreset(preset);
}

// ---- drag and drop ---------------------------------------------------------------------

void TreeStations::dragEnterEvent(QDragEnterEvent* event)
{
    // The base handler runs first and the format test then has the last word, so only drags
    // carrying station ids are accepted.
    QTreeView::dragEnterEvent(event);
    if (event->mimeData()->hasFormat(StationsModel::stationIdFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TreeStations::dragMoveEvent(QDragMoveEvent* event)
{
    // Repeated for each move, since the base handler may change the acceptance according to the
    // row under the cursor.
    QTreeView::dragMoveEvent(event);
    if (event->mimeData()->hasFormat(StationsModel::stationIdFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TreeStations::slot_dropFolder(const QString& groupText, const QByteArray& stationIds)
{
    // Both values are stored before the signal, so they can still be read after it. No station is
    // moved here; that is left to the receivers.
    m_droppedIds = StationsModel::decodeStationIds(stationIds);
    m_droppedFolder = groupText;
    emit signal_dropFolder(m_droppedIds, m_droppedFolder);
}

// ---- requests ---------------------------------------------------------------------------

void TreeStations::setMenuActive(bool active)
{
    // Passed on as a signal only; the view keeps no menu state of its own here.
    emit signal_menuActive(active);
}

void TreeStations::setStatusBarText(const QString& text)
{
    emit signal_statusBarText(text);
}
