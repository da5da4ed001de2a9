/*
 * Switches the display off and on through TaskBarWin and reads the state back each time; skipped
 * with a reason where DPMS is missing.
 */
#include "platform/win/displaypower.h"
#include "player/dialogs/taskbarwin.h"
#include "tests/support/dpmsserver.h"
#include "tests/support/testmain.h"

// The display-off and display-on hot keys, on the test's own X server.
class TestTaskBarWinDisplayPower : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (const QString missing = TestSupport::missingDpms(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void theHotKeysSwitchTheDisplay()
    {
        // Off comes first, since a display that is already on would not show whether monitorOn()
        // works.
        TaskBarWin::monitorOff();
        QVERIFY(!Win::isDisplayOn());
        TaskBarWin::monitorOn();
        QVERIFY(Win::isDisplayOn());
    }
};

VELMORA_TEST_MAIN_X11(TestTaskBarWinDisplayPower)
#include "test_taskbarwindisplaypower.moc"
