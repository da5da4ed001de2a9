/*
 * Holds the port with two sockets of this process: a listener on a loopback port the system picks,
 * and a filler that connects to it and is never accepted. Both stay open until the destructor,
 * because the queue is full only while they last.
 */
#include "tests/support/unansweredport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

UnansweredPort::~UnansweredPort()
{
    for (int socket : {m_filler, m_listener}) {
        if (socket >= 0)
            ::close(socket);
    }
}

// A backlog of 0 queues one connection; the filler takes that place.
bool UnansweredPort::open()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 asks for a free port; getsockname() then overwrites address with the one given.
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::listen(m_listener, 0) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in target = loopback(m_port);
    return m_filler >= 0 && ::connect(m_filler, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
}

} // namespace TestSupport
