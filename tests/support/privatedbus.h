#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// A private D-Bus daemon of the test, configured like a system bus that lets
// everyone own any name, stopped when the object dies. useAsSystemBus points
// DBUS_SYSTEM_BUS_ADDRESS at it, so the code under test talks to the fake
// services there instead of the machine's own; useAsSessionBus does the
// same for DBUS_SESSION_BUS_ADDRESS, before the first use of the session bus
// in the test program (Qt keeps its first connection).
class PrivateDBus
{
public:
    PrivateDBus() = default;
    ~PrivateDBus();

    PrivateDBus(const PrivateDBus&) = delete;
    PrivateDBus& operator=(const PrivateDBus&) = delete;

    // False when dbus-daemon is missing or does not tell its address in time.
    bool start();
    QString address() const { return m_address; }
    // Until the object dies; the former address comes back afterwards.
    void useAsSystemBus();
    void useAsSessionBus();

private:
    void useAs(const char* variable);

    bool writeConfig() const;
    QString configPath() const;

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    // The variables pointed at this bus, with their former values.
    QHash<QByteArray, QByteArray> m_formerAddresses;
};

} // namespace TestSupport
