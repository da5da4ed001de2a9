/*
 * Both categories start at warning level, so their debug lines stay silent until a logging rule
 * enables them.
 */
#include "videoplayer/logcategories.h"

Q_LOGGING_CATEGORY(lcCorvane, "corvane.window", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPageBridge, "corvane.bridge", QtWarningMsg)
