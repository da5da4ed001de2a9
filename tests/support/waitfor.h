#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace TestSupport {

// Waits until `done` holds, at most `timeoutMs`, and tells whether it does.
// QTest::qWaitFor runs one pass of the event loop and then sleeps 10 ms
// between its checks, so work that goes on a turn of the loop at a time (a
// long reply parsed a slice per turn, a fade, a connect's steps) advances a
// hundred turns a second in a test; here the loop runs the whole time, as in
// the program, and `done` is checked between runs of kCheckMs.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs = 5000)
{
    constexpr int kCheckMs = 10;
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    do {
        QEventLoop loop;
        QTimer::singleShot(qBound<qint64>(0, deadline.remainingTime(), kCheckMs), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
    } while (!deadline.hasExpired());
    return false;
}

} // namespace TestSupport
