#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

class QUrl;

// Tells whether the station directory's host takes a TCP connection within
// a time-out. The connect runs in the background (the host look-up on Qt's
// look-up threads, the connect in the system): the caller goes on and hears
// the answer once through signal_answered. GUI thread only.
class DirectoryProbe : public QObject
{
    Q_OBJECT
public:
    explicit DirectoryProbe(QObject* parent = nullptr);

    // A probe still running is dropped without an answer.
    void start(const QUrl& url, int timeoutMs);
    bool isRunning() const { return m_running; }

signals:
    void signal_answered(bool reachable);

private:
    void answer(bool reachable);

    QTcpSocket m_socket;
    QTimer m_timeout;
    bool m_running = false;
};
