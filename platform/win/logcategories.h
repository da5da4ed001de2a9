#pragma once

#include <QLoggingCategory>

namespace Win {

// The desktop and system layer: window messages between programs, the
// single-instance socket, session, hot keys, speech, scheduled tasks.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace Win
