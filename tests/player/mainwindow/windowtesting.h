#pragma once

#include "player/mainwindow/saffrel.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

// The main window built in the test process, installed (settings and data
// in the test's home).
namespace WindowTesting {

const QString kSeparator = QStringLiteral("—");

// Call before anything reads the settings.
inline void useInstalledProgram()
{
    TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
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
