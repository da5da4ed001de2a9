/*
 * Thin helpers between the program and the platform layer: autostart, starting programs, the
 * system version, windows and menus, opening addresses and files, and a paced wait. They keep no
 * state between calls. The version code is what ties several of them together: windowsVersionName
 * works it out, windowsVersion hands it on, and runElevated and isWow64 compare it with
 * kVistaCode. The code is also the position in versionName's table, so the two mapping functions
 * and the table have to change together.
 */
#include "qtextlib/systemhelpers.h"

#include "platform/win/autostart.h"
#include "platform/win/foregroundwindow.h"
#include "platform/win/logcategories.h"
#include "platform/win/osversion.h"
#include "platform/win/shellexecute.h"
#include "qtextlib/urlhelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QMutex>
#include <QProcess>
#include <QUrl>
#include <QWaitCondition>
#include <QWidget>

namespace QT_EXT {

namespace {

constexpr int kVistaCode = 8;
constexpr int kWaitStepMs = 100;

// The code of an NT-family version, 0 for none.
int ntVersionCode(int major, int minor)
{
    // Version 6.1 gives 9, while minor 2 and above share code 10. A major number not listed here
    // ends at 0, which windowsVersionName takes as not recognised.
    if (major == 4)
        return 5;
    if (major == 5)
        return minor == 0 ? 6 : 7;
    if (major == 6)
        return minor == 0 ? 8 : minor == 1 ? 9 : 10;
    return 0;
}

int windows9xCode(int minor)
{
    return minor == 0 ? 2 : minor == 10 ? 3 : minor == 90 ? 4 : 0;
}

QString versionName(int code)
{
    static const char* const kNames[] = {
        "Microsoft\u00ae Windows 3.1(TM)",       "Microsoft\u00ae Windows 95(TM) ",
        "Microsoft\u00ae Windows 98(TM) ",       "Microsoft\u00ae Windows Millenium(TM) ",
        "Microsoft\u00ae Windows NT(TM) ",       "Microsoft\u00ae Windows 2000(TM) ",
        "Microsoft\u00ae Windows XP(TM) ",       "Microsoft\u00ae Windows Vista(TM) ",
        "Microsoft\u00ae Windows 7(TM) ",        "Microsoft\u00ae Windows 8(TM) ",
    };
    // Codes count from 1, so code 9 reads entry 8. There is no range check: a code of 0 must not
    // get here, and windowsVersionName returns before that can happen. Each name but the first
    // ends in a blank, ready for the service pack text joined to it.
    return QString::fromUtf8(kNames[code - 1]);
}

} // namespace

bool isAutoStart(const QString& valueName, const QString& programPath)
{
    Q_UNUSED(programPath)
    return Win::hasAutostartEntry(valueName);
}

void setAutoStart(const QString& valueName, const QString& programPath, const QString& arguments, bool on)
{
    // splitCommand honours double quotes, so an argument with blanks in it has to be quoted in the
    // text to stay in one piece.
    if (on)
        Win::writeAutostartEntry(valueName, programPath, QProcess::splitCommand(arguments));
    else
        Win::removeAutostartEntry(valueName);
}

bool runElevated(const QString& program, const QStringList& arguments, bool elevate)
{
    return Win::shellExecute(program, arguments, elevate && windowsVersion() >= kVistaCode);
}

// Returns the platform id and writes the code only when the version was recognised. A caller
// therefore presets the code, as windowsVersion does with 0. The name may be null, the code may
// not.
int windowsVersionName(QString* name, int* code)
{
    Win::OsVersionInfo info;
    if (!Win::getVersionEx(info))
        return 0;
    int found = 0;
    if (info.platformId == 0)
        found = 1;
    else if (info.platformId == 1)
        found = windows9xCode(info.minorVersion);
    else if (info.platformId == 2)
        found = ntVersionCode(info.majorVersion, info.minorVersion);
    if (found == 0)
        return info.platformId;
    *code = found;
    if (name)
        *name = found == 1 ? versionName(found) : versionName(found) + info.csdVersion;
    return info.platformId;
}

int windowsVersion()
{
    int code = 0;
    windowsVersionName(nullptr, &code);
    return code;
}

bool isWow64()
{
    return windowsVersion() >= kVistaCode && Win::isWow64Process();
}

void bringToFront(QWidget* window)
{
    qCDebug(Win::lcPlatform) << "QT_EXT::bringToFront" << window;
    // Showing comes first because a hidden window can be neither activated nor raised.
    window->show();
    window->activateWindow();
    window->raise();
    Win::setForegroundWindow(window);
}

QAction* popupMenuAtCursor(const QList<QAction*>& actions, QObject* unused, int x, int y)
{
    Q_UNUSED(unused)
    QPoint position = QCursor::pos();
    if (x >= 0)
        position.setX(x);
    if (y >= 0)
        position.setY(y);
    // The menu's owner: a hidden tool window where the menu opens.
    auto* anchor = new QWidget(nullptr, Qt::Tool);
    anchor->setGeometry(10, 10, 10, 10);
    anchor->move(position);
    // exec blocks in its own event loop until the menu closes, so the anchor is needed until here
    // and no longer. The chosen action comes from the caller's list and is not touched by deleting
    // the anchor.
    QAction* chosen = QMenu::exec(actions, position, nullptr, anchor);
    delete anchor;
    return chosen;
}

bool openUrl(const QString& url)
{
    const QUrl address(url);
    // QUrl gives the scheme in lower case, so capitals in the typed address do not matter. An
    // address without a scheme has an empty one and is refused.
    const QString scheme = address.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
        qCWarning(Win::lcPlatform) << "QT_EXT::openUrl refused" << addressForLog(address);
        return false;
    }
    return QDesktopServices::openUrl(address);
}

bool openLocalFile(const QString& path)
{
    // fromLocalFile takes the path literally, so a "#" or "%" in a file name stays part of the
    // name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void waitMilliseconds(int milliseconds, bool processEvents)
{
    // Both objects are local, so no other thread can signal them and each wait is there for its
    // timeout. For 250 the loop runs with 250, 150 and 50 left: three steps. Zero or less does not
    // wait at all. When events are processed, slots can run in the middle of the caller's
    // function, and their time comes on top.
    QMutex mutex;
    QWaitCondition condition;
    QMutexLocker lock(&mutex);
    for (int remaining = milliseconds; remaining > 0; remaining -= kWaitStepMs) {
        condition.wait(&mutex, kWaitStepMs);
        if (processEvents)
            QCoreApplication::processEvents();
    }
}

} // namespace QT_EXT
