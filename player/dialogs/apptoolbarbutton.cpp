#include "player/dialogs/apptoolbarbutton.h"

#include "player/dialogs/apptoolbar.h"
#include "player/music/stationcommands.h"
#include "player/storage/preset.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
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

// The window's drop handling makes the button at its new place and points
// the station at it; only then does this one go, with the tool bar's
// action that shows it. A drop anywhere else leaves it where it was.
void AppToolBarButton::slot_startDrag()
{
    if (!m_preset)
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QLatin1String(AppToolBar::stationMimeType()), dragPayload(*m_preset));
    drag->setMimeData(data);
    const QPointer<AppToolBarButton> alive(this);
    drag->exec(Qt::MoveAction);
    if (!alive)
        return;
    // The drag took the release: hovering afterwards is no new drag.
    m_pressed = false;
    QAction* action = ownAction();
    if (m_preset->userData() == action)
        return;
    if (action) {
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
    if (event->button() != Qt::RightButton) {
        QToolButton::mousePressEvent(event);
        return;
    }
    StationCommands* window = StationCommands::instance();
    if (m_preset && window)
        window->showStationButtonMenu(m_preset, event->globalPos());
    // The menu took the release: hovering afterwards is no drag.
    m_pressed = false;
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
    // A release that a drag or a menu left over plays nothing.
    if (m_pressed && m_moves < kMovesBeforeDrag && m_preset && event->button() == Qt::LeftButton)
        emit signal_play(m_preset);
    m_pressed = false;
    m_moves = 0;
    QToolButton::mouseReleaseEvent(event);
}
