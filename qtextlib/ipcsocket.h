#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace QT_EXT {

// The message channel between the programs: one UTF-8 text "%1|%2" (command
// number, bar, text) per connection to a named local server. Servers and
// clients are per user: another user's program can neither connect nor
// listen under our names.
//
// Threads: every member belongs to the thread that owns the object (the GUI
// thread); the static writeToServer touches no member and may run anywhere.
class IPCSocket : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 2000;

    IPCSocket(QObject* parent, const QString& serverName);
    ~IPCSocket() override;

    // False when another program already listens under the name.
    bool isListening() const;
    bool sendCommand(uint command, const QString& text, const QString& serverName);
    // The message of a command, as sendCommand writes it.
    static QString commandMessage(uint command, const QString& text);
    static bool writeToServer(const QString& message, const QString& serverName, int timeoutMs = kTimeoutMs);
    // Whether a program of this user listens under the name now.
    static bool isServerListening(const QString& serverName);

signals:
    void signal_messageReceived(const QString& message);
    void signal_commandReceived(uint command, const QString& text);

private slots:
    void slot_IPC_NewConnection();
    void slot_processMessage();

private:
    // A connection being read; kept in the order the connections came in.
    struct Incoming
    {
        QLocalSocket* connection = nullptr;
        QByteArray data;
    };

    void listen(const QString& path);
    void readIncoming(QLocalSocket* connection);
    void finishIncoming(QLocalSocket* connection);
    void dropIncoming(QLocalSocket* connection);
    int incomingIndex(const QLocalSocket* connection) const;
    void queueFinishedMessages();

    QLocalServer* m_server;
    QStringList m_queue;
    QList<Incoming> m_incoming;
};

} // namespace QT_EXT
