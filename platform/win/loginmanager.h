#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace Win {

// Shut-down, suspend and hibernation through the login manager
// (org.freedesktop.login1 on the system bus), the counterpart of the
// shut-down privilege and the Windows power calls. The bus address is
// DBUS_SYSTEM_BUS_ADDRESS when set, so that tests can point it at a private
// bus. The connection is opened on first use and kept until disconnect or
// destruction. GUI thread only; each call blocks for at most a few seconds.
class LoginManager
{
public:
    enum class Action
    {
        PowerOff,
        Suspend,
        Hibernate,
    };

    LoginManager();
    ~LoginManager();

    LoginManager(const LoginManager&) = delete;
    LoginManager& operator=(const LoginManager&) = delete;

    // True when the manager answers "yes" or "challenge" (it will ask the
    // user) to Can<action>; false without a bus or a manager.
    bool canDo(Action action);
    // Powers off (or reboots) the machine after the time-out.
    bool scheduleShutdown(bool reboot, int timeoutSeconds);
    bool suspend();
    bool hibernate();
    bool isConnected() const { return m_connected; }
    void disconnect();

private:
    bool connectBus();
    bool call(const QString& method, const QList<QVariant>& arguments, QVariant* answer = nullptr);

    const QString m_connectionName;
    bool m_connected = false;
};

} // namespace Win
