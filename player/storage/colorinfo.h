#pragma once

#include <QColor>
#include <QObject>

class QWidget;

// The colours of one area of the window: a background, a foreground (also
// the link colour) and a third colour that only the level meter uses.
// Copies are new objects without parent or name.
class ColorInfo : public QObject
{
public:
    ColorInfo() = default;
    ColorInfo(const ColorInfo& other);
    ColorInfo& operator=(const ColorInfo& other);

    // The third colour does not count.
    bool isEmpty() const { return !background.isValid() && !foreground.isValid(); }

    // Replaces the widget's style sheet with one for its object name alone:
    // the background, text and link in the foreground, and blue tool tips;
    // a radius other than 0 also rounds a borderless frame. Empty colours
    // leave the widget as it is.
    void styleSheet(QWidget* widget, int radius) const;

    QColor background;
    QColor foreground;
    QColor third;
};
