#pragma once

#include "bassqt/bassqt.h"

#include <QThread>

#include <atomic>

namespace BASS {

// Connects one stream off the GUI thread: an address given for the run,
// else its playlist addresses when it has some, else its station's address.
// The result comes as the stream's own events; signal_Finished only says
// that the attempt is over.
// Threads: run() works on the new thread; Cancel, SetReverse and SetAddress
// are called on the GUI thread. The flags are atomic: the GUI thread writes
// them while run() reads them. The address is set before the run starts.
class QtBassConnectThread : public QThread
{
    Q_OBJECT
public:
    QtBassConnectThread(BassQt* stream, QObject* parent);
    ~QtBassConnectThread() override;

    // Asks a running connect to give up at its next check and returns at
    // once; the argument is not used.
    void Cancel(int wait);
    bool IsCanceled() const { return m_canceled; }
    // The order of the playlist addresses for the next run only.
    void SetReverse(bool on) { m_reverse = on; }
    // The address of the next run in place of the station's; not while a
    // connect runs.
    void SetAddress(const QString& address) { m_address = address; }

signals:
    void signal_Finished(BassQt* stream);

public slots:
    // Hides QThread::start: the cancel flags are cleared here, before the
    // thread runs, so that a Cancel right after start is not lost. Does
    // nothing while a connect runs.
    void start(QThread::Priority priority = InheritPriority);
    void slot_Finished();

protected:
    void run() override;

private:
    BassQt* m_stream;
    std::atomic<bool> m_canceled {false};
    std::atomic<bool> m_reverse {false};
    QString m_address;
};

} // namespace BASS
