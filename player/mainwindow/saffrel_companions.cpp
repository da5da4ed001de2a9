// The links to the companion programs over local sockets.

#include "player/mainwindow/saffrel.h"

#include "qtextlib/ipcsocket.h"

namespace {

// Velmora's answer server and the tag writer's own server.
const QString kTagsServerName = QStringLiteral("LumasetServer");
const QString kTagWriterServerName = QStringLiteral("Lumaset");
const uint kHandshakeCommand = 2;
const uint kTagJobCommand = 4;

} // namespace

void Saffrel::sendTagJob(const QString& job)
{
    connectTagsServer(kTagJobCommand, job, true);
}

// The first command of a link is preceded by the handshake that names
// Velmora's answer server.
void Saffrel::connectTagsServer(int command, const QString& text, bool start)
{
    const bool firstUse = !m_tagsServer;
    if (start)
        createTagsServer();
    if (!m_tagsServer)
        return;
    if (firstUse && !m_tagsServer->sendCommand(kHandshakeCommand, kTagsServerName, kTagWriterServerName) && !start)
        return;
    m_tagsServer->sendCommand(uint(command), text, kTagWriterServerName);
}

void Saffrel::createTagsServer()
{
    if (!m_tagsServer)
        m_tagsServer = new QT_EXT::IPCSocket(this, kTagsServerName);
}
