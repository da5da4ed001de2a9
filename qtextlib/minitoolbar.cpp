#include "qtextlib/minitoolbar.h"

#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"

#include <QAction>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace QT_EXT {

MiniToolbar::MiniToolbar(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

IconMenuItem* MiniToolbar::visibleItemAt(const QPoint& position) const
{
    IconMenuItem* item = m_menu ? m_menu->itemAt(position.x(), position.y()) : nullptr;
    return item && !item->hidden ? item : nullptr;
}

void MiniToolbar::showHand(bool on)
{
    if (m_handShown == on)
        return;
    setCursor(on ? m_handCursor : m_arrowCursor);
    m_handShown = on;
}

bool MiniToolbar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const IconMenuItem* item = visibleItemAt(help->pos()))
            QToolTip::showText(help->globalPos(), item->toolTip, this);
    }
    return QWidget::event(event);
}

// The base handling comes first: it ignores the event, and a click that
// fired an icon belongs to the bar, not to the view below.
void MiniToolbar::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->buttons() != Qt::LeftButton)
        return;
    const IconMenuItem* item = visibleItemAt(event->pos());
    QAction* action = item ? (item->state ? item->altAction : item->action) : nullptr;
    if (!action)
        return;
    action->trigger();
    event->accept();
}

// Until the mouse first touches a visible icon the whole bar shows the
// hand; after that only the icons do.
void MiniToolbar::mouseMoveEvent(QMouseEvent* event)
{
    IconMenuItem* item = m_menu ? m_menu->itemAt(event->pos().x(), event->pos().y()) : nullptr;
    if ((item && !item->hidden) || !m_hoveredItem) {
        showHand(true);
        m_hoveredItem = item;
    } else if (!item) {
        showHand(false);
    }
    QWidget::mouseMoveEvent(event);
}

void MiniToolbar::leaveEvent(QEvent* event)
{
    showHand(false);
    QWidget::leaveEvent(event);
}

void MiniToolbar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_menu)
        return;
    QPainter painter(this);
    for (int i = 0; i < m_menu->count(); ++i) {
        const IconMenuItem* item = m_menu->item(i);
        if (item->hidden)
            continue;
        // Placed from the bar's own edge, so that a partial repaint draws
        // the icon where a full one does; the others keep their distance
        // from the first, where the hit test finds them.
        const int x = 3 + item->x - m_menu->rect().left();
        painter.setOpacity(item->opacity);
        painter.drawImage(QPoint(x, 0), item->state ? item->altImage : item->image);
    }
}

} // namespace QT_EXT
