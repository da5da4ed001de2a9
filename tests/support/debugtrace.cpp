#include "tests/support/debugtrace.h"

#include <QLoggingCategory>

namespace TestSupport {

namespace {

int g_depth = 0;

} // namespace

// The test processes set no rules of their own, so none is what comes back.
DebugTrace::DebugTrace()
{
    if (g_depth++ == 0)
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.*.debug=true"));
}

DebugTrace::~DebugTrace()
{
    if (--g_depth == 0)
        QLoggingCategory::setFilterRules(QString());
}

} // namespace TestSupport
