#pragma once

#include "qtextlib/scrollinglabel.h"

#include <QPoint>

class QEvent;
class QMouseEvent;

// The main window's scrolling now-playing line (lblTrack): it stops while
// the mouse rests on it and reports left and right clicks with their screen
// position. Presses also reach the parent. GUI thread only.
class TickerLabel : public QT_EXT::ScrollingLabel
{
    Q_OBJECT
public:
    explicit TickerLabel(QWidget* parent = nullptr);

signals:
    void signal_mouseButtonLeft(QWidget* label, const QPoint& globalPosition);
    void signal_mouseButtonRight(QWidget* label, const QPoint& globalPosition);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
