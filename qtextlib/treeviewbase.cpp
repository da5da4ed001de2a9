/*
 * Joins QTreeView to TreeViewCore: the event handlers hand their events to the core, which calls
 * back through the overrides to emit signals it cannot declare itself.
 */
#include "qtextlib/treeviewbase.h"

#include <QContextMenuEvent>

namespace QT_EXT {

// QTreeView is the first base, so it is complete when the core's constructor reads its font and
// parents a timer to it.
TreeViewBase::TreeViewBase(QWidget* parent)
    : QTreeView(parent)
    , TreeViewCore(this)
{
}

TreeViewBase::~TreeViewBase() = default;

void TreeViewBase::connectViewSignals()
{
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { showContextMenu(viewport()->mapToGlobal(position)); });
}

void TreeViewBase::emitColumnResized(int column, int oldSize, int newSize)
{
    emit signal_columnResized(this, column, oldSize, newSize);
}

void TreeViewBase::emitColumnMoved(int column, int oldVisualIndex, int newVisualIndex)
{
    emit signal_columnMoved(this, column, oldVisualIndex, newVisualIndex);
}

void TreeViewBase::contextMenuEvent(QContextMenuEvent* event)
{
    showContextMenu(event->globalPos());
}

void TreeViewBase::mouseMoveEvent(QMouseEvent* event)
{
    coreMouseMove(event);
    QTreeView::mouseMoveEvent(event);
}

void TreeViewBase::leaveEvent(QEvent* event)
{
    coreLeave();
    QTreeView::leaveEvent(event);
}

bool TreeViewBase::viewportEvent(QEvent* event)
{
    coreViewportEvent(event);
    return QTreeView::viewportEvent(event);
}

void TreeViewBase::changeEvent(QEvent* event)
{
    // Here the Qt base goes first, so its own response to the change is done before the core sets
    // the header's font.
    QTreeView::changeEvent(event);
    coreChangeEvent(event);
}

} // namespace QT_EXT
