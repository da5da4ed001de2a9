#pragma once

#include <QLoggingCategory>

namespace BASS {

// The audio engine: connecting, playing, recording and splitting streams.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
// Cover art and artist pages looked up for the song playing.
Q_DECLARE_LOGGING_CATEGORY(lcCoverArt)

} // namespace BASS
