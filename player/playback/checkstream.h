#pragma once

#include "player/playback/appstream.h"

namespace nsConnectLog {

// The stream controller of the connection checker: a connect ends with an
// open channel that is not played, so the check hears nothing, starts no
// recording and tells the main window nothing.
class CheckStream : public AppStream
{
    Q_OBJECT
public:
    CheckStream() = default;
    ~CheckStream() override;

    void OnStreamConnected() override;
};

} // namespace nsConnectLog
