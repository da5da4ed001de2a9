#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates kept as text in settings and lists: the form of Qt's text date with
// English names whatever the user's language, so that a change of language
// cannot turn stored dates into null dates. Reading takes that form first,
// then the text date of the system's language (files of older versions).
QString textDate(const QDate& date);
QDate dateFromText(const QString& text);
QString textDateTime(const QDateTime& when);
QDateTime dateTimeFromText(const QString& text);
