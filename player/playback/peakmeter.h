#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class QPaintEvent;

// A level meter: a label that paints one bar whose length follows a level
// from 0 to 100, filled with a top-to-bottom gradient on a background
// colour. Taller than wide it grows upwards, else to the right. Inactive, it
// paints as a plain label. GUI thread only.
class PeakMeter : public QLabel
{
    Q_OBJECT
public:
    explicit PeakMeter(QWidget* parent = nullptr);

    // Stores both and repaints with the next paint pass, unless the meter
    // would look the same.
    void setLevel(int level, bool active);
    void reset();
    void setColors(const QColor& background, const QColor& top, const QColor& bottom);
    // An empty name leaves that colour as it was.
    void setColorNames(const QString& background, const QString& top, const QString& bottom);
    void setGap(int pixels)
    {
        m_gap = pixels;
        m_shown = false;
    }
    // A meter shows no text, even when a form sets one.
    void setText(const QString&) {}

    int level() const { return m_level; }
    bool isActive() const { return m_active; }
    QColor backgroundColor() const { return m_background; }
    QColor topColor() const { return m_top; }
    QColor bottomColor() const { return m_bottom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBar(const QRect& area);
    static int barLength(const QRect& area, int level);
    bool coversItsArea() const;

    int m_level = 0;
    bool m_active = false;
    // False after a change of colours or gap, which the next level shows.
    bool m_shown = false;
    int m_gap = 0;
    QColor m_background;
    QColor m_top;
    QColor m_bottom;
};
