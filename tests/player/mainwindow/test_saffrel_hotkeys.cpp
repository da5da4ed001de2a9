/*
 * Compares the hot key ids a window reports after registering with the ids the system should have
 * granted it. Each test registers, compares the list and then unregisters, since a combination
 * still held would be refused to whoever asks for it next. The tests need the X11 platform and are
 * skipped on another one.
 */
#include "platform/win/globalhotkeys.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

#include <QGuiApplication>
#include <QWidget>

using namespace WindowTesting;

// The global hot keys the window registers on the X display: the menu key
// (106) and the stream key (101), each only when the system accepts it.
class TestSaffrelHotkeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Xvfb could not start");
    }

    // Removes the stored settings, so the keys set by one row are not left on disk for the next
    // test.
    void cleanup() { StorageTest::removeFile(StorageTest::settings().settingsFilePath()); }

    void acceptedHotkeysAreKept_data()
    {
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<QString>("streamKey");
        // The lists are compared element by element, so the order counts: 106 comes before 101.
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("defaults") << "Win+S" << "Win+Z" << QList<int>{106, 101};
        QTest::newRow("no menu key") << "" << "Win+Z" << QList<int>{101};
        QTest::newRow("no keys") << "" << "" << QList<int>();
    }

    void acceptedHotkeysAreKept()
    {
        QFETCH(QString, menuKey);
        QFETCH(QString, streamKey);
        StorageTest::settings().SetMenuHotkey(menuKey);
        StorageTest::settings().SetStreamHotkey(streamKey);
        Saffrel window;
        window.registerHotkeys();
        QTEST(window.hotkeyIds(), "ids");
        window.unregisterHotkeys();
        QVERIFY(window.hotkeyIds().isEmpty());
    }

    void combinationHeldElsewhereIsLeftOut()
    {
        QWidget holder;
        // Takes the window's default stream combination under an id of its own. The window's
        // request for 101 is then refused while 106 still succeeds, so one refusal must not cost
        // the other key.
        QVERIFY(Win::registerHotKey(&holder, 5, Win::ModWin, 'Z'));
        Saffrel window;
        window.registerHotkeys();
        QCOMPARE(window.hotkeyIds(), QList<int>{106});
        window.unregisterHotkeys();
        Win::unregisterHotKey(&holder, 5);
        // Registering again first gives the window's own keys back.
        window.registerHotkeys();
        window.registerHotkeys();
        QCOMPARE(window.hotkeyIds(), (QList<int>{106, 101}));
    }
};

VELMORA_TEST_MAIN_X11(TestSaffrelHotkeys)
#include "test_saffrel_hotkeys.moc"
