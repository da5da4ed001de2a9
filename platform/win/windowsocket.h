#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include <sys/types.h>

namespace Win {

// One connection of the window messages between processes: a local stream
// socket. A message is its length (32 bits, host order) and its bytes. Calls
// block up to their time-out; one thread uses a connection at a time.
class WindowSocket
{
public:
    explicit WindowSocket(int descriptor);
    ~WindowSocket();
    WindowSocket(const WindowSocket&) = delete;
    WindowSocket& operator=(const WindowSocket&) = delete;

    // Null when nobody listens at the path or the listener is another user's.
    static std::unique_ptr<WindowSocket> connectTo(const QString& path, int timeoutMs);

    // The user the other end ran as when the connection was made; -1 when unknown.
    qint64 peerUserId() const;
    bool isPeerSameUser() const;
    bool send(const QByteArray& message, int timeoutMs);
    // False on a time-out, a closed connection or a message over the limit.
    bool receive(QByteArray& message, int timeoutMs);

    enum class Receipt { Partial, Complete, Failed };
    // Takes what has arrived without waiting; Complete with the message once
    // all of it is in, Failed as receive fails.
    Receipt receiveAvailable(QByteArray& message);
    int descriptor() const { return m_descriptor; }

private:
    bool writeAll(const char* data, qint64 size, qint64 deadline);
    bool readAll(char* data, qint64 size, qint64 deadline);
    bool waitFor(short events, qint64 deadline);

    int m_descriptor;
    // What receiveAvailable has of the message under way, its length first.
    QByteArray m_partial;
};

} // namespace Win
