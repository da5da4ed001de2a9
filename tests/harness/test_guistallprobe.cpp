#include "tests/support/testmain.h"

#include "tests/support/guistallprobe.h"

#include <QThread>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace {

qint64 threadProcessorNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Work on the calling thread until it has had the processor this long.
void computeForMs(int ms)
{
    const qint64 start = threadProcessorNs();
    while (threadProcessorNs() - start < qint64(ms) * 1000000) {
    }
}

// Holds the calling thread and a thread that computes without end to one
// processor for its life, so that each gets about half of it.
class SharedProcessor
{
public:
    SharedProcessor()
    {
        pthread_getaffinity_np(pthread_self(), sizeof m_saved, &m_saved);
        CPU_ZERO(&m_one);
        CPU_SET(sched_getcpu(), &m_one);
        pthread_setaffinity_np(pthread_self(), sizeof m_one, &m_one);
        m_rival = std::thread([this] {
            pthread_setaffinity_np(pthread_self(), sizeof m_one, &m_one);
            m_running = true;
            while (!m_done) {
            }
        });
        while (!m_running)
            QThread::yieldCurrentThread();
    }

    ~SharedProcessor()
    {
        m_done = true;
        m_rival.join();
        pthread_setaffinity_np(pthread_self(), sizeof m_saved, &m_saved);
    }

private:
    cpu_set_t m_saved {};
    cpu_set_t m_one {};
    std::atomic<bool> m_running {false};
    std::atomic<bool> m_done {false};
    std::thread m_rival;
};

} // namespace

class TestGuiStallProbe : public QObject
{
    Q_OBJECT
private slots:
    void workBetweenTwoTurnsOfTheLoopIsAStall()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        QTest::qWait(30);
        computeForMs(200);
        QTest::qWait(30);
        probe.stop();
        QVERIFY2(probe.longestStallMs() >= 180, qPrintable(probe.figures().text()));
        QVERIFY(probe.longestWallMs() >= probe.longestStallMs());
    }

    void aStallStillRunningCounts()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        computeForMs(100);
        QVERIFY2(probe.longestStallMs() >= 80, qPrintable(probe.figures().text()));
    }

    // A busy machine: the thread waits for the processor as long as it
    // works. Only the work is the stall; the clock shows both.
    void timeWaitingForTheProcessorIsNoStall()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        QTest::qWait(30);
        {
            SharedProcessor shared;
            computeForMs(100);
        }
        QTest::qWait(30);
        probe.stop();
        const TestSupport::StallFigures figures = probe.figures();
        QVERIFY2(figures.processorMs >= 90 && figures.processorMs < 150, qPrintable(figures.text()));
        QVERIFY2(figures.wallMs >= 150, qPrintable(figures.text()));
    }

    // What the thread waits for, the probe does not tell from a busy
    // machine's waits: the clock shows it, the stall does not.
    void aSleepShowsOnlyOnTheClock()
    {
        TestSupport::GuiStallProbe probe;
        probe.start();
        QTest::qWait(30);
        QThread::msleep(200);
        QTest::qWait(30);
        probe.stop();
        const TestSupport::StallFigures figures = probe.figures();
        QVERIFY2(figures.processorMs < 50, qPrintable(figures.text()));
        QVERIFY2(figures.wallMs >= 180, qPrintable(figures.text()));
    }

    void theLongestOfSeveralRunsCountsAndTheTidyingBetweenDoesNot()
    {
        int run = 0;
        int tidied = 0;
        const TestSupport::StallFigures longest = TestSupport::longestStallOfRuns(
            3,
            [&run] {
                QTest::qWait(20);
                computeForMs(++run == 2 ? 120 : 10);
                QTest::qWait(20);
            },
            [&tidied] {
                ++tidied;
                computeForMs(300);
            });
        QCOMPARE(tidied, 3);
        QVERIFY2(longest.processorMs >= 110 && longest.processorMs < 300, qPrintable(longest.text()));
    }
};

VELMORA_TEST_MAIN(TestGuiStallProbe)
#include "test_guistallprobe.moc"
