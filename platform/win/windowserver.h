#pragma once

#include "platform/win/windowsocket.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace Win {

// The listening end of this process's window messages: a socket named after
// the process id in a folder of the user's alone, so every program of the
// user that has windows is found by listing that folder. Connections are
// taken on the server's own thread, so a list of windows is answered even
// while the GUI thread waits for another program; a program of another user
// is turned away.
class WindowServer
{
public:
    // Gets each request with its open connection, on the server's thread;
    // it answers there or later from another thread.
    using Handler = std::function<void(std::shared_ptr<WindowSocket> connection, const QByteArray& request)>;

    // Listens from the first call on; false when there is no private folder
    // or the socket cannot be made.
    static bool start(Handler handler);
    // The ids of the other processes listening in the folder; sockets left
    // by processes that are gone are removed.
    static QList<qint64> peerProcesses();
    static QString socketPath(qint64 processId);
    // The folder, made owner-only when missing; empty when it is not the
    // user's own or others may enter it.
    static QString folder();
};

} // namespace Win
