/*
 * Connects two helpers to a list view: an icon strip that is fed the mouse moves and leaves, and a
 * timer restarted by selection changes. The strip's signal and the timer's timeout come back
 * through private slots, which call virtual hooks. The hooks are empty here, so a subclass
 * overrides just those it needs.
 */
#include "player/dialogs/applistview.h"

#include "qtextlib/iconmenuitem.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace {

const int kSelectionSettleMs = 500;
const int kMinIconSide = 16;

} // namespace

AppListView::AppListView(QWidget* parent)
    : QListView(parent)
{
    // Without tracking Qt sends moves only while a button is held, and the strip would not follow
    // a hovering mouse.
    setMouseTracking(true);
    m_selectionTimer.setInterval(kSelectionSettleMs);
    m_selectionTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_selectionTimer, &QTimer::timeout, this, &AppListView::slot_timerSelChanged);
    connect(&m_iconMenu, &QT_EXT::IconMenu::signal_showIconMenu, this, &AppListView::slot_showIconMenu);
}

QModelIndex AppListView::iconMenuIndex() const
{
    return m_iconMenu.currentIndex();
}

void AppListView::addIconMenuItem(QAction* action, const QString& imageFile, int xOffset)
{
    QSize size = iconSize();
    // One short side resets both: 32 x 12 becomes 16 x 16.
    if (size.width() < kMinIconSide || size.height() < kMinIconSide)
        size = QSize(kMinIconSide, kMinIconSide);
    auto* item = new QT_EXT::IconMenuItem(&m_iconMenu);
    item->image = QT_EXT::IconMenuItem::scaledImage(imageFile, size);
    item->action = action;
    item->x = xOffset;
    m_iconMenu.addItem(this, item, size);
}

void AppListView::iconMenuShown(QModelIndex&, QT_EXT::IconMenu*)
{
}

void AppListView::itemContextMenu(QModelIndex)
{
}

void AppListView::selectionSettled(QModelIndex&)
{
}

void AppListView::slot_showIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu)
{
    iconMenuShown(index, menu);
}

void AppListView::slot_timerSelChanged()
{
    // The timer repeats by default; without this stop the hook would run again after another 500
    // ms.
    m_selectionTimer.stop();
    QModelIndex index = currentIndex();
    if (index.isValid())
        selectionSettled(index);
}

void AppListView::leaveEvent(QEvent* event)
{
    m_iconMenu.leave(this);
    QListView::leaveEvent(event);
}

void AppListView::mouseMoveEvent(QMouseEvent* event)
{
    m_iconMenu.mouseMove(this, event);
    QListView::mouseMoveEvent(event);
}

void AppListView::contextMenuEvent(QContextMenuEvent* event)
{
    itemContextMenu(indexAt(event->pos()));
}

void AppListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    m_selectionTimer.stop();
    // A change that only deselects leaves the timer stopped, so it also cancels a pending
    // selectionSettled.
    if (!selected.isEmpty())
        m_selectionTimer.start();
}
