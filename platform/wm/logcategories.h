#pragma once

#include <QLoggingCategory>

// The Windows Media metadata layer.
Q_DECLARE_LOGGING_CATEGORY(lcWindowsMedia)
