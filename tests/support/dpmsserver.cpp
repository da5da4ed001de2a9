/*
 * Checks the Qt platform first and the server's DPMS support second, and returns the first
 * obstacle found as text.
 */
#include "tests/support/dpmsserver.h"

#include "platform/win/displaypower.h"

#include <QGuiApplication>

namespace TestSupport {

QString missingDpms()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("no X server for the test");
    if (!Win::hasDisplayPowerControl())
        return QStringLiteral("the X server offers no DPMS");
    return QString();
}

} // namespace TestSupport
