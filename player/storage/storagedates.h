#pragma once

#include <QDateTime>
#include <QString>

// The dates of stored station rows, as text "yyyy-MM-dd hh:mm:ss" in local
// time. Qt's local time looks the time zone up again for every date it
// makes, which a list of thousands of stations feels; an instance looks it
// up once, when made, and serves one load.
class StorageDates
{
public:
    StorageDates();

    // The moment the text names, in the local offset of that moment; the
    // same moment and the same wall-clock text as readOne gives.
    QDateTime read(const QString& text) const;
    // One date alone, in Qt's local time.
    static QDateTime readOne(const QString& text);
    static QString textOf(const QDateTime& when);

private:
    // The seconds east of UTC of the local time at that wall-clock time.
    static int localOffset(const QDateTime& wallClock);
};
