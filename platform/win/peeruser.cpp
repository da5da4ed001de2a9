/*
 * Asks the kernel who holds the other end of a socket.
 */
#include "platform/win/peeruser.h"

#include <sys/socket.h>
#include <unistd.h>

namespace Win {

qint64 peerUserId(qintptr descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return qint64(credentials.uid);
}

bool isPeerSameUser(qintptr descriptor)
{
    // An unknown peer is -1, which no unsigned user id widened to 64 bits can equal, so it gives
    // false.
    return peerUserId(descriptor) == qint64(::getuid());
}

} // namespace Win
