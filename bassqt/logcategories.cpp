/*
 * Defines the two logging categories; debug and info messages stay off by default.
 */
#include "bassqt/logcategories.h"

namespace BASS {

Q_LOGGING_CATEGORY(lcEngine, "velmora.engine", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCoverArt, "velmora.coverart", QtWarningMsg)

} // namespace BASS
