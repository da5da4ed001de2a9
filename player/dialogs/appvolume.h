#pragma once

#include <QSlider>

class QWheelEvent;

// The main window's volume slider (sldVolume): with Ctrl held the wheel
// moves it one unit per step. GUI thread only.
class AppVolume : public QSlider
{
    Q_OBJECT
public:
    explicit AppVolume(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
