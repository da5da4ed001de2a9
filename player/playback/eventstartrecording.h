#pragma once

#include "player/playback/eventstream.h"

// Asks the main window to record the stream's new Last.fm or list track.
class EventStartRecording : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1003);

    explicit EventStartRecording(AppStream* stream);
    ~EventStartRecording() override;
};
