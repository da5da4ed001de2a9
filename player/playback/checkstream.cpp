#include "player/playback/checkstream.h"

namespace nsConnectLog {

CheckStream::~CheckStream() = default;

// No syncs, no play, no connected event, no bitrate check.
void CheckStream::OnStreamConnected()
{
}

} // namespace nsConnectLog
