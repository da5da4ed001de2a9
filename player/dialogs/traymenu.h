#pragma once

#include <QMenu>

class QWheelEvent;

// The tray icon's context menu: the mouse wheel over it reports a turn
// instead of scrolling, so the window can change the volume.
class TrayMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TrayMenu(QWidget* parent = nullptr);

signals:
    void signal_mouseWheelUp(QWheelEvent* event);
    void signal_mouseWheelDown(QWheelEvent* event);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
