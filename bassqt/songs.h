#pragma once

#include "bassqt/song.h"
#include "qtextlib/citems.h"

namespace BASS {

// A list of songs, such as a radio playlist.
class Songs : public QT_EXT::CItems<Song>
{
public:
    explicit Songs(bool ownsItems)
        : CItems<Song>(ownsItems)
    {
    }
};

} // namespace BASS
