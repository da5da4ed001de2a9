/*
 * Puts a tree of schedules above a row of buttons and passes each button's work on to the tree.
 * Edit and Delete act on the tree's current schedule. OK has the tree store its changes before the
 * dialog closes, while Cancel closes it without that call.
 */
#include "player/panes/schedulelistdlg.h"

#include "player/panes/treeschedule.h"
#include "qtextlib/buttonutils.h"
#include "qtextlib/widgethelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSplitter>

ScheduleListDlg::ScheduleListDlg(QWidget* parent)
    : QDialog(parent)
{
    // Must run before the connections: the widget pointers have no value at all until it sets
    // them.
    buildForm();
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ScheduleListDlg::slot_Accepted);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ScheduleListDlg::slot_Rejected);
    connect(btEdit, &QPushButton::clicked, this, &ScheduleListDlg::slot_Edit);
    connect(btDelete, &QPushButton::clicked, this, &ScheduleListDlg::slot_Delete);
    setWindowTitle(tr("Scheduled Recordings"));
    QT_EXT::ButtonUtils().setButtonAccelerators({btEdit, btDelete});
    QT_EXT::appendEllipsis(btEdit);
}

void ScheduleListDlg::buildForm()
{
    setObjectName(QStringLiteral("ScheduleListDlgClass"));
    resize(630, 274);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    treeSchedules = new TreeSchedule(this);
    treeSchedules->setObjectName(QStringLiteral("treeSchedules"));
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    // A splitter takes in widgets created as its children, in the order of their creation: the OK
    // and Cancel box, then Edit, then Delete. No addWidget is needed.
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, splitter);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    btEdit = new QPushButton(tr("Edit"), splitter);
    btEdit->setObjectName(QStringLiteral("btEdit"));
    btDelete = new QPushButton(tr("Delete"), splitter);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    grid->addWidget(treeSchedules, 0, 0);
    grid->addWidget(splitter, 1, 0);
}

void ScheduleListDlg::setSchedules(const QList<Dravik::Schedule*>& schedules)
{
    treeSchedules->fillSchedules(schedules, false);
}

void ScheduleListDlg::slot_Accepted()
{
    // Stored before accept(), so that whoever waits for the dialog's result finds the changes
    // already written.
    treeSchedules->storeChanges();
    accept();
}

void ScheduleListDlg::slot_Rejected()
{
    reject();
}

void ScheduleListDlg::slot_Edit()
{
    treeSchedules->editCurrentSchedule();
}

void ScheduleListDlg::slot_Delete()
{
    treeSchedules->removeCurrentSchedule();
}
