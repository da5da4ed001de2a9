/*
 * Sends real key presses to an X display and checks that the player reacts through its global hot
 * keys or its own window. The playing world and the radio are set up once and shared, while each
 * test makes its own window. Hot keys are registered before the key press and released before the
 * window goes. The reaction arrives through the event loop, so the results are waited for.
 */
#include "platform/win/globalhotkeys.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"
#include "tests/support/xtestkeys.h"

#include <QGuiApplication>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <memory>

using namespace PlayingTesting;
using TestSupport::pressX11Key;

// Global hot keys and media keys pressed at a real X display act on the
// player.
class TestSaffrelHotkeyActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Global keys need the X11 platform of Qt. A skip here skips all tests of the class, and
        // the world is then never made.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Xvfb could not start");
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // Two stations have to play side by side for a next stream to exist.
        AppSettings::instance().SetMultipleStreams(true);
    }
    void cleanupTestCase() { m_world.reset(); }

    void theStreamHotkeyMakesTheNextStreamCurrent()
    {
        AppSettings::instance().SetStreamHotkey(QStringLiteral("Win+Z"));
        Saffrel window;
        window.registerHotkeys();
        QVERIFY(window.hotkeyIds().contains(101));
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        // Sets the starting point, so that the next stream is the second one.
        window.setCurrentStream(streams.at(0), false);
        pressX11Key({XK_Super_L}, XK_z);
        QTRY_COMPARE(window.currentStream(), streams.at(1));
        window.unregisterHotkeys();
        window.stopStreams(false, false);
    }

    void theMenuHotkeyOpensTheTrayMenuAtThePointer()
    {
        AppSettings::instance().SetMenuHotkey(QStringLiteral("Win+S"));
        Saffrel window;
        window.registerHotkeys();
        QVERIFY(window.hotkeyIds().contains(106));
        TestSupport::PopupMenuHelper menus;
        // The menu runs inside the wait, where the hot key arrives; the
        // helper has read it once its entries are there, and run() says
        // whether it opened.
        const bool opened = menus.run([&menus] {
            pressX11Key({XK_Super_L}, XK_s);
            static_cast<void>(TestSupport::waitFor([&menus] { return !menus.entries().isEmpty(); }, 15000));
        });
        window.unregisterHotkeys();
        QVERIFY(opened);
        QVERIFY(menus.texts().contains(QStringLiteral("Exit")));
    }

    // The test registers Win+X under the id itself, so the id decides the action and not the key.
    // From 60, id 102 gives 65 and id 103 gives 55.
    void volumeHotkeysChangeTheVolumeByFive_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("volume");
        QTest::newRow("up") << 102 << 65;
        QTest::newRow("down") << 103 << 55;
    }

    void volumeHotkeysChangeTheVolumeByFive()
    {
        QFETCH(int, id);
        QFETCH(int, volume);
        Saffrel window;
        window.setVolumeChanged(60, true);
        QVERIFY(Win::registerHotKey(&window, id, Win::ModWin, 'X'));
        pressX11Key({XK_Super_L}, XK_x);
        QTRY_COMPARE(BASS::CBass::GetGlobalStreamVolume(), volume);
        Win::unregisterHotKey(&window, id);
    }

    void theMediaVolumeKeyLowersTheVolumeThroughF8()
    {
        Saffrel window;
        // The panes hand the keys they leave to the program's window.
        setMainWindow(&window);
        window.show();
        window.activateWindow();
        // This key is not registered as a hot key here; it reaches the player only if the window
        // has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The first showing's start-up sets the saved volume.
        window.slot_selectFavs();
        // The schedule timer marks the end of the start-up. Setting 60 any earlier could be
        // overwritten by the saved volume, and the expected 55 would not come out.
        QTRY_VERIFY(window.scheduleTimer());
        window.setVolumeChanged(60, true);
        pressX11Key({}, XF86XK_AudioLowerVolume);
        QTRY_COMPARE(BASS::CBass::GetGlobalStreamVolume(), 55);
    }

private:
    // Held by pointer because it may only be made once the platform check has passed.
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN_X11(TestSaffrelHotkeyActions)
#include "test_saffrel_hotkeyactions.moc"
