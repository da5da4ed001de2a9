#pragma once

#include <QString>

namespace Win {

// What GetVersionExW reports about the system.
struct OsVersionInfo
{
    int platformId = 0; // 2: the NT family
    int majorVersion = 0;
    int minorVersion = 0;
    QString csdVersion; // service pack text, often empty
};

// Linux answers as the newest Windows the program knows (6.2, the NT family,
// no service pack), so callers take their modern paths. Always succeeds.
bool getVersionEx(OsVersionInfo& info);

// True for a 32-bit build running on a 64-bit system.
bool isWow64Process();

} // namespace Win
