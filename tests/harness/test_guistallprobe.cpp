#include "tests/support/testmain.h"

#include "tests/support/guistallprobe.h"

#include <QElapsedTimer>

class TestGuiStallProbe : public QObject
{
    Q_OBJECT
private slots:
    void aBlockedLoopIsMeasuredAsAStall()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        QTest::qWait(30);
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 200) {
        }
        QTest::qWait(30);
        probe.stop();
        QVERIFY2(probe.longestStallMs() >= 180, qPrintable(QString::number(probe.longestStallMs())));
    }

    void aStallStillRunningCounts()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 100) {
        }
        QVERIFY(probe.longestStallMs() >= 80);
    }
};

VELMORA_TEST_MAIN(TestGuiStallProbe)
#include "test_guistallprobe.moc"
