#pragma once

#include <QPoint>
#include <QTextBrowser>

class QMouseEvent;

// The text view of the pop-ups: a press reports its button with the screen
// position instead of selecting text or following a link; a release does
// nothing. GUI thread only.
class TextBrowserEx : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TextBrowserEx(QWidget* parent = nullptr);

signals:
    void signal_mouseButtonLeft(QWidget* view, const QPoint& globalPosition);
    void signal_mouseButtonRight(QWidget* view, const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
