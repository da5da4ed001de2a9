#pragma once

#include "platform/win/taskresult.h"
#include "platform/win/tasktrigger.h"

#include <QString>

namespace Win {

// Task flags of Task Scheduler 1.0 that have a counterpart here.
constexpr quint32 kTaskFlagDeleteWhenDone = 0x2;

// One scheduled task being created (ITask with its trigger and IPersistFile):
// the setters collect it, save writes it as a systemd user timer and service
// ("<unit>.timer", "<unit>.service") and enables the timer through the
// user's service manager. The task runs as the user who created it; no
// password is stored anywhere. GUI thread only.
class ScheduledTask
{
public:
    ScheduledTask(const QString& folder, const QString& unit);

    HResult setFlags(quint32 flags);
    HResult setApplicationName(const QString& program);
    // The parameters are split into arguments as a command line is.
    HResult setParameters(const QString& parameters);
    HResult setComment(const QString& comment);
    // Only the running user (or none, meaning the same) can own a user
    // timer; another account is refused.
    HResult setAccountInformation(const QString& account, const QString& password);
    // Refuses a trigger that no calendar expression matches.
    HResult setTrigger(const TaskTrigger& trigger);
    // Writes both units (they stay written when enabling fails) and enables
    // the timer; kSchedulerNotRunning when no user service manager runs.
    HResult save();

    QString servicePath() const;
    QString timerPath() const;

    // Whether the unit file at the path is one that a task wrote: it opens
    // with the program's marker line.
    static bool isOwnUnit(const QString& path);

private:
    QString serviceText(const QString& program) const;
    QString timerText() const;
    QString description() const;

    QString m_folder;
    QString m_unit;
    quint32 m_flags = 0;
    QString m_program;
    QString m_parameters;
    QString m_comment;
    QString m_calendar;
};

} // namespace Win
