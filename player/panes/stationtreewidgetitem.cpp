#include "player/panes/stationtreewidgetitem.h"

#include "player/storage/logcategories.h"
#include "player/storage/treestationitem.h"

namespace {

// Bit rates of 1000 and more are in bit/s.
int kilobits(int bitrate)
{
    return bitrate >= 1000 ? bitrate / 1000 : bitrate;
}

bool textLess(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a, b) < 0;
}

} // namespace

StationTreeWidgetItem::StationTreeWidgetItem(QTreeWidget* tree, TreeStationItem* record)
    : QTreeWidgetItem(tree, QTreeWidgetItem::Type)
    , m_record(record)
{
}

StationTreeWidgetItem::~StationTreeWidgetItem()
{
    qCDebug(lcPanes) << "~StationTreeWidgetItem()";
}

bool StationTreeWidgetItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* row = dynamic_cast<const StationTreeWidgetItem*>(&other);
    if (!row) {
        qCDebug(lcPanes) << "StationTreeWidgetItem::operator< bad cast " << "not a station row";
        return QTreeWidgetItem::operator<(other);
    }
    const TreeStationItem* a = record();
    const TreeStationItem* b = row->record();
    if (!a || !b)
        return QTreeWidgetItem::operator<(other);
    if (a->type() == TreeStationItem::PagingRow || b->type() == TreeStationItem::PagingRow)
        return false;
    const QTreeWidget* tree = treeWidget();
    switch (tree ? tree->sortColumn() : 0) {
    case 0:
        return textLess(a->name(), b->name());
    case 1:
        return kilobits(a->bitrateValue()) < kilobits(b->bitrateValue());
    case 3:
        return textLess(a->country(), b->country());
    case 4:
        return !a->hasMetadata() && b->hasMetadata();
    case 5:
        return textLess(a->genre(), b->genre());
    case 6:
        return a->lastPlayed() < b->lastPlayed();
    case 7:
        return a->dateAdded() < b->dateAdded();
    default:
        return QTreeWidgetItem::operator<(other);
    }
}
