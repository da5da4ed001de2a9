/*
 * Defines the Windows Media log category; debug and info messages start disabled.
 */
#include "platform/wm/logcategories.h"

Q_LOGGING_CATEGORY(lcWindowsMedia, "velmora.wm", QtWarningMsg)
