#pragma once

#include <QString>

namespace Win {

// The crash reporter: handlers of SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGABRT on an alternate stack. The first fault writes ERRORLOG.TXT
// (owner-only, links not followed) into the temporary folder, then starts
// the helper program with the program's path, unless a debugger traces the
// process; the signal's default action then ends the process. Everything the
// handler cannot safely get (paths, user, processors, time zone) is taken
// here. Install once, from the GUI thread; it covers every thread after.
void installCrashHandler(const QString& helperPath, const QString& versionText);

} // namespace Win
