/*
 * Helpers for systemd user units: where they live, how names and command words are escaped for
 * them, and how systemctl is run. The two escapers follow different rules and are not
 * interchangeable: unitName makes a file name, execWord a quoted word inside a unit file.
 */
#include "platform/win/userunits.h"

#include "platform/win/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace Win {

namespace {

constexpr int kSystemctlTimeoutMs = 30000;

bool isUnitNameCharacter(char c, bool first)
{
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // "-" is left out because unitName writes it for "/"; a leading "." is escaped too, so no unit
    // becomes a hidden file.
    return alphanumeric || c == ':' || c == '_' || (c == '.' && !first);
}

} // namespace

QString userUnitFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/systemd/user");
}

bool makeUserUnitFolder()
{
    const QString folder = userUnitFolder();
    // A folder that already exists keeps its permissions; only a newly made one is restricted.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString unitName(const QString& taskName)
{
    const QByteArray bytes = taskName.toUtf8();
    QString escaped;
    // Works on UTF-8 bytes, not characters: "a/b-c" gives "a-b\x2dc", and "é" gives "\xc3\xa9".
    // The uchar cast keeps bytes above 0x7f from turning negative.
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '/')
            escaped += QLatin1Char('-');
        else if (isUnitNameCharacter(c, i == 0))
            escaped += QLatin1Char(c);
        else
            escaped += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return escaped;
}

QString execWord(const QString& word)
{
    QString quoted = QStringLiteral("\"");
    // Doubling "%" and "$" stops systemd from expanding specifiers and variables: 5% becomes
    // "5%%", quotes included.
    for (const QChar c : word) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            quoted += QLatin1String("\\n");
        else if (c == QLatin1Char('%'))
            quoted += QLatin1String("%%");
        else if (c == QLatin1Char('$'))
            quoted += QLatin1String("$$");
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

bool runUserSystemctl(const QStringList& arguments)
{
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(systemctl, QStringList{QStringLiteral("--user")} + arguments);
    // Also false when the program could not be started, not just on a timeout. kill() returns at
    // once, so the second wait lets the process end before the QProcess is destroyed.
    if (!process.waitForFinished(kSystemctlTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCWarning(lcPlatform) << "Win::runUserSystemctl" << arguments << process.readAll().trimmed();
        return false;
    }
    return true;
}

QString currentUserName()
{
    // The entry lies in static storage that a later lookup may overwrite, so the name is copied at
    // once.
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

} // namespace Win
