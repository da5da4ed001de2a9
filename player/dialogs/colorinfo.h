#pragma once

#include <QColor>
#include <QObject>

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

    QColor background;
    QColor foreground;
    QColor third;
};
