/*
 * Orders the rows of a tree list by typed values of their records, such as numbers and dates,
 * where the cell text would sort wrongly. A comparison takes the key a row holds if it was read
 * for the tree's current sort column, and reads a fresh one otherwise. Holding keys before a sort
 * therefore saves repeated reads without being required for the order. A held key does not follow
 * later changes of its record, so it must be dropped or held anew once the sort is done.
 */
#include "player/panes/stationtreewidgetitem.h"

#include "player/storage/logcategories.h"
#include "player/storage/treestationitem.h"

namespace {

// Bit rates of 1000 and more are in bit/s.
int kilobits(int bitrate)
{
    // Brings both units to one scale: 128000 and 128 both give 128 and sort as equal.
    return bitrate >= 1000 ? bitrate / 1000 : bitrate;
}

// Columns the records order; the others compare their cell texts.
bool isRecordColumn(int column)
{
    // Must agree with the cases of keyOf and keyLess: a column let through here without a case
    // there would compare empty dates.
    return column == 0 || column == 1 || (column >= 3 && column <= 7);
}

} // namespace

StationTreeWidgetItem::StationTreeWidgetItem(QTreeWidget* tree, const QSharedPointer<TreeStationItem>& record)
    : QTreeWidgetItem(tree, QTreeWidgetItem::Type)
    , m_record(record)
{
}

StationTreeWidgetItem::~StationTreeWidgetItem()
{
    qCDebug(lcPanes) << "~StationTreeWidgetItem()";
}

StationTreeWidgetItem::SortKey StationTreeWidgetItem::keyOf(int column) const
{
    SortKey key;
    key.column = column;
    const TreeStationItem* r = m_record.data();
    switch (column) {
    case 0:
        key.text = r->name();
        break;
    case 1:
        key.number = kilobits(r->bitrateValue());
        break;
    case 3:
        key.text = r->country();
        break;
    case 4:
        key.number = r->hasMetadata() ? 1 : 0;
        break;
    case 5:
        key.text = r->genre();
        break;
    case 6:
        key.when = r->lastPlayed();
        break;
    case 7:
        key.when = r->dateAdded();
        break;
    default:
        break;
    }
    return key;
}

// Both keys must be of the same column, as only a's is looked at; the default case serves the two
// date columns.
bool StationTreeWidgetItem::keyLess(const SortKey& a, const SortKey& b)
{
    switch (a.column) {
    case 0:
    case 3:
    case 5:
        return QString::localeAwareCompare(a.text, b.text) < 0;
    case 1:
    case 4:
        return a.number < b.number;
    default:
        return a.when < b.when;
    }
}

void StationTreeWidgetItem::holdSortKey(int column)
{
    if (m_record && isRecordColumn(column))
        m_key = keyOf(column);
}

bool StationTreeWidgetItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* row = dynamic_cast<const StationTreeWidgetItem*>(&other);
    if (!row) {
        qCDebug(lcPanes) << "StationTreeWidgetItem::operator< bad cast " << "not a station row";
        return QTreeWidgetItem::operator<(other);
    }
    // Without a record on both sides keyOf would dereference null, so the cell texts decide.
    if (!m_record || !row->m_record)
        return QTreeWidgetItem::operator<(other);
    if (m_record->type() == TreeStationItem::PagingRow || row->m_record->type() == TreeStationItem::PagingRow)
        return false;
    const QTreeWidget* tree = treeWidget();
    const int column = tree ? tree->sortColumn() : 0;
    if (!isRecordColumn(column))
        return QTreeWidgetItem::operator<(other);
    SortKey mineRead;
    SortKey theirsRead;
    const SortKey* mine = &m_key;
    const SortKey* theirs = &row->m_key;
    // A key held for another column, or none (-1), is bypassed through a local copy; the held key
    // stays unchanged.
    if (m_key.column != column) {
        mineRead = keyOf(column);
        mine = &mineRead;
    }
    if (row->m_key.column != column) {
        theirsRead = row->keyOf(column);
        theirs = &theirsRead;
    }
    return keyLess(*mine, *theirs);
}
