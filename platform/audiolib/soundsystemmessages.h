#pragma once

namespace AudioLib {

// ALSA and the JACK client library write their errors to the terminal, and
// PortAudio's device probe on a machine without a sound card or a JACK
// server makes them write many. Routed here, they become debug lines of the
// audio category: PortAudio reports what the layer needs to know itself.
class SoundSystemMessages
{
public:
    // Once per process, before PortAudio starts.
    static void route();
};

} // namespace AudioLib
