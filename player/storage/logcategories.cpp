/*
 * Defines four log categories that by default let through warnings and worse.
 */
#include "player/storage/logcategories.h"

Q_LOGGING_CATEGORY(lcDatabase, "velmora.database", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlayback, "velmora.playback", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindow, "velmora.window", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPanes, "velmora.panes", QtWarningMsg)
