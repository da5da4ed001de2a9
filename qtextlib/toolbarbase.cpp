/*
 * Both ways of asking for a context menu end in contextMenuAt, which calls the virtual hook first
 * and then emits the signal, so a subclass has acted before receivers hear of the request.
 */
#include "qtextlib/toolbarbase.h"

#include <QContextMenuEvent>

namespace QT_EXT {

ToolBarBase::ToolBarBase(const QString& title, QWidget* parent)
    : QToolBar(title, parent)
{
    // Under this policy Qt emits the signal instead of calling contextMenuEvent, so one request is
    // reported once.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ToolBarBase::slot_customContextMenuRequested);
}

ToolBarBase::ToolBarBase(QWidget* parent)
    : QToolBar(parent)
{
}

ToolBarBase::~ToolBarBase() = default;

void ToolBarBase::showContextMenu(const QPoint&)
{
}

// The event stays accepted, so the main window does not show its own menu.
void ToolBarBase::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenuAt(event->globalPos());
}

void ToolBarBase::slot_customContextMenuRequested(QPoint pos)
{
    contextMenuAt(mapToGlobal(pos));
}

void ToolBarBase::contextMenuAt(const QPoint& globalPos)
{
    showContextMenu(globalPos);
    emit signal_contextMenu(globalPos);
}

} // namespace QT_EXT
