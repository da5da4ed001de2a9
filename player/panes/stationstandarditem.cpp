#include "player/panes/stationstandarditem.h"

#include "player/storage/logcategories.h"

StationStandardItem::StationStandardItem(const QString& text)
    : QStandardItem(text)
{
}

// "Always less" would be no strict weak order and can crash std::sort.
bool StationStandardItem::operator<(const QStandardItem&) const
{
    qCDebug(lcPanes) << "QStandardItem::operator<";
    return false;
}

bool StationStandardItem::lessThan(const QStandardItem&) const
{
    qCDebug(lcPanes) << "StationStandardItem::operator<";
    return false;
}
