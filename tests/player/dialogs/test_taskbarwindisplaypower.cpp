#include "platform/win/displaypower.h"
#include "player/dialogs/taskbarwin.h"
#include "tests/support/testmain.h"

// The display-off and display-on hot keys, on the test's own X server.
class TestTaskBarWinDisplayPower : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X server for the test");
        if (!Win::hasDisplayPowerControl())
            QSKIP("the X server offers no DPMS");
    }

    void theHotKeysSwitchTheDisplay()
    {
        TaskBarWin::monitorOff();
        QVERIFY(!Win::isDisplayOn());
        TaskBarWin::monitorOn();
        QVERIFY(Win::isDisplayOn());
    }
};

VELMORA_TEST_MAIN_X11(TestTaskBarWinDisplayPower)
#include "test_taskbarwindisplaypower.moc"
