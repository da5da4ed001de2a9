/*
 * Keeps each scheduled task as a .service and a .timer file in one folder, and creates or deletes
 * tasks by name. Both operations derive the same two paths from the name, so no list of tasks is
 * held in memory: the files on disk tell which tasks exist.
 */
#include "platform/win/taskfolder.h"

#include "platform/win/logcategories.h"
#include "platform/win/scheduledtask.h"
#include "platform/win/userunits.h"

#include <QFile>

namespace Win {

TaskFolder::TaskFolder(const QString& folder)
    : m_folder(folder.isEmpty() ? userUnitFolder() : folder)
{
}

HResult TaskFolder::newWorkItem(const QString& name, std::unique_ptr<ScheduledTask>& task)
{
    if (name.isEmpty())
        return kInvalidArgument;
    // Either file alone takes the name, so a half-removed task must be deleted before its name is
    // free again.
    if (QFile::exists(unitPath(name, ".service")) || QFile::exists(unitPath(name, ".timer")))
        return kFileExists;
    task = std::make_unique<ScheduledTask>(m_folder, unitOf(name));
    return kOk;
}

HResult TaskFolder::deleteItem(const QString& name)
{
    if (name.isEmpty())
        return kInvalidArgument;
    const QString service = unitPath(name, ".service");
    const QString timer = unitPath(name, ".timer");
    if (!QFile::exists(service) && !QFile::exists(timer))
        return kFileNotFound;
    // Both files are checked before the timer is disabled or a file removed, so a refusal leaves
    // the pair as it was.
    for (const QString& path : {timer, service}) {
        if (QFile::exists(path) && !ScheduledTask::isOwnUnit(path)) {
            qCWarning(lcPlatform) << "Win::TaskFolder::deleteItem left alone a unit it did not write:" << path;
            return kAccessDenied;
        }
    }
    // Without a service manager nothing was enabled: removing the files is all.
    const bool managed =
        runUserSystemctl({QStringLiteral("disable"), QStringLiteral("--now"), unitOf(name) + QLatin1String(".timer")});
    // One failed removal does not end the loop; the other file is still tried.
    bool removed = true;
    for (const QString& path : {timer, service}) {
        if (QFile::exists(path) && !QFile::remove(path))
            removed = false;
    }
    // The service manager keeps loaded units in memory, so it rereads the folder only after the
    // files are gone.
    if (managed)
        runUserSystemctl({QStringLiteral("daemon-reload")});
    return removed ? kOk : kAccessDenied;
}

QString TaskFolder::unitOf(const QString& name)
{
    return QLatin1String("velmora-") + unitName(name);
}

QString TaskFolder::unitPath(const QString& name, const char* suffix) const
{
    return m_folder + QLatin1Char('/') + unitOf(name) + QLatin1String(suffix);
}

} // namespace Win
