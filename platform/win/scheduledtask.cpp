/*
 * Collects the parts of a task and turns them into a pair of systemd unit files. The setters only
 * store or check values; nothing reaches the disk or the service manager before save, which needs
 * a trigger accepted by setTrigger first. The service and the timer share the unit name, which is
 * how systemd knows what the timer starts.
 */
#include "platform/win/scheduledtask.h"

#include "platform/win/savefile.h"
#include "platform/win/userunits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Win {

namespace {

// The first line of every unit a task writes: only such units are removed.
const QByteArray kUnitMarker = QByteArrayLiteral("# Velmora scheduled task");

bool writeFile(const QString& path, const QString& text)
{
    // The marker must stay the very first line, since isOwnUnit looks nowhere else.
    return saveFileWhole(path, kUnitMarker + '\n' + text.toUtf8());
}

QString absoluteProgram(const QString& program)
{
    // A name with a slash is taken relative to the current folder; a bare name is searched for in
    // PATH and gives an empty string when not found.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).absoluteFilePath();
    return QStandardPaths::findExecutable(program);
}

} // namespace

ScheduledTask::ScheduledTask(const QString& folder, const QString& unit)
    : m_folder(folder)
    , m_unit(unit)
{
}

HResult ScheduledTask::setFlags(quint32 flags)
{
    m_flags = flags;
    return kOk;
}

HResult ScheduledTask::setApplicationName(const QString& program)
{
    m_program = program;
    return kOk;
}

HResult ScheduledTask::setParameters(const QString& parameters)
{
    m_parameters = parameters;
    return kOk;
}

HResult ScheduledTask::setComment(const QString& comment)
{
    m_comment = comment;
    return kOk;
}

HResult ScheduledTask::setAccountInformation(const QString& account, const QString&)
{
    return account.isEmpty() || account == currentUserName() ? kOk : kAccessDenied;
}

HResult ScheduledTask::setTrigger(const TaskTrigger& trigger)
{
    // The expression is checked before it is stored, so a refused trigger leaves an earlier one in
    // place.
    const QString calendar = calendarExpression(trigger);
    if (calendar.isEmpty())
        return kInvalidArgument;
    m_calendar = calendar;
    return kOk;
}

HResult ScheduledTask::save()
{
    if (m_calendar.isEmpty())
        return kInvalidArgument;
    const QString program = absoluteProgram(m_program);
    if (program.isEmpty())
        return kFileNotFound;
    // The service is written before the timer, so a failure in between leaves no new timer without
    // its service.
    if (!QDir().mkpath(m_folder) || !writeFile(servicePath(), serviceText(program))
        || !writeFile(timerPath(), timerText()))
        return kAccessDenied;
    // The service manager has to read the new files before it can enable the timer or see changes
    // to it.
    if (!runUserSystemctl({QStringLiteral("daemon-reload")}))
        return kSchedulerNotRunning;
    // "enable" alone would only take effect when timers.target next starts; "--now" also starts
    // the timer at once.
    if (!runUserSystemctl({QStringLiteral("enable"), QStringLiteral("--now"), m_unit + QLatin1String(".timer")}))
        return kUnspecifiedError;
    return kOk;
}

bool ScheduledTask::isOwnUnit(const QString& path)
{
    QFile file(path);
    // Reads just enough for the marker and a line ending, which trimmed removes. A file that
    // cannot be opened counts as not ours.
    return file.open(QIODevice::ReadOnly) && file.readLine(kUnitMarker.size() + 2).trimmed() == kUnitMarker;
}

QString ScheduledTask::servicePath() const
{
    return m_folder + QLatin1Char('/') + m_unit + QLatin1String(".service");
}

QString ScheduledTask::timerPath() const
{
    return m_folder + QLatin1Char('/') + m_unit + QLatin1String(".timer");
}

QString ScheduledTask::serviceText(const QString& program) const
{
    // Each word is passed through execWord on its own after splitting, so a quoted parameter such
    // as "Radio One" stays one argument.
    QStringList words{execWord(program)};
    for (const QString& argument : QProcess::splitCommand(m_parameters))
        words << execWord(argument);
    return QLatin1String("[Unit]\nDescription=") + description() + QLatin1String("\n\n[Service]\nType=simple\nExecStart=")
           + words.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

QString ScheduledTask::timerText() const
{
    QString text = QLatin1String("[Unit]\nDescription=") + description() + QLatin1String("\n\n[Timer]\nOnCalendar=")
                   + m_calendar + QLatin1Char('\n');
    // A one-time task is done once it ran.
    if (m_flags & kTaskFlagDeleteWhenDone)
        text += QLatin1String("RemainAfterElapse=no\n");
    // Without an [Install] section "enable" would have no target to tie the timer to.
    return text + QLatin1String("\n[Install]\nWantedBy=timers.target\n");
}

QString ScheduledTask::description() const
{
    QString text = m_comment.isEmpty() ? m_unit : m_comment;
    // A line break would end the Description line and let the rest of the comment be read as
    // further unit settings.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // systemd expands "%" in unit files, so "100% jazz" is written as "100%% jazz".
    return text.replace(QLatin1Char('%'), QLatin1String("%%"));
}

} // namespace Win
