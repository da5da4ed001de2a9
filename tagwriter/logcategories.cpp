/*
 * Defines the log categories, silent below warning level by default.
 */
#include "tagwriter/logcategories.h"

Q_LOGGING_CATEGORY(lcLumaset, "lumaset.window", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTagJobs, "lumaset.jobs", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTagEngine, "lumaset.engine", QtWarningMsg)
