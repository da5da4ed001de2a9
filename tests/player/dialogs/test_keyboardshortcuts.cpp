/*
 * Checks the chain from a stored shortcut to a numbered QAction and on to signal_shortcut.
 * createActions must run before actions() is used. The number travels in the action's data, which
 * counts from 1 while the list counts from 0.
 */
#include "player/dialogs/keyboardshortcuts.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QSignalSpy>

using namespace StorageTest;

class TestKeyboardShortcuts : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, so the program folder is set before they touch the settings.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }

    void tenNumberedActionsTakeTheirShortcutsFromTheSettings()
    {
        // Stored before createActions, so that action 3, at index 2, has a known shortcut.
        settings().SetKeyboardShortcut(3, QStringLiteral("Ctrl+Alt+J"));
        KeyboardShortcuts shortcuts;
        shortcuts.createActions();
        const QList<QAction*> actions = shortcuts.actions();
        QCOMPARE(actions.size(), 10);
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions.at(i)->data().toInt(), i + 1);
            QCOMPARE(actions.at(i)->parent(), &shortcuts);
            QCOMPARE(actions.at(i)->shortcut(), QKeySequence(settings().GetKeyboardShortcut(i + 1)));
        }
        QCOMPARE(actions.at(2)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+J")));
    }

    void aTriggeredActionReportsItsNumber()
    {
        KeyboardShortcuts shortcuts;
        shortcuts.createActions();
        QSignalSpy reported(&shortcuts, &KeyboardShortcuts::signal_shortcut);
        // Index 4 holds number 5, which is what the signal has to carry.
        shortcuts.actions().at(4)->trigger();
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().first().toInt(), 5);
    }

    void anActionWithoutANumberReportsNothing()
    {
        KeyboardShortcuts shortcuts;
        QAction stray;
        connect(&stray, &QAction::triggered, &shortcuts, &KeyboardShortcuts::slot_Action);
        QSignalSpy reported(&shortcuts, &KeyboardShortcuts::signal_shortcut);
        // The stray action has no data, so there is no number to report.
        stray.trigger();
        // Called directly, the slot has no sending action at all, and it must stay silent here
        // too.
        shortcuts.slot_Action();
        QCOMPARE(reported.count(), 0);
    }
};

VELMORA_TEST_MAIN(TestKeyboardShortcuts)
#include "test_keyboardshortcuts.moc"
