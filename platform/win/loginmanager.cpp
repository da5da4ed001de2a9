/*
 * Sends requests to the login manager over a connection of its own to the system bus. canDo,
 * scheduleShutdown, suspend and hibernate all go through call, which opens the connection if
 * needed, sends one blocking method call and turns a failure into a logged warning and false.
 * canDo reads the reply's text; the others only learn whether the call succeeded.
 */
#include "platform/win/loginmanager.h"

#include "platform/win/logcategories.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDateTime>

namespace Win {

namespace {

const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kInterface[] = "org.freedesktop.login1.Manager";
const int kCallTimeoutMs = 5000;

// connectToBus hands back an existing connection of the same name, so each object needs its own
// name; otherwise one manager's disconnect would cut off another.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("velmora-login1-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString canMethod(LoginManager::Action action)
{
    switch (action) {
    case LoginManager::Action::PowerOff:
        return QStringLiteral("CanPowerOff");
    case LoginManager::Action::Suspend:
        return QStringLiteral("CanSuspend");
    case LoginManager::Action::Hibernate:
        return QStringLiteral("CanHibernate");
    }
    return QString();
}

// The variable first, as every D-Bus client reads it.
QString busAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return address.isEmpty() ? QStringLiteral("unix:path=/run/dbus/system_bus_socket") : address;
}

} // namespace

LoginManager::LoginManager()
    : m_connectionName(nextConnectionName())
{
}

LoginManager::~LoginManager()
{
    disconnect();
}

bool LoginManager::canDo(Action action)
{
    QVariant answer;
    if (!call(canMethod(action), {}, &answer))
        return false;
    const QString text = answer.toString();
    return text == QLatin1String("yes") || text == QLatin1String("challenge");
}

bool LoginManager::scheduleShutdown(bool reboot, int timeoutSeconds)
{
    // ScheduleShutdown takes microseconds since 1970, hence the milliseconds times 1000; a
    // time-out of 30 adds 30000 ms to the present time. The seconds are widened first, because an
    // int product would overflow from 2147484 seconds on.
    const quint64 when = quint64(QDateTime::currentMSecsSinceEpoch() + qint64(timeoutSeconds) * 1000) * 1000;
    const QString type = reboot ? QStringLiteral("reboot") : QStringLiteral("poweroff");
    return call(QStringLiteral("ScheduleShutdown"), {type, QVariant::fromValue<quint64>(when)});
}

bool LoginManager::suspend()
{
    // The argument is the login manager's interactive flag; false asks for no authentication
    // prompt.
    return call(QStringLiteral("Suspend"), {false});
}

bool LoginManager::hibernate()
{
    return call(QStringLiteral("Hibernate"), {false});
}

void LoginManager::disconnect()
{
    if (!m_connected)
        return;
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_connected = false;
}

bool LoginManager::connectBus()
{
    if (m_connected)
        return true;
    const QDBusConnection bus = QDBusConnection::connectToBus(busAddress(), m_connectionName);
    if (!bus.isConnected()) {
        qCWarning(lcPlatform).noquote() << "LoginManager::connectBus" << bus.lastError().message();
        // A failed connection stays registered under its name; dropping it lets the next call try
        // afresh.
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    m_connected = true;
    return true;
}

bool LoginManager::call(const QString& method, const QList<QVariant>& arguments, QVariant* answer)
{
    if (!connectBus())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection(m_connectionName).call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcPlatform).noquote() << "LoginManager::call" << method << reply.errorMessage();
        return false;
    }
    // For a reply without arguments value(0) is an invalid QVariant, which canDo reads as empty
    // text and so answers false.
    if (answer)
        *answer = reply.arguments().value(0);
    return true;
}

} // namespace Win
