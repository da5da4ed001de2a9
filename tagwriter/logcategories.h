#pragma once

#include <QLoggingCategory>

// The tag writer's areas: the window and its commands, the job queue and
// journal, the tag engine.
Q_DECLARE_LOGGING_CATEGORY(lcLumaset)
Q_DECLARE_LOGGING_CATEGORY(lcTagJobs)
Q_DECLARE_LOGGING_CATEGORY(lcTagEngine)
