#pragma once

#include "player/mainwindow/saffrel.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/startuphold.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"
#include "tests/support/waitfor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <QTest>

// The main window built in the test process, installed (settings and data
// in the test's home).
namespace WindowTesting {

const QString kSeparator = QStringLiteral("—");

// The program's shipped databases, which every account's copy starts from.
inline void installDatabaseTemplates()
{
    const QString folder = StorageTest::installedFilesFolder() + QStringLiteral("/Database");
    QDir().mkpath(folder);
    const QDir templates(QStringLiteral(VELMORA_DATABASE_TEMPLATES));
    for (const QString& name : templates.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        QFile::copy(templates.filePath(name), folder + QLatin1Char('/') + name);
}

// A loopback port where nothing listens: the directory refuses at once.
inline const QString kClosedDirectory = QStringLiteral("http://127.0.0.1:9/");

// The directory the windows of the test process ask.
inline void useDirectory(const QString& url)
{
    AppSettings::setDirectoryUrl(url);
}

// Call before anything reads the settings. The deferred start-up of a
// window loads the lists from the databases and asks the directory, so
// the test never reaches the maker's.
inline void useInstalledProgram()
{
    TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
    installDatabaseTemplates();
    useDirectory(kClosedDirectory);
}

// A registered window whose start-up ran while no directory answered (so
// no sign-in is asked for), which then asks the directory at the address.
// A test's own kind of window is a Saffrel made without arguments.
template <class Window = Saffrel>
Window* startOfflineWindow(const QString& directoryUrl)
{
    auto* window = new Window;
    setMainWindow(window);
    window->slot_selectFavs();
    if (!TestSupport::waitFor([window] { return window->isOffline(); }, 10000))
        qWarning("the window did not start offline");
    useDirectory(directoryUrl);
    return window;
}

// Holds the window's deferred start-up now: it switches panes, asks the
// directory (and for a sign-in) and opens the sound device, and a test that
// does not run it must not meet it halfway. The test programs hold it
// anyway (startuphold.h); a benchmark's window holds it only so.
inline void holdStartup(Saffrel& window)
{
    window.startupTimer()->stop();
}

// Opens the window's panes, as its start-up would, without the start-up.
inline void openPanes(Saffrel& window)
{
    holdStartup(window);
    window.tabsFrame->openPanes();
}

inline QString plainText(const QAction* action)
{
    return QString(action->text()).remove(QLatin1Char('&'));
}

// A menu as the user sees it: entries without their "&", adjacent
// separators as one, none at either end.
inline QStringList menuEntries(const QMenu* menu)
{
    QStringList entries;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        if (!action->isVisible())
            continue;
        if (!action->isSeparator())
            entries.append(plainText(action));
        else if (!entries.isEmpty() && entries.last() != kSeparator)
            entries.append(kSeparator);
    }
    if (!entries.isEmpty() && entries.last() == kSeparator)
        entries.removeLast();
    return entries;
}

// The letter after the "&" of each entry, lower case; empty when none.
inline QStringList mnemonics(const QMenu* menu)
{
    QStringList letters;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        const int index = action->text().indexOf(QLatin1Char('&'));
        if (!action->isSeparator() && index >= 0)
            letters.append(action->text().mid(index + 1, 1).toLower());
    }
    return letters;
}

// The window whose restart offers are only counted, so that an import or
// a rename does not start a new copy of the test program.
class RestartCountingWindow : public Saffrel
{
public:
    void askRestart(bool noQuestion, bool) override { restarts += noQuestion ? 1 : 0; }
    int restarts = 0;
};

} // namespace WindowTesting
