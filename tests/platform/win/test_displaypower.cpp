#include "platform/win/displaypower.h"
#include "tests/support/dpmsserver.h"
#include "tests/support/testmain.h"

#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace {

bool isDpmsEnabled()
{
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    DPMSInfo(QX11Info::display(), &level, &enabled);
    return enabled;
}

void setDpmsEnabled(bool enabled)
{
    enabled ? DPMSEnable(QX11Info::display()) : DPMSDisable(QX11Info::display());
    XSync(QX11Info::display(), False);
}

} // namespace

// The display's power on the test's own X server: switching it off needs
// DPMS enabled, and the display coming back puts back what the user had.
class TestDisplayPower : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (const QString missing = TestSupport::missingDpms(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    // A user who had DPMS off (a presentation, a video) gets it off again.
    void theDisplayComingBackPutsBackThePowerSaving_data()
    {
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<int>("offPresses");
        QTest::newRow("enabled") << true << 1;
        QTest::newRow("disabled") << false << 1;
        QTest::newRow("disabled, off pressed twice") << false << 2;
    }

    void theDisplayComingBackPutsBackThePowerSaving()
    {
        QFETCH(bool, enabledBefore);
        QFETCH(int, offPresses);
        setDpmsEnabled(enabledBefore);
        for (int i = 0; i < offPresses; ++i)
            QVERIFY(Win::setDisplayPower(false));
        QVERIFY(!Win::isDisplayOn());
        QVERIFY(Win::setDisplayPower(true));
        QVERIFY(Win::isDisplayOn());
        QCOMPARE(isDpmsEnabled(), enabledBefore);
    }

    // With DPMS off the display is on already: the on key leaves it so.
    void theOnKeyLeavesPowerSavingOffAsItFoundIt()
    {
        setDpmsEnabled(false);
        QVERIFY(Win::setDisplayPower(true));
        QVERIFY(!isDpmsEnabled());
        QVERIFY(Win::isDisplayOn());
    }
};

VELMORA_TEST_MAIN_X11(TestDisplayPower)
#include "test_displaypower.moc"
