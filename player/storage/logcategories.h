#pragma once

#include <QLoggingCategory>

// The player's own areas; the libraries below declare theirs (the engine,
// the audio layer, the network, settings and widgets, the platform).
// Station databases and their statements.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
// The streams the player plays and records, schedules and clean-ups.
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
// The main window and the program's start.
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
// The panes and their lists.
Q_DECLARE_LOGGING_CATEGORY(lcPanes)
