/*
 * Runs dbus-daemon as a child process with a configuration written to a temporary folder, and
 * reads the address it prints. start() has to succeed before the useAs methods, which publish that
 * address in the environment. The destructor puts the former values back and then ends the daemon.
 */
#include "tests/support/privatedbus.h"

#include <QFile>

namespace TestSupport {

namespace {

const char kSystemBusVariable[] = "DBUS_SYSTEM_BUS_ADDRESS";
const char kSessionBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";

} // namespace

PrivateDBus::~PrivateDBus()
{
    for (auto former = m_formerAddresses.cbegin(); former != m_formerAddresses.cend(); ++former)
        qputenv(former.key().constData(), former.value());
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    // Also needed after kill(), which does not wait, so that the process has time to end before
    // its QProcess is destroyed.
    m_daemon.waitForFinished(1000);
}

bool PrivateDBus::start()
{
    if (!m_folder.isValid() || !writeConfig())
        return false;
    // Without forking, the daemon stays the direct child that terminate() reaches. It has to print
    // its address because the socket's name is chosen when it starts.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                    QStringLiteral("--config-file=") + configPath()});
    if (!m_daemon.waitForStarted(3000))
        return false;
    // Output may arrive in pieces, so this waits for a whole line, up to 5 seconds for each piece.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(5000))
            return false;
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}

void PrivateDBus::useAsSystemBus()
{
    useAs(kSystemBusVariable);
}

void PrivateDBus::useAsSessionBus()
{
    useAs(kSessionBusVariable);
}

void PrivateDBus::useAs(const char* variable)
{
    // Stores the value on the first call only; a second call would otherwise save this bus's own
    // address as the former one.
    if (!m_formerAddresses.contains(variable))
        m_formerAddresses.insert(variable, qgetenv(variable));
    qputenv(variable, m_address.toLocal8Bit());
}

QString PrivateDBus::configPath() const
{
    return m_folder.filePath(QStringLiteral("bus.conf"));
}

bool PrivateDBus::writeConfig() const
{
    QFile file(configPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // With unix:dir the daemon picks an unused socket name inside the folder, so daemons of
    // several tests do not collide.
    const QByteArray config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>system</type>\n"
        "  <listen>unix:dir=" + m_folder.path().toLocal8Bit() + "</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow user=\"*\"/>\n"
        "    <allow own=\"*\"/>\n"
        "    <allow send_destination=\"*\"/>\n"
        "    <allow receive_sender=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    return file.write(config) == config.size();
}

} // namespace TestSupport
