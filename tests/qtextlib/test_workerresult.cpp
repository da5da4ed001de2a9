/*
 * Checks that QT_EXT::runOnWorker does its work off the calling thread and hands the result to the
 * done function on the context's thread, by way of event processing. One test starts many jobs,
 * one collects a result with processEvents alone, and one destroys the context while the work is
 * still running.
 */
#include "qtextlib/workerresult.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

class TestWorkerResult : public QObject
{
    Q_OBJECT
private slots:
    void eachResultReachesDoneOnTheContextsThread_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one job") << 1;
        // More jobs than the global pool has threads, so some must wait their turn: with 8 threads
        // there are 25.
        QTest::newRow("more jobs than workers") << 3 * QThreadPool::globalInstance()->maxThreadCount() + 1;
    }

    void eachResultReachesDoneOnTheContextsThread()
    {
        QFETCH(int, jobs);
        QObject context;
        QList<int> results;
        bool allOnContextThread = true;
        std::atomic<bool> workOnGuiThread {false};
        QThread* const gui = QThread::currentThread();
        for (int i = 0; i < jobs; ++i) {
            // The work takes i by value, since the loop has moved on by the time a job runs.
            QT_EXT::runOnWorker<int>(
                &context,
                [i, gui, &workOnGuiThread] {
                    if (QThread::currentThread() == gui)
                        workOnGuiThread = true;
                    return i * i;
                },
                [&](int result) {
                    allOnContextThread = allOnContextThread && QThread::currentThread() == context.thread();
                    results.append(result);
                });
        }
        // This macro processes events between its checks, which lets the results come in.
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), jobs, 10000);
        QVERIFY(allOnContextThread);
        QVERIFY(!workOnGuiThread);
        // Jobs may end in any order. The squares rise with i, so after sorting, i * i belongs at
        // index i.
        std::sort(results.begin(), results.end());
        for (int i = 0; i < jobs; ++i)
            QCOMPARE(results.at(i), i * i);
    }

    // Not only an event loop's turns: a plain processEvents delivers it too.
    void aResultArrivesThroughProcessEvents()
    {
        QObject context;
        bool arrived = false;
        QT_EXT::runOnWorker<int>(&context, [] { return 7; }, [&arrived](int result) { arrived = result == 7; });
        QElapsedTimer clock;
        clock.start();
        while (!arrived && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QVERIFY(arrived);
    }

    void doneIsNeverCalledOnceTheContextIsGone()
    {
        auto context = std::make_unique<QObject>();
        QSemaphore started;
        QSemaphore release;
        std::atomic<bool> called {false};
        QT_EXT::runOnWorker<QString>(
            context.get(),
            [&started, &release] {
                started.release();
                release.acquire();
                return QStringLiteral("late");
            },
            [&called](const QString&) { called = true; });
        // The order matters: the work is known to be running before the context goes, and may end
        // only afterwards, so its result is sure to come too late.
        started.acquire();
        context.reset();
        release.release();
        // Once the worker is done, a call queued by mistake would be delivered by processEvents
        // and seen by the check. The wait also keeps the semaphores alive for as long as the work
        // uses them.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }
};

VELMORA_TEST_MAIN(TestWorkerResult)
#include "test_workerresult.moc"
