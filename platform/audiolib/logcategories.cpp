/*
 * Defines the audio log category, which by default shows warnings and above.
 */
#include "platform/audiolib/logcategories.h"

namespace AudioLib {

Q_LOGGING_CATEGORY(lcAudio, "velmora.audio", QtWarningMsg)

} // namespace AudioLib
