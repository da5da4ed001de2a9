/*
 * Defines the category with warnings as its threshold, so debug messages stay silent by default.
 */
#include "platform/win/logcategories.h"

namespace Win {

Q_LOGGING_CATEGORY(lcPlatform, "velmora.platform", QtWarningMsg)

} // namespace Win
