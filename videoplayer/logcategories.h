#pragma once

#include <QLoggingCategory>

// The video player's areas: the window and its commands, the page bridge.
Q_DECLARE_LOGGING_CATEGORY(lcCorvane)
Q_DECLARE_LOGGING_CATEGORY(lcPageBridge)
