/*
 * Starts a private bus, makes it the process's session bus and opens a separate connection to it
 * for talking to the player. start() must succeed before the other methods are used, since they
 * dereference the connection it creates. Property reads and the volume write both go through
 * call().
 */
#include "tests/support/mprisclient.h"

#include "tests/support/waitfor.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace TestSupport {

const QString MprisClient::service = QStringLiteral("org.mpris.MediaPlayer2.velmora");
const QString MprisClient::path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString MprisClient::rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString MprisClient::playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString MprisClient::propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

bool MprisClient::start()
{
    if (!m_bus.start())
        return false;
    // Comes before the client connects, so that code opening the session bus from here on reaches
    // this daemon.
    m_bus.useAsSessionBus();
    m_connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("mpris-client")));
    return m_connection->isConnected();
}

bool MprisClient::isPlayerOnBus() const
{
    return m_connection->interface()->isServiceRegistered(service).value();
}

QDBusMessage MprisClient::call(const QString& interfaceName, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interfaceName, method);
    message.setArguments(arguments);
    // A blocking call would stop the event loop in which the player, on this same thread, has to
    // answer. If the call is still unfinished after the wait, reply() is an invalid message, which
    // property() turns into an invalid QVariant.
    QDBusPendingCall pending = m_connection->asyncCall(message);
    waitFor([&pending] { return pending.isFinished(); });
    return pending.reply();
}

QVariant MprisClient::playerProperty(const QString& name)
{
    return property(playerInterface, name);
}

QVariant MprisClient::rootProperty(const QString& name)
{
    return property(rootInterface, name);
}

QVariant MprisClient::property(const QString& interfaceName, const QString& name)
{
    const QDBusMessage reply = call(propertiesInterface, QStringLiteral("Get"), {interfaceName, name});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QVariant();
    // Get wraps its result in a D-Bus variant, hence the second unwrapping; value(0) keeps a reply
    // without arguments from being indexed out of range.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

void MprisClient::setVolume(double volume)
{
    call(propertiesInterface, QStringLiteral("Set"),
         {playerInterface, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(volume))});
}

} // namespace TestSupport
