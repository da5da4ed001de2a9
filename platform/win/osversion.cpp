/*
 * Gives a fixed system version and compares Qt's build and run-time architecture names.
 */
#include "platform/win/osversion.h"

#include <QSysInfo>

namespace Win {

bool getVersionEx(OsVersionInfo& info)
{
    info.platformId = 2;
    info.majorVersion = 6;
    info.minorVersion = 2;
    info.csdVersion.clear();
    return true;
}

bool isWow64Process()
{
    // Only i386 on x86_64 counts; other pairs give false.
    return QSysInfo::buildCpuArchitecture() == QLatin1String("i386")
           && QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64");
}

} // namespace Win
