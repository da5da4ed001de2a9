/*
 * Writes a shell script into a temporary folder and puts that folder in front of PATH; the script
 * appends to a log that calls() reads back.
 */
#include "tests/support/fakesystemctl.h"

#include <QFile>

namespace TestSupport {

FakeSystemctl::FakeSystemctl()
    : m_oldPath(qgetenv("PATH"))
{
    const QString program = m_folder.path() + QStringLiteral("/systemctl");
    QFile script(program);
    if (script.open(QIODevice::WriteOnly)) {
        // "$*" joins the arguments into one string, so `systemctl --user enable a.timer` logs the
        // line "--user enable a.timer".
        script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + logPath().toLocal8Bit() + "'\nexit 0\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", m_folder.path().toLocal8Bit() + ':' + m_oldPath);
}

FakeSystemctl::~FakeSystemctl()
{
    qputenv("PATH", m_oldPath);
}

QStringList FakeSystemctl::calls() const
{
    QFile log(logPath());
    // The script creates the log on its first run, so no file means no calls.
    if (!log.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString FakeSystemctl::logPath() const
{
    return m_folder.path() + QStringLiteral("/calls.log");
}

} // namespace TestSupport
