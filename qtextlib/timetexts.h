#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Short texts of play times, sizes, durations and ages for lists, status
// lines and dialogs. All divisions cut toward zero.
namespace QT_EXT {

// "mm:ss" below an hour, "hh:mm:ss" from an hour on.
void secondsToTimeText(int seconds, QString& out);
// Always "hh:mm:ss".
void hmsText(int seconds, QString& out);
// Like secondsToTimeText; a negative input counts as 0.
QString clockText(int seconds);
// The number with unit kb, mb, gb or tb; bare below 1024.
void formatBytes(quint64 bytes, QString& out);
// Kilobytes, or megabytes with one digit; bare below 1024, empty for 0.
// Counts past 4 GB too (a long recording, a video download).
QString sizeText(quint64 bytes);
// Hours and minutes in words.
QString durationText(int seconds);
// Time from a moment to now in words; empty for the first second of 1970.
QString ageText(const QDateTime& when, bool withAgo);

} // namespace QT_EXT
