/*
 * Writes and reads dates with fixed forms in the C locale; a text that does not fit its form gets
 * a second try with Qt::TextDate.
 */
#include "player/storage/textdate.h"

#include <QLocale>

namespace {

// Gives, for example, "Sat Jan 4 2020", the day without a leading zero.
const QString kDateForm = QStringLiteral("ddd MMM d yyyy");
const QString kDateTimeForm = QStringLiteral("ddd MMM d hh:mm:ss yyyy");

} // namespace

QString textDate(const QDate& date)
{
    return QLocale::c().toString(date, kDateForm);
}

QDate dateFromText(const QString& text)
{
    const QDate date = QLocale::c().toDate(text, kDateForm);
    return date.isValid() ? date : QDate::fromString(text, Qt::TextDate);
}

QString textDateTime(const QDateTime& when)
{
    return QLocale::c().toString(when, kDateTimeForm);
}

QDateTime dateTimeFromText(const QString& text)
{
    const QDateTime when = QLocale::c().toDateTime(text, kDateTimeForm);
    return when.isValid() ? when : QDateTime::fromString(text, Qt::TextDate);
}
