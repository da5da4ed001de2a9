#pragma once

#include <QSlider>

namespace BASS {

// A vertical slider that knows which equalizer band it moves.
class SliderEx : public QSlider
{
    Q_OBJECT
public:
    SliderEx(Qt::Orientation orientation, QWidget* parent);

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

private:
    int m_index = 0;
};

} // namespace BASS
