/*
 * Defines the logging categories; debug and info messages stay off by default.
 */
#include "qtextlib/logcategories.h"

namespace QT_EXT {

Q_LOGGING_CATEGORY(lcNetwork, "velmora.network", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "velmora.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "velmora.ui", QtWarningMsg)

} // namespace QT_EXT
