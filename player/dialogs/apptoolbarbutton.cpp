#include "player/dialogs/apptoolbarbutton.h"

#include "player/dialogs/apptoolbar.h"
#include "player/storage/preset.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidgetAction>

namespace {

// A click may shake the mouse a little: a drag starts at the third move.
const int kMovesBeforeDrag = 2;

} // namespace

AppToolBarButton::AppToolBarButton(QWidget* parent)
    : QToolButton(parent)
{
    setMouseTracking(true);
    connect(this, &QToolButton::pressed, this, &AppToolBarButton::slot_Pressed);
}

QByteArray AppToolBarButton::dragPayload(const Preset& preset)
{
    return (payloadPrefix() + preset.stationId()).toLatin1();
}

QString AppToolBarButton::payloadPrefix()
{
    return QStringLiteral("StationButton|");
}

void AppToolBarButton::slot_Pressed()
{
}

// The window's drop handling puts the button at its new place; this one
// goes once the drop was taken, with the tool bar's action that shows it.
void AppToolBarButton::slot_startDrag()
{
    if (!m_preset)
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QLatin1String(AppToolBar::stationMimeType()), dragPayload(*m_preset));
    drag->setMimeData(data);
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction)
        return;
    if (QAction* action = ownAction()) {
        // The action owns the button: both go.
        parentWidget()->removeAction(action);
        action->deleteLater();
        return;
    }
    deleteLater();
}

QAction* AppToolBarButton::ownAction() const
{
    const QWidget* toolBar = parentWidget();
    const QList<QAction*> actions = toolBar ? toolBar->actions() : QList<QAction*>();
    for (QAction* action : actions) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        if (widgetAction && widgetAction->defaultWidget() == this)
            return action;
    }
    return nullptr;
}

void AppToolBarButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_moves = 0;
    if (event->button() == Qt::RightButton)
        return;
    QToolButton::mousePressEvent(event);
}

void AppToolBarButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && ++m_moves > kMovesBeforeDrag) {
        m_moves = 0;
        slot_startDrag();
    }
    QToolButton::mouseMoveEvent(event);
}

void AppToolBarButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_moves < kMovesBeforeDrag && m_preset && event->button() == Qt::LeftButton)
        emit signal_play(m_preset);
    m_pressed = false;
    m_moves = 0;
    QToolButton::mouseReleaseEvent(event);
}
