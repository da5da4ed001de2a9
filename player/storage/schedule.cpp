/*
 * Holds one planned playback or recording, shows it as text and as an HTML tool tip, and stores it
 * as XML elements. clear sets the defaults and runs in the default constructor and at the start of
 * readToXml, so elements missing from a file keep those defaults. readToXml walks the elements,
 * readElement fills the field that goes with a name, and readDays takes over inside the list of
 * days. writeXml leaves the surrounding "schedule" element to its caller; readToXml stops at the
 * end of that element.
 */
#include "player/storage/schedule.h"

#include "player/storage/logcategories.h"
#include "qtextlib/stringhash.h"
#include "qtextlib/timetexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Dravik {

Schedule::Schedule()
{
    clear();
}

Schedule::Schedule(const Schedule& other)
{
    copyFields(other);
}

Schedule& Schedule::operator=(const Schedule& other)
{
    if (this != &other)
        copyFields(other);
    return *this;
}

void Schedule::clear()
{
    startDate = QDate();
    startTime = QTime();
    duration = 0;
    rectype = 0;
    splitmins = 0;
    frequency = 0;
    days.clear();
    preset.init();
    id = 0;
    startRecording = true;
    autoStart = false;
    muteVolume = false;
    externalname.clear();
    m_running = false;
}

// m_running is not copied: assigning over a schedule leaves its own running state as it was. A new
// field has to be added here and in clear, or copies and repeated reads miss it.
void Schedule::copyFields(const Schedule& other)
{
    startDate = other.startDate;
    startTime = other.startTime;
    duration = other.duration;
    rectype = other.rectype;
    splitmins = other.splitmins;
    frequency = other.frequency;
    days = other.days;
    preset = other.preset;
    id = other.id;
    startRecording = other.startRecording;
    autoStart = other.autoStart;
    muteVolume = other.muteVolume;
    externalname = other.externalname;
}

void Schedule::createId(const QDateTime& now)
{
    id = stringHash101(now.toString(Qt::TextDate));
}

// A start equal to now still counts as future: for a start at 14:30 today, 14:30:00.000 gives true
// and one millisecond later gives false. A null date sorts before every valid one and gives false.
bool Schedule::isStartInFuture(const QDateTime& now) const
{
    if (startDate < now.date())
        return false;
    return !(startDate == now.date() && startTime < now.time());
}

// ---- texts ----------------------------------------------------------------------------

namespace {

QString scheduleText(const char* text)
{
    return QCoreApplication::translate("Schedule", text);
}

// Inside this namespace it hides the station lists' boolText, which writes "yes" and "no";
// readElement compares with "true".
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString toolTipRow(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td>%1</td><td><b>%2</b></td></tr>").arg(label, value);
}

// A text element with unexpected children still gives its text.
QString elementText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// Shared by writeXml and readElement so that a file reads back. Seconds are dropped: 14:30:45 is
// written as "14:30" and returns as 14:30:00.
const char* const kDateFormat = "dd-MM-yyyy";
const char* const kTimeFormat = "hh:mm";

} // namespace

QString Schedule::frequencyText() const
{
    switch (frequency) {
    case kOneTime:
        return scheduleText("One time");
    case kDaily:
        return scheduleText("Daily");
    case kWeekly:
        break;
    default:
        return QString();
    }
    if (days.isEmpty())
        return scheduleText("Weekly");
    // Qt counts days from 1 for Monday, so days 1 and 3 give "Weekly Mon,Wed" in English. The day
    // names follow the default locale, the word before them the translation.
    QStringList names;
    for (const int day : days)
        names << QLocale().dayName(day, QLocale::ShortFormat);
    return scheduleText("Weekly") + QLatin1Char(' ') + names.join(QLatin1Char(','));
}

QString Schedule::recordingText() const
{
    return startRecording ? scheduleText("On") : scheduleText("Off");
}

QString Schedule::yesNoText(bool value)
{
    return value ? scheduleText("Yes") : scheduleText("No");
}

QString Schedule::toolTipHtml() const
{
    QString durationText;
    QT_EXT::secondsToTimeText(duration, durationText);
    const QString start = startDate.toString(Qt::TextDate) + QLatin1String(" @ ")
                          + startTime.toString(QStringLiteral("h:mm AP"));
    // The frequency is the label of the first row, with the start beside it. A rectype other than
    // 1 shows as no splitting.
    return QLatin1String("<table class=\"clsTableTT\">") + toolTipRow(frequencyText(), start) + toolTipRow(scheduleText("Duration"), durationText)
           + toolTipRow(scheduleText("Recording"), recordingText())
           + toolTipRow(scheduleText("Recording Mode"), rectype == 1 ? scheduleText("Split songs") : scheduleText("No splitting"))
           + toolTipRow(scheduleText("Auto Start"), yesNoText(autoStart)) + toolTipRow(scheduleText("Mute volume"), yesNoText(muteVolume))
           + QLatin1String("</table>");
}

// ---- XML ------------------------------------------------------------------------------

void Schedule::writeXml(QXmlStreamWriter& writer)
{
    writer.writeTextElement(QStringLiteral("id"), QString::number(id));
    // autoStart gets no element of its own: readElement turns it on for a non-empty externalname.
    writer.writeTextElement(QStringLiteral("externalname"), externalname);
    writer.writeTextElement(QStringLiteral("startDate"), startDate.toString(QLatin1String(kDateFormat)));
    writer.writeTextElement(QStringLiteral("startTime"), startTime.toString(QLatin1String(kTimeFormat)));
    writer.writeTextElement(QStringLiteral("duration"), QString::number(duration));
    writer.writeTextElement(QStringLiteral("frequency"), QString::number(frequency));
    writer.writeTextElement(QStringLiteral("startRecording"), boolText(startRecording));
    writer.writeTextElement(QStringLiteral("muteVolume"), boolText(muteVolume));
    writer.writeTextElement(QStringLiteral("rectype"), QString::number(rectype));
    writer.writeTextElement(QStringLiteral("splitmins"), QString::number(splitmins));
    writer.writeStartElement(QStringLiteral("days"));
    for (const int day : qAsConst(days))
        writer.writeTextElement(QStringLiteral("day"), QString::number(day));
    writer.writeEndElement();
    preset.writeXml(writer);
}

void Schedule::readToXml(QXmlStreamReader& reader)
{
    clear();
    // atEnd is also true after a parse error, so a damaged file ends the loop and what was read so
    // far stays. Depth is not checked: a start tag that no reader has consumed goes to readElement
    // wherever it is nested.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("schedule"))
            return;
        if (reader.isStartElement()) {
            qCDebug(lcPlayback) << "Schedule::readToXml elem_name" << reader.name();
            readElement(reader);
        }
    }
}

// Numbers that do not read give 0, as do texts that are no number.
void Schedule::readElement(QXmlStreamReader& reader)
{
    // The name points into the reader and holds only until the reader moves on, so it is not used
    // again once a branch has read something.
    const QStringRef name = reader.name();
    if (name == QLatin1String("Preset") || name == QLatin1String("Stream")) {
        preset.readXml(reader);
    } else if (name == QLatin1String("days")) {
        readDays(reader);
    } else if (name == QLatin1String("id")) {
        id = elementText(reader).toUInt();
    } else if (name == QLatin1String("externalname")) {
        externalname = elementText(reader);
        if (!externalname.isEmpty())
            autoStart = true;
    } else if (name == QLatin1String("startDate")) {
        startDate = QDate::fromString(elementText(reader), QLatin1String(kDateFormat));
    } else if (name == QLatin1String("startTime")) {
        startTime = QTime::fromString(elementText(reader), QLatin1String(kTimeFormat));
    } else if (name == QLatin1String("duration")) {
        duration = elementText(reader).toInt();
    } else if (name == QLatin1String("frequency")) {
        frequency = elementText(reader).toInt();
    } else if (name == QLatin1String("rectype")) {
        rectype = elementText(reader).toInt();
    } else if (name == QLatin1String("splitmins")) {
        splitmins = elementText(reader).toInt();
    } else if (name == QLatin1String("startRecording")) {
        // Anything but exactly "true" gives false, an empty element included.
        startRecording = elementText(reader) == QLatin1String("true");
    } else if (name == QLatin1String("muteVolume")) {
        muteVolume = elementText(reader) == QLatin1String("true");
    }
}

// Consumes everything up to the closing "days" tag, so readToXml goes on after it. Days are
// appended in file order, duplicates included; the list starts empty because readToXml has cleared
// it.
void Schedule::readDays(QXmlStreamReader& reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        qCDebug(lcPlayback) << "Schedule::readDays elem_name" << reader.name();
        if (reader.isEndElement() && reader.name() == QLatin1String("days"))
            return;
        if (reader.isStartElement() && reader.name() == QLatin1String("day"))
            days.append(elementText(reader).toInt());
    }
}

} // namespace Dravik
