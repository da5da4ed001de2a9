#pragma once

#include "player/storage/colorinfo.h"

// The colours of the station lists: the list, its alternate rows, its
// header and the station names. Copied and assigned as a whole.
struct StationListColors
{
    ColorInfo list;
    ColorInfo alternate;
    ColorInfo header;
    ColorInfo names;
};
