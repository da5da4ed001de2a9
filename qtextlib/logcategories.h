#pragma once

#include <QLoggingCategory>

namespace QT_EXT {

// Web requests and pages, and the clients built on them.
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
// Settings files, the language and the backups of the user's data.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
// Widgets, dialogs and tool bars.
Q_DECLARE_LOGGING_CATEGORY(lcUi)

} // namespace QT_EXT
