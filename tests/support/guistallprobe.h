#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace TestSupport {

// Measures how long the GUI thread's event loop goes without turning: a
// short timer notes every firing, and the longest gap beyond its interval
// is a stall. Time the thread stood ready while other processes had the
// processor is left out, so a busy machine does not count as a stall; a
// wait or sleep of the thread still does. Made on the GUI thread; the code
// measured runs there too.
class GuiStallProbe : public QObject
{
    Q_OBJECT
public:
    explicit GuiStallProbe(QObject* parent = nullptr);

    void start();
    void stop();
    // Longest stall in milliseconds since start(), the current one included.
    qint64 longestStallMs() const;
    // From start() to stop(), or to now while running.
    qint64 measuredMs() const { return m_measured.isValid() ? m_measured.elapsed() : m_measuredMs; }

private:
    void tick();
    qint64 currentGapMs() const;
    // Nanoseconds this thread has spent ready to run but not running.
    static qint64 readyWaitNs();

    static constexpr int kIntervalMs = 10;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_measured;
    qint64 m_measuredMs = 0;
    qint64 m_readyWaitAtTick = 0;
    qint64 m_longestMs = 0;
};

// The longest stall over several runs of an action, each measured from its
// start until it returns (the action waits for what it does to end).
// Taking the worst of a few runs keeps a lucky run from hiding a stall.
qint64 longestStallOfRuns(int runs, const std::function<void()>& action);

} // namespace TestSupport
