/*
 * Registers hotkeys for windows and presses the keys on the X server, then looks at which ids
 * reach the window. A press travels from the simulated key through the X server to a HotkeyEvent,
 * which the test window notes in its list. Combinations are grabs on a server shared by the tests,
 * so each test gives back what it registered.
 */
#include "platform/win/globalhotkeys.h"
#include "tests/support/testmain.h"
#include "tests/support/xtestkeys.h"

#include <QX11Info>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr int kKeyS = 'S';
constexpr int kKeyF9 = 0x78;

class HotkeyWindow : public QWidget
{
public:
    bool event(QEvent* event) override
    {
        // The type is checked before the cast, as the other events that pass here are of other
        // classes.
        if (event->type() == Win::HotkeyEvent::kType)
            ids << static_cast<Win::HotkeyEvent*>(event)->id();
        return QWidget::event(event);
    }
    QList<int> ids;
};

} // namespace

class TestGlobalHotkeys : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!QX11Info::isPlatformX11())
            QSKIP("Xvfb could not start");
    }

    void pressedHotkeyReachesItsWindowWithItsId()
    {
        HotkeyWindow window;
        QVERIFY(Win::registerHotKey(&window, 7, Win::ModControl | Win::ModShift, kKeyS));
        TestSupport::pressX11Key({XK_Control_L, XK_Shift_L}, XK_s);
        QTRY_COMPARE(window.ids, QList<int>{7});

        // Control+S without Shift must not fire. No event marks that nothing happens, so the test
        // waits 200 ms and expects the list to be unchanged.
        TestSupport::pressX11Key({XK_Control_L}, XK_s);
        QTest::qWait(200);
        QCOMPARE(window.ids, QList<int>{7});
        QVERIFY(Win::unregisterHotKey(&window, 7));
    }

    void winModifierIsSuper()
    {
        HotkeyWindow window;
        QVERIFY(Win::registerHotKey(&window, 3, Win::ModWin, kKeyF9));
        TestSupport::pressX11Key({XK_Super_L}, XK_F9);
        QTRY_COMPARE(window.ids, QList<int>{3});
        Win::unregisterHotKey(&window, 3);
    }

    void combinationHeldByAnotherProgramIsRefused()
    {
        Display* other = XOpenDisplay(nullptr);
        QVERIFY(other);
        const KeyCode keycode = XKeysymToKeycode(other, XK_s);
        XGrabKey(other, keycode, Mod1Mask, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
        // The grab is made on a second connection. Without the sync it could still sit in that
        // connection's buffer when registerHotKey asks for the same keys.
        XSync(other, False);

        HotkeyWindow window;
        QVERIFY(!Win::registerHotKey(&window, 1, Win::ModAlt, kKeyS));
        // The X server drops a client's grabs when its connection closes, which frees Alt+S.
        XCloseDisplay(other);
        QVERIFY(Win::registerHotKey(&window, 1, Win::ModAlt, kKeyS));
        Win::unregisterHotKey(&window, 1);
    }

    void combinationHeldByAnotherHotkeyIsRefused()
    {
        HotkeyWindow first;
        HotkeyWindow second;
        QVERIFY(Win::registerHotKey(&first, 1, Win::ModAlt | Win::ModShift, kKeyS));
        QVERIFY(!Win::registerHotKey(&second, 2, Win::ModAlt | Win::ModShift, kKeyS));
        QVERIFY(Win::unregisterHotKey(&first, 1));
        // The first call removed the id, so a second one has nothing to remove and returns false.
        QVERIFY(!Win::unregisterHotKey(&first, 1));
        QVERIFY(Win::registerHotKey(&second, 2, Win::ModAlt | Win::ModShift, kKeyS));
        Win::unregisterHotKey(&second, 2);
    }

    void destroyedWindowGivesItsHotkeysBack()
    {
        auto* window = new HotkeyWindow;
        QVERIFY(Win::registerHotKey(window, 1, Win::ModControl, kKeyF9));
        // Deleted without unregistering: the next registration succeeds only if the destruction
        // released the grab.
        delete window;
        HotkeyWindow next;
        QVERIFY(Win::registerHotKey(&next, 1, Win::ModControl, kKeyF9));
        Win::unregisterHotKey(&next, 1);
    }

    void keysWithoutAKeyAreRefused_data()
    {
        QTest::addColumn<int>("virtualKey");
        QTest::newRow("no key for the character") << -1;
        QTest::newRow("no key") << 0;
        // 0x153 is 0x100 for Shift plus 0x53 for S. The caller has to split off the high byte, as
        // the key is not masked here.
        QTest::newRow("shift state in the high byte") << 0x153;
    }

    void keysWithoutAKeyAreRefused()
    {
        QFETCH(int, virtualKey);
        HotkeyWindow window;
        QVERIFY(!Win::registerHotKey(&window, 1, Win::ModControl, virtualKey));
    }
};

VELMORA_TEST_MAIN_X11(TestGlobalHotkeys)
#include "test_globalhotkeys.moc"
