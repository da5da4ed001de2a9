/*
 * Turns the bytes arriving on one socket into requests for the handler. Data collects in m_buffer,
 * and m_answering holds back parsing while an answer is under way. finishResponse() clears that
 * flag, then closes the connection or looks in the buffer for a request that is already waiting.
 */
#include "tests/support/serverconnection.h"

#include <QTcpSocket>

namespace TestSupport {

ServerConnection::ServerConnection(QTcpSocket* socket, RequestHandler handler, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(std::move(handler))
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServerConnection::slot_readyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        emit closed(this);
        deleteLater();
    });
    // Bytes that came before the connect above may raise no further readyRead, so the slot is
    // called once by hand; queued, so that the handler does not run inside the constructor.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ServerConnection::slot_readyRead, Qt::QueuedConnection);
}

bool ServerConnection::isOpen() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void ServerConnection::write(const QByteArray& data)
{
    if (isOpen())
        m_socket->write(data);
}

void ServerConnection::finishResponse(bool keepAlive)
{
    m_answering = false;
    if (!keepAlive) {
        m_socket->disconnectFromHost();
        return;
    }
    takeNextRequest();
}

void ServerConnection::abort()
{
    m_socket->abort();
}

void ServerConnection::slot_readyRead()
{
    m_buffer += m_socket->readAll();
    takeNextRequest();
}

void ServerConnection::takeNextRequest()
{
    if (m_answering)
        return;
    HttpRequest request;
    if (!HttpRequest::take(m_buffer, &request))
        return;
    // Set before the handler runs, as it may call finishResponse() at once, which clears the flag
    // and enters this method again.
    m_answering = true;
    m_handler(this, request);
}

} // namespace TestSupport
