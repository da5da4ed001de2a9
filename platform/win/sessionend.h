#pragma once

#include <QObject>

class QSocketNotifier;

namespace Win {

// The end of the session as Linux announces it to a program: SIGTERM (log
// out, shut down, kill), SIGHUP (the terminal went away) and SIGINT (Ctrl+C).
// Windows closes a program's windows in order then; here the signal becomes
// `signal_sessionEnding` on the GUI thread, so the program can end its event
// loop and take its window down as usual. One watcher per process.
class SessionEnd : public QObject
{
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

signals:
    void signal_sessionEnding(int signalNumber);

private slots:
    void slot_readSignal();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace Win
