#pragma once

#include <QAction>
#include <QString>

class QWheelEvent;

// An action with the two wheel signals of the program's wheel-aware
// widgets, so the main window wires its "Toggle volume mute" entries like
// those widgets. Actions get no wheel events from Qt: wheelEvent is there
// for a menu or button that forwards one.
class AppAction : public QAction
{
    Q_OBJECT
public:
    explicit AppAction(QObject* parent = nullptr);
    AppAction(const QString& text, QObject* parent);

    void wheelEvent(QWheelEvent* event);

signals:
    void signal_mouseWheelUp(QWheelEvent* event);
    void signal_mouseWheelDown(QWheelEvent* event);
};
