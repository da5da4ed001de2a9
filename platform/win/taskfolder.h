#pragma once

#include "platform/win/taskresult.h"

#include <QString>

#include <memory>

namespace Win {

class ScheduledTask;

// The scheduled tasks of the user (ITaskScheduler): a folder of systemd
// user units, by default the one the user's service manager reads. Only
// units of the program's own name and marker are touched, whatever task
// name a (restored) schedule gives. GUI thread only; it blocks while
// systemctl runs.
class TaskFolder
{
public:
    explicit TaskFolder(const QString& folder = QString());

    // A new task of that name; kFileExists when one exists already.
    HResult newWorkItem(const QString& name, std::unique_ptr<ScheduledTask>& task);
    // Disables the task's timer and removes its units; kFileNotFound when
    // there is no such task, kAccessDenied when a unit of its name was not
    // written by a task.
    HResult deleteItem(const QString& name);

    // The unit name (without suffix) of a task: the program's prefix and
    // the escaped task name.
    static QString unitOf(const QString& name);

private:
    QString unitPath(const QString& name, const char* suffix) const;

    QString m_folder;
};

} // namespace Win
