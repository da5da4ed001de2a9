// Rows and the records the list hangs on them.

#include "player/panes/treebase.h"

#include "player/storage/logcategories.h"
#include "player/storage/treeitem.h"
#include "qtextlib/iconmenu.h"

QTreeWidgetItem* TreeBase::addTextRow(const QString& text)
{
    // Passing the tree as parent appends the row at the top level at once. No record is held for
    // it, so nothing is written to its Qt::UserRole.
    auto* row = new QTreeWidgetItem(this);
    row->setText(0, text);
    return row;
}

// Type 0 makes a row without a record. Text, icon and record are set before the row is attached,
// so whatever reacts to the insertion already finds them in place. Once attached, the row belongs
// to the tree.
QTreeWidgetItem* TreeBase::addItem(QTreeWidgetItem* parent, int column, const QString& text, int type,
                                   const QIcon& icon, bool withPlaceholder)
{
    auto* row = new QTreeWidgetItem;
    // Ampersands are dropped wherever they stand, so "&File" becomes "File".
    row->setText(column, QString(text).remove(QLatin1Char('&')));
    if (!icon.isNull())
        row->setIcon(column, icon);
    if (type != 0)
        holdRecord(row, QSharedPointer<TreeItem>::create(type));
    if (parent)
        parent->addChild(row);
    else
        addTopLevelItem(row);
    // The empty child gives the row its expand arrow before real children exist. It has no record,
    // so code that walks the children must cope with that.
    if (withPlaceholder)
        row->addChild(new QTreeWidgetItem);
    return row;
}

QTreeWidgetItem* TreeBase::addItem(QTreeWidgetItem* parent, int column, const QString& text, int type,
                                   const char* iconResourcePath, bool withPlaceholder)
{
    const QIcon icon = iconResourcePath ? QIcon(QString::fromLatin1(iconResourcePath)) : QIcon();
    return addItem(parent, column, text, type, icon, withPlaceholder);
}

QTreeWidgetItem* TreeBase::addRow(QTreeWidgetItem* parent, int type, const QIcon& icon, bool withPlaceholder)
{
    return addItem(parent, 0, m_emptyText, type, icon, withPlaceholder);
}

// The comparison is with top-level rows only: a null item, or one that is itself a child,
// collapses all of them, its own ancestor included.
void TreeBase::collapseOthers(QTreeWidgetItem* item)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        if (row != item)
            row->setExpanded(false);
    }
}

void TreeBase::collapsePrevious(QTreeWidgetItem*)
{
}

// findItem relies on this test, so in a tree that does not override it the search finds nothing.
bool TreeBase::isSameRecord(const TreeItem*, const TreeItem*) const
{
    return false;
}

// The row carries just a number in column 0, while m_records keeps the shared pointer. The counter
// moves on with each record, so the key of a removed one is not handed out again.
void TreeBase::holdRecord(QTreeWidgetItem* row, const QSharedPointer<TreeItem>& record)
{
    const quint64 key = m_nextRecordKey++;
    m_records.insert(key, record);
    row->setData(0, Qt::UserRole, key);
}

void TreeBase::removeRow(QTreeWidgetItem* row)
{
    if (!row)
        return;
    // The members compared here must let go of the row before it is deleted, or later use would
    // read freed memory.
    if (m_contextItem == row)
        m_contextItem = nullptr;
    if (m_hoveredRow == row)
        clearHover();
    if (m_pagingRow == row)
        m_pagingRow = nullptr;
    takeItem(row);
    // The key is read from the row, so this has to come before the delete. It comes after takeItem
    // so that a handler run by the removal can still look the record up.
    m_records.remove(row->data(0, Qt::UserRole).toULongLong());
    delete row;
}

TreeItem* TreeBase::itemRecord(const QTreeWidgetItem* item) const
{
    return itemRecordAt(item, 0);
}

// The result is a borrowed pointer, good only while m_records holds the record. A cell without a
// key reads as 0, which gives null as long as no record is stored under 0.
TreeItem* TreeBase::itemRecordAt(const QTreeWidgetItem* item, int column) const
{
    return item ? m_records.value(item->data(column, Qt::UserRole).toULongLong()).data() : nullptr;
}

void TreeBase::itemExpanded(QTreeWidgetItem*)
{
}

void TreeBase::itemCollapsed(QTreeWidgetItem*)
{
}

void TreeBase::showContextMenu(const QPoint&)
{
}

void TreeBase::itemDoubleClicked(QTreeWidgetItem*, int)
{
}

void TreeBase::itemActivated(QTreeWidgetItem*, int)
{
}

void TreeBase::onSelectionChanged()
{
}

void TreeBase::moreRowClicked()
{
}

void TreeBase::redrawItem(QTreeWidgetItem* item)
{
    if (item)
        qCDebug(lcPanes) << "redrawItem";
}

int TreeBase::topLevelIndex(QTreeWidgetItem* item) const
{
    return item ? indexOfTopLevelItem(item) : -1;
}

// Detaches the row without deleting it, so the caller owns it afterwards. The result is its former
// index among its siblings, or -1 for null or a row not in this tree.
int TreeBase::takeItem(QTreeWidgetItem* item)
{
    if (!item)
        return -1;
    if (QTreeWidgetItem* parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        if (index >= 0)
            parent->takeChild(index);
        return index;
    }
    const int index = indexOfTopLevelItem(item);
    if (index >= 0)
        takeTopLevelItem(index);
    return index;
}

// Searches depth first, each row before its children; a null parent means the whole tree. Rows
// without a record are compared too, so isSameRecord must accept a null first argument.
QTreeWidgetItem* TreeBase::findItem(QTreeWidgetItem* parent, int column, const TreeItem* record) const
{
    const int count = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = parent ? parent->child(i) : topLevelItem(i);
        if (isSameRecord(itemRecordAt(row, column), record))
            return row;
        if (QTreeWidgetItem* found = findItem(row, column, record))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem* TreeBase::firstItem() const
{
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

// Follows the last child down to the deepest level whether or not the rows are expanded, so it may
// end on a placeholder.
QTreeWidgetItem* TreeBase::lastItem() const
{
    QTreeWidgetItem* row = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    while (row && row->childCount() > 0)
        row = row->child(row->childCount() - 1);
    return row;
}

void TreeBase::slot_DoubleClicked(QTreeWidgetItem* item, int column)
{
    itemDoubleClicked(item, column);
}

void TreeBase::slot_Collapsed(QTreeWidgetItem* item)
{
    itemCollapsed(item);
    hideIconMenus();
}

void TreeBase::slot_Expanded(QTreeWidgetItem* item)
{
    itemExpanded(item);
    hideIconMenus();
}

void TreeBase::slot_ContextMenu(const QPoint& position)
{
    // Set before showContextMenu, which receives only a position. A click on empty space resets it
    // to null and opens no menu.
    m_contextItem = itemAt(position);
    if (!m_contextItem)
        return;
    hideIconMenus();
    showContextMenu(viewport()->mapToGlobal(position));
}

void TreeBase::slot_selectionChanged()
{
    onSelectionChanged();
}

void TreeBase::slot_stationActivated(QTreeWidgetItem* item, int column)
{
    itemActivated(item, column);
}
