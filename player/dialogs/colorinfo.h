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

    // Gives the widget a style sheet for its object name alone: the
    // background (a conical gradient when asked), text and link in the
    // foreground; a radius above 0 also rounds a borderless frame. Empty
    // colours leave the widget as it is.
    void styleSheet(QWidget* widget, int radius, bool gradient) const;

    QColor background;
    QColor foreground;
    QColor third;
};
