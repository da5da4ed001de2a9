#pragma once

#include <QLoggingCategory>

namespace AudioLib {

// The audio layer's trace, with what ALSA and JACK report while PortAudio
// looks for devices; debug lines are off unless the rules turn them on.
Q_DECLARE_LOGGING_CATEGORY(lcAudio)

} // namespace AudioLib
