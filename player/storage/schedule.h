#pragma once

#include "player/storage/preset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace Dravik {

// One schedule: when to connect which station, whether to record it, for
// how long. A value, copied freely between the schedule list, the editor,
// the connect event and the stream it started; a copy never carries the
// running mark, which belongs to the list's own record.
class Schedule
{
public:
    enum Frequency { kOneTime = 1, kDaily = 2, kWeekly = 3 };

    Schedule();
    Schedule(const Schedule& other);
    Schedule& operator=(const Schedule& other);

    // Every field back to a fresh record's value, the running mark included.
    void clear();

    // The id is a hash of the time to the second: two records made within
    // one second get the same one, which the list resolves.
    void createId(const QDateTime& now = QDateTime::currentDateTime());
    bool isNew() const { return id == 0; }
    // A start at the present minute counts as future.
    bool isStartInFuture(const QDateTime& now = QDateTime::currentDateTime()) const;
    bool hasDay(int day) const { return days.contains(day); }

    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

    // "One time", "Daily" or "Weekly" with the short names of the days.
    QString frequencyText() const;
    QString recordingText() const;
    static QString yesNoText(bool value);
    // The schedule as a two-column table for tool tips and notices.
    QString toolTipHtml() const;

    // Called just after the start element "schedule"; reads up to its end.
    void readToXml(QXmlStreamReader& reader);
    // Called just after the start element "days"; appends its days.
    void readDays(QXmlStreamReader& reader);
    // The children of "schedule"; the caller writes the element itself.
    void writeXml(QXmlStreamWriter& writer);

    QDate startDate;
    // Only hour and minute count.
    QTime startTime;
    // Seconds; 0 = the user stops it.
    int duration = 0;
    // 1 = one file per song, 2 = one file.
    int rectype = 0;
    // Minutes between timed splits; 0 = none.
    int splitmins = 0;
    // 1 = one time, 2 = daily, 3 = weekly; 0 = never due.
    int frequency = 0;
    // Week days of a weekly schedule, 1 = Monday ... 7 = Sunday.
    QList<int> days;
    Preset preset;
    // 0 = not stored yet.
    quint32 id = 0;
    bool startRecording = true;
    bool autoStart = false;
    bool muteVolume = false;
    // The scheduled task that starts the program; empty for none.
    QString externalname;

private:
    void copyFields(const Schedule& other);
    void readElement(QXmlStreamReader& reader);

    bool m_running = false;
};

} // namespace Dravik
