#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

namespace TestSupport {

// A companion program as the tests play it: a local server under the
// companion's name that records every message it is sent, one per
// connection ("%1|%2", UTF-8, ending at a zero byte if there is one); a
// connection that sends nothing is no message.
// Runs on the thread that creates it; messages arrive through its event loop.
class CompanionServer : public QObject
{
    Q_OBJECT
public:
    explicit CompanionServer(const QString& name);
    ~CompanionServer() override;

    bool isListening() const { return m_server.isListening(); }
    QStringList messages() const { return m_messages; }
    // The texts of the messages with that command number, in order.
    QStringList texts(uint command) const;
    // Processes events until `count` messages arrived. The limit allows for
    // a companion program started on a loaded machine.
    bool waitForMessages(int count, int timeoutMs = 30000);
    // Whether a program has connected by now, looked at without the event
    // loop turning, so no timer of the sender's can have fired meanwhile.
    bool hasConnectionNow();

private:
    void accept();
    void finish(QLocalSocket* connection);

    QLocalServer m_server;
    QHash<QLocalSocket*, QByteArray> m_pending;
    QStringList m_messages;
};

} // namespace TestSupport
