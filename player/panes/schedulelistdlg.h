#pragma once

#include <QDialog>
#include <QList>

class QDialogButtonBox;
class QPushButton;
class QSplitter;
class TreeSchedule;

namespace Dravik {
class Schedule;
}

// "Scheduled Recordings": looks through schedules, edits them and deletes
// them. Edits live in the list's copies until OK writes them back to the
// program's list; a deletion takes effect as soon as it is confirmed.
class ScheduleListDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ScheduleListDlg(QWidget* parent = nullptr);

    // The list shows copies of these.
    void setSchedules(const QList<Dravik::Schedule*>& schedules);

protected slots:
    void slot_Accepted();
    void slot_Rejected();
    void slot_Edit();
    void slot_Delete();

private:
    void buildForm();

    TreeSchedule* treeSchedules;
    QSplitter* splitter;
    QDialogButtonBox* buttonBox;
    QPushButton* btEdit;
    QPushButton* btDelete;
};
