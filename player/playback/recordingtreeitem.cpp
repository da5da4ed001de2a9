/*
 * Orders two rows of a recordings list by the column the tree is sorted on. Sizes and dates are
 * parsed back from the cell text at each comparison, so the order depends on the text keeping its
 * form; other columns use the base class.
 */
#include "player/playback/recordingtreeitem.h"

#include <QDateTime>
#include <QTreeWidget>

namespace {

const int kItemSizeColumn = 1;
const int kItemDateColumn = 2;

struct Unit
{
    const char* name;
    double kilobytes;
};

const Unit kUnits[] = {{"mb", 1024.0}, {"gb", 1048576.0}, {"tb", 1073741824.0}};

QDateTime dateOf(const QTreeWidgetItem& item)
{
    return QDateTime::fromString(item.text(kItemDateColumn), Qt::TextDate);
}

} // namespace

RecordingTreeItem::RecordingTreeItem(QTreeWidget* parent)
    : QTreeWidgetItem(parent, 0)
{
}

quint64 RecordingTreeItem::sizeKey(const QString& text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return 0;
    const QString number = text.left(blank);
    // Units are matched in lower case. "700.5 mb" gives 700.5 * 1024 = 717312; "900 kb" matches no
    // unit and falls through to 900.
    for (const Unit& unit : kUnits) {
        if (text.indexOf(QLatin1String(unit.name), 1) > 0)
            return quint64(qMax(0.0, number.toDouble() * unit.kilobytes));
    }
    return number.toULongLong();
}

// An unreadable date counts as earlier than every readable one.
bool RecordingTreeItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* tree = treeWidget();
    const int column = tree ? tree->sortColumn() : 0;
    if (column == kItemDateColumn) {
        const QDateTime mine = dateOf(*this);
        const QDateTime theirs = dateOf(other);
        // Two unreadable dates compare as equal, which keeps the ordering consistent for the sort.
        if (!mine.isValid() || !theirs.isValid())
            return !mine.isValid() && theirs.isValid();
        return mine < theirs;
    }
    if (column == kItemSizeColumn)
        return sizeKey(text(kItemSizeColumn)) < sizeKey(other.text(kItemSizeColumn));
    return QTreeWidgetItem::operator<(other);
}
