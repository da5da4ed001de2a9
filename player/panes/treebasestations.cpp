// Construction, columns, drag and the list-wide operations.

#include "player/panes/treebasestations.h"

#include "player/music/appwindow.h"
#include "player/panes/stationtreewidgetitem.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/treestationitem.h"
#include "qtextlib/messageboxes.h"

#include <QDataStream>
#include <QHash>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>

namespace {

const QString kStationIdMime = QStringLiteral("text/station_id");
const int kMetadataColumn = 4;
const int kMetadataWidth = 18;

} // namespace

TreeBaseStations::TreeBaseStations(QWidget* parent)
    : TreeBase(parent)
{
    setIconSize(m_iconSize);
    setResetEntry(true);
    m_loadingText = tr("Loading ") + tr("stations") + QStringLiteral("...");
    setGroupByStreamType(AppSettings::instance().GetGroupByStreamType());
    m_stationsNoun = tr("stations");
    m_stationNoun = tr("station");
    connectSignals();
    connectStationEvents();
    setDragEnabled(true);
    m_linkBrush = QBrush(QColor(QStringLiteral("Blue")));
    createActions();
}

// The client goes after the members its signals would touch.
TreeBaseStations::~TreeBaseStations()
{
    m_directory.disconnect(this);
    // QTreeWidget deletes the rows it holds, but a paging row taken out of the tree has no owner
    // left, so it has to go here.
    dropPagingRow();
}

void TreeBaseStations::connectSignals()
{
    connect(&m_directory, &BASS::BaseRadioAPI::signal_stationFound, this, &TreeBaseStations::slot_stationFound);
    connect(&m_directory, &BASS::BaseRadioAPI::signal_requestStarted, this, &TreeBaseStations::slot_bnAPIStarted);
    connect(&m_directory, &BASS::BaseRadioAPI::signal_requestFinished, this,
            &TreeBaseStations::slot_bnAPIFinished);
    connect(header(), &QHeaderView::sectionDoubleClicked, this, &TreeBaseStations::slot_headerDoubleClicked);
    connect(header(), &QHeaderView::sectionResized, this, &TreeBaseStations::slot_headerSectionChanged);
    // setSorting() is virtual and resolved when the signal fires, so a derived list's own sort
    // runs when the sort indicator changes.
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this] { setSorting(); });
}

// A paging row out of the tree belongs to no one else.
void TreeBaseStations::dropPagingRow()
{
    QTreeWidgetItem* row = pagingRow();
    // A top-level row still in the tree has a treeWidget() and a child row has a parent(); in both
    // cases the tree deletes it. The row is removed here when both are null.
    if (row && !row->treeWidget() && !row->parent())
        removeRow(row);
    setPagingRow(nullptr);
}

// The paging row goes first, while its pointer can still be examined; once the base has cleared
// the rows it could point at a deleted one. The maps and node counts hold bare row pointers, so
// they are emptied together with the rows. A count left behind could be taken for that of a new
// node allocated at the same place in memory.
void TreeBaseStations::clearList()
{
    dropPagingRow();
    TreeBase::clearList();
    m_shownCount = 0;
    m_pending.clear();
    m_idIndex.clear();
    m_typeNodes.clear();
    m_categoryNodes.clear();
    m_nodeCounts.clear();
}

void TreeBaseStations::reload()
{
    clearList();
}

// The Metadata column is narrower than the base's smallest section.
void TreeBaseStations::initList()
{
    TreeBase::initList();
    header()->setMinimumSectionSize(kMetadataWidth);
    header()->resizeSection(kMetadataColumn, kMetadataWidth);
}

void TreeBaseStations::setupColumns()
{
    setHeaderLabels({tr("Name"), tr("Bitrate"), tr("Type"), tr("Location"), tr("Metadata"), tr("Genre"),
                     tr("Date Last Played"), tr("Date Added")});
    hideDefaultColumns();
    header()->resizeSection(kMetadataColumn, kMetadataWidth);
    header()->resizeSection(0, 200);
    header()->resizeSection(1, 60);
    header()->resizeSection(2, 60);
}

// The indexes follow the label order in setupColumns(): 6 is Date Last Played and 7 is Date Added.
// Reordering the labels means changing these and kMetadataColumn as well.
void TreeBaseStations::hideDefaultColumns()
{
    header()->setSectionHidden(7, true);
    header()->setSectionHidden(6, true);
}

bool TreeBaseStations::isColumnInMenu(int)
{
    return true;
}

void TreeBaseStations::resetColumns()
{
    AppSettings::instance().removeTreeHeaderState(this);
    QT_EXT::showInformation(tr("A restart is required for this option"));
    // Saving on close is turned off so that the present layout is not written back over the state
    // just removed.
    setSaveOnClose(false);
}

bool TreeBaseStations::toggleExpandLastColumn()
{
    const bool expanded = AppSettings::instance().ToggleTreeExpandLastColumn(this);
    header()->setStretchLastSection(expanded);
    return expanded;
}

// Records match by station id, so two rows for one station count as the same. A null pointer or a
// record of another class fails the cast and gives false; two station records with empty ids
// compare equal.
bool TreeBaseStations::isSameRecord(const TreeItem* a, const TreeItem* b) const
{
    const auto* first = dynamic_cast<const TreeStationItem*>(a);
    const auto* second = dynamic_cast<const TreeStationItem*>(b);
    return first && second && first->stationId() == second->stationId();
}

TreeStationItem* TreeBaseStations::stationItem(const QTreeWidgetItem* row) const
{
    return dynamic_cast<TreeStationItem*>(itemRecordAt(row, 0));
}

TreeStationItem* TreeBaseStations::stationItemById(const QString& stationId) const
{
    return stationItem(m_idIndex.value(stationId));
}

TreeStationItem* TreeBaseStations::currentStationItem() const
{
    TreeStationItem* record = stationItem(currentItem());
    return record && record->type() == TreeStationItem::StationRow ? record : nullptr;
}

void TreeBaseStations::setGroupByStreamType(bool on)
{
    m_groupByStreamType = on;
    setIndentation(on ? 10 : 5);
}

int TreeBaseStations::countStations(QTreeWidgetItem* node) const
{
    if (!node)
        return 0;
    // A kept count wins over a walk, so it must be up to date whenever it is present. Without one
    // the subtree is walked: a country node over two type nodes with 3 and 2 stations adds nothing
    // for the type nodes themselves and returns 3 + 2 = 5.
    const auto counted = m_nodeCounts.constFind(node);
    if (counted != m_nodeCounts.constEnd())
        return *counted;
    int count = 0;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        const TreeStationItem* record = stationItem(child);
        if (!record)
            continue;
        if (record->type() == TreeStationItem::StationRow)
            ++count;
        count += countStations(child);
    }
    return count;
}

void TreeBaseStations::showStatus(const QString& text)
{
    if (AppWindow* window = AppWindow::instance())
        window->showStatusMessage(text, 5000);
}

void TreeBaseStations::syncStation(const TreeStationItem* other)
{
    if (!other || !m_idIndex.contains(other->stationId()) || other->listenState() == 1)
        return;
    QTreeWidgetItem* row = m_idIndex.value(other->stationId());
    TreeStationItem* record = stationItem(row);
    if (!record)
        return;
    // The favourite mark is all that is taken from the other record; the icon is redrawn with this
    // row's own listen state.
    record->setFavorite(other->isFavorite());
    sourceIcon(row, record->listenState());
}

void TreeBaseStations::setStreamTypeIcon(QTreeWidgetItem* row, int column)
{
    const TreeStationItem* record = stationItem(row);
    if (record)
        setTypeIcon(row, column, record->streamType());
}

void TreeBaseStations::setTypeIcon(QTreeWidgetItem* row, int column, int code)
{
    QString path;
    switch (code) {
    case 1:
    case 7:
        path = QStringLiteral(":/Saffrel/Resources/mp3_stream.png");
        break;
    case 2:
        path = QStringLiteral(":/Saffrel/Resources/wmp.ico");
        break;
    case 3:
        path = QStringLiteral(":/Saffrel/Resources/aacplus.ico");
        break;
    case 4:
        path = QStringLiteral(":/Saffrel/Resources/Ogg.ico");
        break;
    default:
        break;
    }
    row->setIcon(column, path.isEmpty() ? QIcon() : resourceIcon(path));
}

QIcon TreeBaseStations::resourceIcon(const QString& path)
{
    static QHash<QString, QIcon> icons;
    // operator[] adds a null icon for a new path and the reference fills that same slot, so a
    // later call for the path finds it ready.
    QIcon& icon = icons[path];
    if (icon.isNull())
        icon = QIcon(path);
    return icon;
}

void TreeBaseStations::slot_refreshAction()
{
    const TreeStationItem* record = stationItem(contextItem());
    if (record)
        emit signal_selectionChanged(contextItem(), record->type(), true);
}

void TreeBaseStations::slot_headerDoubleClicked(int section)
{
    if (section == kMetadataColumn)
        header()->resizeSection(kMetadataColumn, kMetadataWidth);
}

void TreeBaseStations::slot_headerSectionChanged(int, int, int)
{
}

void TreeBaseStations::setMenuActive(bool active)
{
    emit signal_menuActive(active);
}

// ---- drag ------------------------------------------------------------------

QStringList TreeBaseStations::mimeTypes() const
{
    return {kStationIdMime};
}

// QDataStream writes a 32-bit byte length and then UTF-16, both big-endian: the id "12" becomes 00
// 00 00 04 00 31 00 32. A drop target has to read it through QDataStream, not as plain text.
QByteArray TreeBaseStations::stationIdBytes(const QString& stationId)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << stationId;
    return bytes;
}

QMimeData* TreeBaseStations::mimeData(const QList<QTreeWidgetItem*> items) const
{
    // Of a multiple selection the first row alone is dragged. A null result for a group row keeps
    // the view from starting a drag; otherwise the caller owns the returned data.
    const TreeStationItem* record = items.isEmpty() ? nullptr : stationItem(items.first());
    if (!record || record->type() != TreeStationItem::StationRow)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(kStationIdMime, stationIdBytes(record->stationId()));
    return data;
}

// Move is left out because a view removes the dragged rows after a completed move; with copy or
// link the station stays listed.
Qt::DropActions TreeBaseStations::supportedDropActions() const
{
    return Qt::CopyAction | Qt::LinkAction;
}

bool TreeBaseStations::dropMimeData(QTreeWidgetItem*, int, const QMimeData*, Qt::DropAction)
{
    return true;
}

void TreeBaseStations::dragEnterEvent(QDragEnterEvent*)
{
}

void TreeBaseStations::dragMoveEvent(QDragMoveEvent*)
{
}
