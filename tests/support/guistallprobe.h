#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <ctime>
#include <functional>

namespace TestSupport {

// The longest stall a probe saw: the GUI thread's own processor time in
// one gap between two turns of its event loop, which is what the stall
// bounds hold; and the longest gap on the clock, which a busy machine
// stretches (the thread waits for a processor, for its memory, for a lock
// a descheduled thread holds), for the failure message.
struct StallFigures
{
    qint64 processorMs = 0;
    qint64 wallMs = 0;

    // Each figure the longer of the two.
    void takeLonger(const StallFigures& other);
    // "12 ms of processor time (longest gap 95 ms wall)".
    QString text() const;
};

// Measures how long the GUI thread's event loop goes without turning: a
// short timer notes every firing, and each gap between two firings counts
// by the processor time the thread itself spent in it. So work done on the
// GUI thread is a stall however busy the machine is, and time the thread
// stood waiting for a processor is not; the gap on the clock is kept beside
// it. Made on the GUI thread; the code measured runs there too.
class GuiStallProbe : public QObject
{
    Q_OBJECT
public:
    explicit GuiStallProbe(QObject* parent = nullptr);

    void start();
    void stop();
    // Longest stall in milliseconds of processor time since start(), the
    // current gap included.
    qint64 longestStallMs() const;
    // Longest gap on the clock beyond the timer's interval, the current one included.
    qint64 longestWallMs() const;
    StallFigures figures() const { return {longestStallMs(), longestWallMs()}; }
    // From start() to stop(), or to now while running.
    qint64 measuredMs() const { return m_measured.isValid() ? m_measured.elapsed() : m_measuredMs; }

private:
    void tick();
    qint64 currentProcessorMs() const;
    qint64 currentWallMs() const;
    qint64 threadProcessorNs() const;

    static constexpr int kIntervalMs = 10;
    QTimer m_timer;
    // The processor clock of the thread that made the probe.
    clockid_t m_threadClock;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_measured;
    qint64 m_measuredMs = 0;
    qint64 m_processorAtTick = 0;
    qint64 m_longestMs = 0;
    qint64 m_longestWallMs = 0;
};

// The longest stall over several runs of an action, each measured from its
// start until it returns (the action waits for what it does to end).
// Taking the worst of a few runs keeps a lucky run from hiding a stall.
// `between`, when given, runs after each run, unmeasured: the test's own
// tidying is no stall of the program's.
StallFigures longestStallOfRuns(int runs, const std::function<void()>& action,
                                const std::function<void()>& between = {});

} // namespace TestSupport
