#include "player/dialogs/colorinfo.h"

ColorInfo::ColorInfo(const ColorInfo& other)
    : QObject()
    , background(other.background)
    , foreground(other.foreground)
    , third(other.third)
{
}

ColorInfo& ColorInfo::operator=(const ColorInfo& other)
{
    background = other.background;
    foreground = other.foreground;
    third = other.third;
    return *this;
}
