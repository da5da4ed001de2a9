#include "player/storage/storagedates.h"

#include <QLocale>

#include <algorithm>
#include <ctime>
#include <iterator>

namespace {

const QString kStorageDateForm = QStringLiteral("yyyy-MM-dd hh:mm:ss");

int digitsAt(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// The text in the stored form, read by hand, as a UTC date and time that
// carries the wall-clock figures; invalid for any other text.
QDateTime wallClock(const QString& text)
{
    const bool shaped = text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')
        && text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':');
    if (!shaped)
        return QDateTime();
    const int parts[] = {digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                         digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (*std::min_element(std::begin(parts), std::end(parts)) < 0 || !date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

int offsetAt(time_t moment)
{
    tm local {};
    localtime_r(&moment, &local);
    return int(local.tm_gmtoff);
}

} // namespace

// localtime_r reads the zone only when the process first asks; tzset makes
// each load see a zone changed meanwhile.
StorageDates::StorageDates()
{
    tzset();
}

QDateTime StorageDates::read(const QString& text) const
{
    const QDateTime wall = wallClock(text);
    if (!wall.isValid())
        return readOne(text);
    return QDateTime(wall.date(), wall.time(), Qt::OffsetFromUTC, localOffset(wall));
}

// Any other text than the stored form goes to the locale's parser, which
// read every date before.
QDateTime StorageDates::readOne(const QString& text)
{
    const QDateTime wall = wallClock(text);
    if (wall.isValid())
        return QDateTime(wall.date(), wall.time());
    return text.isEmpty() ? QDateTime() : QLocale::c().toDateTime(text, kStorageDateForm);
}

QString StorageDates::textOf(const QDateTime& when)
{
    return QLocale::c().toString(when, kStorageDateForm);
}

// The offset of the guess, then of the moment that offset gives: a guess
// on the other side of a change of offset lands on the right side.
int StorageDates::localOffset(const QDateTime& wallClock)
{
    const time_t wallSeconds = time_t(wallClock.toSecsSinceEpoch());
    return offsetAt(wallSeconds - offsetAt(wallSeconds));
}
