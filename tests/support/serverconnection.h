#pragma once

#include "tests/support/httprequest.h"

#include <QObject>
#include <functional>

class QTcpSocket;

namespace TestSupport {

// One accepted connection of a loopback server; lives on the server thread.
// Requests are handed out one at a time: the next is parsed only after the
// answer to the current one was finished.
class ServerConnection : public QObject
{
    Q_OBJECT
public:
    using RequestHandler = std::function<void(ServerConnection*, const HttpRequest&)>;

    ServerConnection(QTcpSocket* socket, RequestHandler handler, QObject* parent);

    QTcpSocket* socket() const { return m_socket; }
    bool isOpen() const;
    void write(const QByteArray& data);
    // The current answer is complete: read the next request or close.
    void finishResponse(bool keepAlive);
    void abort();

signals:
    void closed(ServerConnection* connection);

private slots:
    void slot_readyRead();

private:
    void takeNextRequest();

    QTcpSocket* m_socket;
    RequestHandler m_handler;
    QByteArray m_buffer;
    bool m_answering = false;
};

} // namespace TestSupport
