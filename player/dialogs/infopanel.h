#pragma once

#include "player/playback/spectrumpanel.h"

#include <QFrame>
#include <QPoint>

class QMouseEvent;
class QMoveEvent;
class QResizeEvent;
class QWheelEvent;
class SpectrumSettings;

// The framed information panel of the main window and the mini player, with
// its two spectrum displays over its bottom corners (children of the
// panel's parent). Mouse clicks and wheel turns become signals. GUI thread only.
class InfoPanel : public QFrame, public SpectrumPanel
{
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* parent = nullptr);

    // Needs a parent widget, which holds the displays.
    void createSpectrum();
    void setSpectrumSettings(const SpectrumSettings& settings, bool extraBottomMargin);

signals:
    void signal_mouseButtonLeft(QPoint globalPosition);
    void signal_mouseButtonRight(QPoint globalPosition);
    void signal_mouseWheelUp(QWheelEvent* event);
    void signal_mouseWheelDown(QWheelEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Moving alone leaves the displays where they are.
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
