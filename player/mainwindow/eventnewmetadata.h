#pragma once

#include "player/playback/eventstream.h"

// A stream's new title passed the title filter: the window looks up its
// cover art and lyrics and scrobbles it once the title's own display is done.
class EventNewMetaData : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1020);

    explicit EventNewMetaData(AppStream* stream);
    ~EventNewMetaData() override;
};
