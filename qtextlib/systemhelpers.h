#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QObject;
class QWidget;

namespace QT_EXT {

// Helpers around the system shell and windows. GUI thread only.

// Start with the session: an autostart entry named after the value name.
// The program path plays no part in the test.
bool isAutoStart(const QString& valueName, const QString& programPath);
// The entry starts the program with the arguments (split as a command line
// is); off removes it.
void setAutoStart(const QString& valueName, const QString& programPath, const QString& arguments, bool on);
// Starts the program with each argument as one argument; elevated (through
// pkexec) when asked for on a system of code 8 or above.
bool runElevated(const QString& program, const QStringList& arguments, bool elevate);

// Version codes 1 to 10 of the Windows versions (8 and above: Vista or
// later). Linux answers as the newest, code 10.
int windowsVersionName(QString* name, int* code);
int windowsVersion();
bool isWow64();

void bringToFront(QWidget* window);
// Shows a menu of the actions at (x, y), a coordinate below 0 meaning the
// mouse's; returns the chosen action, null when none.
QAction* popupMenuAtCursor(const QList<QAction*>& actions, QObject* unused, int x, int y);

// Opens http, https and mailto addresses with the desktop's handler; any
// other address is refused (local files go through openLocalFile). False
// when refused or when the desktop has no program for it.
bool openUrl(const QString& url);
// Opens a file with its program, or a folder in the file manager; false
// when no program took it.
bool openLocalFile(const QString& path);

// Sleeps in steps of 100 ms, processing the GUI's events between steps
// when asked; 150 ms thus sleeps 200 ms.
void waitMilliseconds(int milliseconds, bool processEvents);

} // namespace QT_EXT
