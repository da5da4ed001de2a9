#pragma once

#include "platform/win/taskfolder.h"
#include "platform/win/userunits.h"
#include "player/storage/schedule.h"
#include "qtextlib/schedule.h"
#include "qtextlib/taskscheduler.h"

#include <QDomDocument>
#include <QFile>

// Schedules made for tests, and the files they leave behind.
namespace ScheduleTesting {

// A station with one stream at a made-up address.
inline Preset station(const QString& name)
{
    Preset preset;
    preset.setStationName(name);
    preset.setCurrentUrl("http://" + QString(name).remove(' ').toLower() + ".test/live");
    preset.ensureStationId();
    return preset;
}

inline Dravik::Schedule schedule(const QString& station, int frequency, const QDate& date, const QTime& time)
{
    Dravik::Schedule s;
    s.preset = ScheduleTesting::station(station);
    s.frequency = frequency;
    s.startDate = date;
    s.startTime = time;
    s.rectype = 1;
    return s;
}

inline QString unitFile(const QString& task, const char* suffix)
{
    return Win::userUnitFolder() + "/" + Win::TaskFolder::unitOf(task) + suffix;
}

inline bool hasTask(const QString& task)
{
    return QFile::exists(unitFile(task, ".timer")) && QFile::exists(unitFile(task, ".service"));
}

// Gives the schedule a user timer named after its station. Without a
// service manager the units are written and the creation reports failure.
inline void giveTask(Dravik::Schedule& s)
{
    QT_EXT::Schedule task;
    task.setName(s.preset.stationName());
    task.setStartTime(QDateTime(s.startDate, s.startTime));
    task.setDaily();
    task.setApplicationName("/bin/true");
    QT_EXT::TaskScheduler().createTask(task);
    s.externalname = task.name();
}

// The station names of the file's schedules, in file order.
inline QStringList stationsInFile(const QString& path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return QStringList();
    QStringList names;
    const QDomNodeList presets = doc.documentElement().elementsByTagName("Preset");
    for (int i = 0; i < presets.size(); ++i)
        names << presets.at(i).toElement().attribute("station_name");
    return names;
}

} // namespace ScheduleTesting
