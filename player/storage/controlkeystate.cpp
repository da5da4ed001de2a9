/*
 * An event filter on the application object notes Ctrl presses and releases in one shared
 * instance, whose flag isHeld reads.
 */
#include "player/storage/controlkeystate.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

ControlKeyState* g_state = nullptr;

} // namespace

ControlKeyState::ControlKeyState(QObject* parent)
    : QObject(parent)
{
}

void ControlKeyState::watch()
{
    // Without an application object there is nothing to filter or to own the instance.
    if (g_state || !QCoreApplication::instance())
        return;
    g_state = new ControlKeyState(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_state);
}

bool ControlKeyState::isHeld()
{
    return g_state && g_state->m_held;
}

// Only events from the window system: one the program posts to itself
// says nothing of the keyboard.
bool ControlKeyState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (event->spontaneous() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
            m_held = event->type() == QEvent::KeyPress;
        break;
    // A release that goes to another program is not seen here, so a held key is forgotten on
    // leaving.
    case QEvent::ApplicationDeactivate:
        m_held = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
