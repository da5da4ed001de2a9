#pragma once

#include "qtextlib/basedialog.h"

#include <QDateTime>

class QDateTimeEdit;

// Asks from which day on the directory's new stations are listed: one date
// "Date From", shown as "dd-MMM-yy", starting at now. Made for one
// question, run modally and read after OK. GUI thread only.
class DateTimeDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit DateTimeDlg(QWidget* parent = nullptr);

    // Calendar days from the chosen date to today; below 0 for a day to come.
    int daysSince() const;
    QDateTime dateTime() const;
    void setDateTime(const QDateTime& when);

    // Asks until the user cancels (false) or picks a day at most maxDays
    // back; a day in the future counts as maxDays. The directory client
    // asks through this.
    static bool askNewStationDays(int maxDays, int& days);

private:
    QDateTimeEdit* dtFrom;
};
