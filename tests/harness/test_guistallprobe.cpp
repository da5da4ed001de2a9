#include "tests/support/testmain.h"

#include "tests/support/guistallprobe.h"

#include <QThread>

class TestGuiStallProbe : public QObject
{
    Q_OBJECT
private slots:
    void aBlockedLoopIsMeasuredAsAStall()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        QTest::qWait(30);
        QThread::msleep(200);
        QTest::qWait(30);
        probe.stop();
        QVERIFY2(probe.longestStallMs() >= 180, qPrintable(QString::number(probe.longestStallMs())));
    }

    void aStallStillRunningCounts()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        QThread::msleep(100);
        QVERIFY(probe.longestStallMs() >= 80);
    }
};

VELMORA_TEST_MAIN(TestGuiStallProbe)
#include "test_guistallprobe.moc"
