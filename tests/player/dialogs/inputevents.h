#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// Mouse input for the widgets under test, sent straight to the widget so
// that a test chooses the pressed buttons and the modifiers itself.
namespace InputEvents {

inline QWheelEvent wheelEvent(const QWidget& widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF position(5, 5);
    return QWheelEvent(position, widget.mapToGlobal(position.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                       modifiers, Qt::NoScrollPhase, false);
}

inline void turnWheel(QWidget& widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent event = wheelEvent(widget, delta, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// button caused the press; buttons are all held after it.
inline void press(QWidget& widget, Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& position,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonPress, position, widget.mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

inline void click(QWidget& widget, Qt::MouseButton button, const QPoint& position,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(widget, button, button, position, modifiers);
}

// A press, move or release at the widget's centre; after a release no
// button is held.
inline void mouseAtCentre(QWidget* widget, QEvent::Type type, Qt::MouseButton button)
{
    const QPoint at = widget->rect().center();
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace InputEvents
