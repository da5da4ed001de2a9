#pragma once

#include <QSlider>

// The position slider of a played local file or playlist. Tracking is off:
// a drag reports every position it passes and the release reports the
// final one, in seconds; moves made by code report nothing. While reports
// are disabled (around a range change) nothing is reported. GUI thread only.
class AudioFileSlider : public QSlider
{
    Q_OBJECT
public:
    explicit AudioFileSlider(QWidget* parent = nullptr);

    void setEmitEnabled(bool enabled) { m_suppressed = !enabled; }
    virtual void emitPosition(int seconds);

signals:
    void signal_updatePos(int seconds);

public slots:
    void slot_valueChanged(int value);
    void slot_sliderMoved(int value);
    void slot_sliderReleased();

private:
    bool m_suppressed = false;
};
