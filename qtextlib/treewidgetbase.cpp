/*
 * Joins QTreeWidget to TreeViewCore and adds hooks for single items. The wiring done by
 * connectViewSignals, which the core calls from initTree, leads Qt's item signals to the virtual
 * hooks; these do nothing unless a subclass overrides them. A context-menu request first records
 * the item under the pointer and then opens the core's menu.
 */
#include "qtextlib/treewidgetbase.h"

#include <QContextMenuEvent>
#include <QHeaderView>

namespace QT_EXT {

TreeWidgetBase::TreeWidgetBase(QWidget* parent)
    : QTreeWidget(parent)
    , TreeViewCore(this)
{
}

TreeWidgetBase::~TreeWidgetBase() = default;

void TreeWidgetBase::connectViewSignals()
{
    // The hooks are virtual, so these connections run a subclass's override without further
    // wiring.
    connect(this, &QTreeWidget::itemActivated, this, &TreeWidgetBase::onItemActivated);
    connect(this, &QTreeWidget::itemExpanded, this, &TreeWidgetBase::onItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TreeWidgetBase::onItemCollapsed);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TreeWidgetBase::onItemDoubleClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeWidgetBase::onSelectionChanged);
    connect(this, &QWidget::customContextMenuRequested, this, &TreeWidgetBase::slot_ContextMenu);
}

void TreeWidgetBase::emitColumnResized(int column, int oldSize, int newSize)
{
    emit signal_columnResized(this, column, oldSize, newSize);
}

void TreeWidgetBase::emitColumnMoved(int column, int oldVisualIndex, int newVisualIndex)
{
    emit signal_columnMoved(this, column, oldVisualIndex, newVisualIndex);
}

void TreeWidgetBase::onItemExpanded(QTreeWidgetItem*)
{
}

void TreeWidgetBase::onItemCollapsed(QTreeWidgetItem*)
{
}

void TreeWidgetBase::onItemDoubleClicked(QTreeWidgetItem*, int)
{
}

void TreeWidgetBase::onItemActivated(QTreeWidgetItem*, int)
{
}

void TreeWidgetBase::onSelectionChanged()
{
}

void TreeWidgetBase::slot_mouseButtonLeft(QWidget* widget, const QPoint& globalPosition)
{
    if (widget == header())
        showHeaderMenu(globalPosition);
}

void TreeWidgetBase::slot_ContextMenu(const QPoint& position)
{
    // Set before the menu opens, so an override of showContextMenu and the menu's actions can read
    // contextItem. It is null when the request falls on empty space, and stays as it is until the
    // next request.
    m_contextItem = itemAt(position);
    showContextMenu(viewport()->mapToGlobal(position));
}

void TreeWidgetBase::contextMenuEvent(QContextMenuEvent* event)
{
    // Reached only while the policy is not the custom one that initTree sets; after that
    // slot_ContextMenu does the same work.
    m_contextItem = itemAt(event->pos());
    showContextMenu(event->globalPos());
}

void TreeWidgetBase::mouseMoveEvent(QMouseEvent* event)
{
    coreMouseMove(event);
    QTreeWidget::mouseMoveEvent(event);
}

void TreeWidgetBase::leaveEvent(QEvent* event)
{
    coreLeave();
    QTreeWidget::leaveEvent(event);
}

bool TreeWidgetBase::viewportEvent(QEvent* event)
{
    coreViewportEvent(event);
    return QTreeWidget::viewportEvent(event);
}

void TreeWidgetBase::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    coreChangeEvent(event);
}

} // namespace QT_EXT
