/*
 * Turns seconds, byte counts and dates into texts for display. The results depend on the arguments
 * and the translation alone, except in ageText, which also reads the clock. Whole-number divisions
 * cut instead of rounding, so a unit appears only once it is complete.
 */
#include "qtextlib/timetexts.h"

#include <QCoreApplication>

namespace QT_EXT {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QT_EXT", text);
}

QString twoDigits(qint64 n)
{
    // Two is the least width, not the most: 7 gives "07" and 123 stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The count, a blank, the word for one or for more, and the word's blank.
QString countWithUnit(int count, const QString& one, const QString& more)
{
    return QStringLiteral("%1 ").arg(count) + QStringLiteral("%1 ").arg(count < 2 ? one : more);
}

} // namespace

void secondsToTimeText(int seconds, QString& out)
{
    // The hours appear from one full hour on: 3599 gives "59:59" and 3600 gives "01:00:00".
    if (seconds >= 3600) {
        out = QStringLiteral("%1:%2:%3")
                  .arg(twoDigits(seconds / 3600), twoDigits((seconds % 3600) / 60), twoDigits(seconds % 60));
    } else {
        out = QStringLiteral("%1:%2").arg(twoDigits(seconds / 60), twoDigits(seconds % 60));
    }
}

void hmsText(int seconds, QString& out)
{
    // Unlike secondsToTimeText this keeps the hours at zero: 75 gives "00:01:15".
    out = QString::asprintf("%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

QString clockText(int seconds)
{
    // A negative time shows as "00:00". Otherwise 3725 gives 1 hour, 62 % 60 = 2 minutes and 5
    // seconds, "01:02:05", while 65 gives "01:05".
    if (seconds < 0)
        seconds = 0;
    const int hours = seconds / 60 / 60;
    const QString hourPart = hours < 1 ? QString() : twoDigits(hours) + QLatin1Char(':');
    return QStringLiteral("%1%2:%3").arg(hourPart, twoDigits((seconds / 60) % 60), twoDigits(seconds % 60));
}

void formatBytes(quint64 bytes, QString& out)
{
    constexpr quint64 kb = 1024;
    constexpr quint64 mb = kb * 1024;
    constexpr quint64 gb = mb * 1024;
    constexpr quint64 tb = gb * 1024;
    const QString unitForm = QStringLiteral("%1 %2");
    // Tested from the largest unit down, with fewer decimals for smaller units. 1572864 bytes give
    // "1.5 mb", 1536 give "1 kb" by whole division, and below 1024 the bare number stands without
    // a unit.
    if (bytes >= tb)
        out = unitForm.arg(double(bytes) / tb, 0, 'f', 3).arg(tr("tb"));
    else if (bytes >= gb)
        out = unitForm.arg(double(bytes) / gb, 0, 'f', 2).arg(tr("gb"));
    else if (bytes >= mb)
        out = unitForm.arg(double(bytes) / mb, 0, 'f', 1).arg(tr("mb"));
    else if (bytes >= kb)
        out = unitForm.arg(bytes / kb).arg(tr("kb"));
    else
        out = QString::number(bytes);
}

// The digit after the point is a cut tenth of the kilobytes past the last
// megabyte; bytes below a kilobyte play no part in it.
QString sizeText(quint64 bytes)
{
    if (bytes == 0)
        return QString();
    const quint64 kilobytes = bytes >> 10;
    const quint64 megabytes = kilobytes / 1024;
    // 1600000 bytes are 1562 kilobytes: 1 megabyte and 538 over, and 538 / 102.4 cuts to 5, so
    // "1.5 Mb". The remainder is at most 1023, which keeps the tenth a single digit.
    if (megabytes >= 1)
        return QStringLiteral("%1.%2 Mb").arg(megabytes).arg(int((kilobytes % 1024) / 102.4));
    if (kilobytes >= 1)
        return QStringLiteral("%1 Kb").arg(kilobytes);
    return QString::number(bytes);
}

// Seconds are not shown past an hour. The words keep their trailing blanks,
// so pieces are separated by two blanks.
QString durationText(int seconds)
{
    int hours = 0;
    int minutes = seconds / 60;
    int secs = seconds % 60;
    // Exactly 3600 is not past the hour and reads as 60 minutes. 3725 becomes 1 hour and 2
    // minutes, its 5 seconds dropped.
    if (seconds > 3600) {
        hours = seconds / 3600;
        minutes = (seconds % 3600) / 60;
        secs = 0;
    }
    QString text;
    if (hours > 0)
        text += countWithUnit(hours, tr("hour "), tr("hours "));
    if (minutes < 1)
        return text + tr("less than a minute");
    text += countWithUnit(minutes, tr("minute "), tr("minutes "));
    if (secs > 0)
        text += QLatin1Char(' ') + QString::number(secs) + QLatin1Char(' ') + tr("seconds");
    return text;
}

QString ageText(const QDateTime& when, bool withAgo)
{
    // The epoch's first second stands for no date and gives an empty text.
    if (when.toSecsSinceEpoch() == 0)
        return QString();
    const QString suffix = withAgo ? QStringLiteral(" %1").arg(tr("ago")) : QString();
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 minutes = when.secsTo(now) / 60;
    const qint64 hours = minutes / 60;
    // daysTo counts changes of date, not spans of 24 hours: from 23:00 to 01:00 is already 1 day.
    // That is why a single day below also needs 24 full hours; otherwise the hours are shown.
    const qint64 days = when.daysTo(now);
    const qint64 weeks = days / 7;
    // 30.42 is about the mean length of a month: 30 days give 0 months and read as 4 weeks, 31
    // give 1. Twelve months are reached at 366 days, as 365 still give 11.
    const qint64 months = qint64(days / 30.42);
    const qint64 years = months / 12;
    // A time in the future has no positive minutes and ends here too.
    if (minutes <= 0)
        return tr("just now");

    const auto unit = [&](qint64 count, const char* one, const char* more) {
        return tr("%1 %2%3").arg(count).arg(QLatin1String(count == 1 ? one : more), suffix);
    };
    if (years != 0)
        return unit(years, "year", "years");
    if (months != 0)
        return unit(months, "month", "months");
    if (weeks != 0)
        return unit(weeks, "week", "weeks");
    if (days > 1 || (days == 1 && hours >= 24))
        return unit(days, "day", "days");
    if (hours != 0)
        return unit(hours, "hour", "hours");
    // A single minute falls through to the last line: 90 seconds read as just now, 120 as 2
    // minutes.
    if (minutes > 1)
        return unit(minutes, "minute", "minutes");
    return tr("just now");
}

} // namespace QT_EXT
