#pragma once

#include <QWheelEvent>
#include <QWidget>

namespace TestSupport {

// Receives the wheel turns its child view leaves unhandled.
class WheelCatcher : public QWidget
{
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
};

} // namespace TestSupport
