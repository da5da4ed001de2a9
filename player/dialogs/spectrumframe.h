#pragma once

#include "player/playback/spectrumpanel.h"

#include <QFrame>
#include <QPoint>

class QMouseEvent;
class QResizeEvent;
class QWheelEvent;

// A frame of the main window that hosts two spectrum displays: it places
// them again when resized and turns clicks and wheel turns into signals.
// The base of the information panel and the track panel. GUI thread only.
class SpectrumFrame : public QFrame, public SpectrumPanel
{
    Q_OBJECT
public:
    explicit SpectrumFrame(QWidget* parent = nullptr);

signals:
    void signal_mouseButtonLeft(QPoint globalPosition);
    void signal_mouseButtonRight(QPoint globalPosition);
    void signal_mouseWheelUp(QWheelEvent* event);
    void signal_mouseWheelDown(QWheelEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
