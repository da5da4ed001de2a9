#include "platform/win/taskfolder.h"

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
    if (QFile::exists(unitPath(name, ".service")) || QFile::exists(unitPath(name, ".timer")))
        return kFileExists;
    task = std::make_unique<ScheduledTask>(m_folder, unitName(name));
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
    // Without a service manager nothing was enabled: removing the files is all.
    const bool managed =
        runUserSystemctl({QStringLiteral("disable"), QStringLiteral("--now"), unitName(name) + QLatin1String(".timer")});
    bool removed = true;
    for (const QString& path : {timer, service}) {
        if (QFile::exists(path) && !QFile::remove(path))
            removed = false;
    }
    if (managed)
        runUserSystemctl({QStringLiteral("daemon-reload")});
    return removed ? kOk : kAccessDenied;
}

QString TaskFolder::unitPath(const QString& name, const char* suffix) const
{
    return m_folder + QLatin1Char('/') + unitName(name) + QLatin1String(suffix);
}

} // namespace Win
