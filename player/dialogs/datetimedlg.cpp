/*
 * Asks for a start date and turns it into a number of days back from today. askNewStationDays runs
 * the dialog in a loop, reads daysSince after OK and checks it against the limit. A new dialog is
 * built for each round, so after a refusal the date starts at now again.
 */
#include "player/dialogs/datetimedlg.h"

#include "player/dialogs/formgrid.h"
#include "qtextlib/messageboxes.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>

DateTimeDlg::DateTimeDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("DateTimeDlgClass"));
    QFont dialogFont = font();
    dialogFont.setFamily(QStringLiteral("Tahoma"));
    setFont(dialogFont);
    resize(178, 89);

    auto* lblDateFrom = new QLabel(tr("Date From"), this);
    lblDateFrom->setObjectName(QStringLiteral("lblDateFrom"));
    dtFrom = new QDateTimeEdit(this);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    dtFrom->setCalendarPopup(true);
    dtFrom->setDisplayFormat(tr("dd-MMM-yy"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* grid = newFormGrid(this);
    grid->addWidget(lblDateFrom, 0, 0);
    grid->addWidget(dtFrom, 1, 0);
    grid->addWidget(buttonBox, 2, 0);

    setButtonBox(buttonBox, nullptr);
    dtFrom->setDateTime(QDateTime::currentDateTime());
    setWindowTitle(tr("New Stations"));
}

int DateTimeDlg::daysSince() const
{
    // Counts midnights, not full days: from 23:00 yesterday to 01:00 today is 1.
    return int(dtFrom->dateTime().daysTo(QDateTime::currentDateTime()));
}

QDateTime DateTimeDlg::dateTime() const
{
    return dtFrom->dateTime();
}

void DateTimeDlg::setDateTime(const QDateTime& when)
{
    dtFrom->setDateTime(when);
}

// With maxDays 30, a date 45 days back shows the message and asks again, and one 3 days ahead
// gives -3 and so 30. On cancel, days may still hold the number refused in an earlier round.
bool DateTimeDlg::askNewStationDays(int maxDays, int& days)
{
    for (;;) {
        DateTimeDlg dialog(QT_EXT::messageBoxParent());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        days = dialog.daysSince();
        if (days < 0)
            days = maxDays;
        if (days <= maxDays)
            return true;
        QT_EXT::showInformation(QStringLiteral("%1 %2.").arg(maxDays).arg(tr("days is maximum. Please try again")));
    }
}
