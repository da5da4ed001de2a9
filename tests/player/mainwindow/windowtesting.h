#pragma once

#include "player/mainwindow/saffrel.h"
#include "player/services/brontalradioapi.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStringList>

// The main window built in the test process, installed (settings and data
// in the test's home).
namespace WindowTesting {

const QString kSeparator = QStringLiteral("—");

// A loopback port where nothing listens: the directory refuses at once.
inline const QString kClosedDirectory = QStringLiteral("http://127.0.0.1:9/");

// The directory the window and the programs the test starts ask.
inline void useDirectory(const QString& url)
{
    QSettings shared(StorageTest::defaultDataFolder() + QStringLiteral("/Ondrel/Velmora.ini"), QSettings::IniFormat);
    shared.setValue(QStringLiteral("Services/Directory"), url);
    BrontalRadioAPI::setDirectoryUrl(url);
}

// Call before anything reads the settings. The deferred start-up of a
// window in the test asks the directory, so it never reaches the maker's.
inline void useInstalledProgram()
{
    TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
    useDirectory(kClosedDirectory);
}

// The program's shipped databases, which every account's copy starts from.
inline void installDatabaseTemplates()
{
    const QString folder = StorageTest::installedProgramFolder() + QStringLiteral("/Database");
    QDir().mkpath(folder);
    const QDir templates(QStringLiteral(VELMORA_DATABASE_TEMPLATES));
    for (const QString& name : templates.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        QFile::copy(templates.filePath(name), folder + QLatin1Char('/') + name);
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

} // namespace WindowTesting
