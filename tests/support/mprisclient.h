#pragma once

#include "tests/support/privatedbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <memory>

namespace TestSupport {

// A private session bus for the program's media player and a client of it
// there, as the desktop's player applet would be. The player answers on
// the test's thread, so each call waits with the event loop running.
class MprisClient
{
public:
    static const QString service;
    static const QString path;
    static const QString rootInterface;
    static const QString playerInterface;
    static const QString propertiesInterface;

    MprisClient() = default;
    // False when no bus can start; before the test's first session-bus use.
    bool start();
    QDBusConnection& connection() { return *m_connection; }

    bool isPlayerOnBus() const;
    QDBusMessage call(const QString& interfaceName, const QString& method, const QVariantList& arguments = {});
    QDBusMessage callPlayer(const QString& method, const QVariantList& arguments = {})
    {
        return call(playerInterface, method, arguments);
    }
    // Invalid when the player gave no answer.
    QVariant playerProperty(const QString& name);
    QVariant rootProperty(const QString& name);
    void setVolume(double volume);

private:
    QVariant property(const QString& interfaceName, const QString& name);

    PrivateDBus m_bus;
    std::unique_ptr<QDBusConnection> m_connection;
};

} // namespace TestSupport
