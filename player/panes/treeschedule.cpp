/*
 * Shows schedules as rows that hold only the address of their schedule, so a schedule must outlive
 * its row. fillSchedules decides whose schedules these are: the caller's own or the copies in
 * m_copies. An edit writes through the address, draws the rows again and emits scheduleChanged; a
 * removal puts a copy into m_removed, drops the row and emits the same signal with null. m_removed
 * then feeds both the window, which takes those schedules out, and undoRemove, which hands the
 * last one back.
 */
#include "player/panes/treeschedule.h"

#include "player/music/stationcommands.h"
#include "player/playback/scheduledlg.h"
#include "player/playback/schedulelist.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/timetexts.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidgetItem>

namespace {

// The order is that of the header labels in setupColumns; change both together.
enum Column { kStation, kStartDate, kStartTime, kDuration, kFrequency, kRecord, kAutoStart };

} // namespace

TreeSchedule::TreeSchedule(QWidget* parent)
    : QT_EXT::TreeWidgetBase(parent)
{
    setObjectName(QStringLiteral("TreeSchedule"));
    setIndentation(0);
}

TreeSchedule::~TreeSchedule() = default;

void TreeSchedule::setupColumns()
{
    setHeaderLabels({tr("Station name"), tr("Start date"), tr("Start time"), tr("Duration"), tr("Frequency"),
                     tr("Record"), tr("Auto Start")});
    setColumnWidth(kStation, 200);
    m_columnsReady = true;
}

void TreeSchedule::fillSchedules(const QList<Dravik::Schedule*>& schedules, bool refresh)
{
    if (!m_columnsReady)
        setupColumns();
    // The old rows go before the copies they point to, which in copy mode the assignment to
    // m_copies below releases.
    clear();
    if (refresh) {
        for (Dravik::Schedule* schedule : schedules)
            addRow(schedule);
        return;
    }
    QList<SchedulePtr> copies;
    for (const Dravik::Schedule* schedule : schedules) {
        // Each copy lives on the heap behind a shared pointer, so the address its row keeps stays
        // valid while the list grows and is handed to m_copies.
        copies.append(SchedulePtr::create(*schedule));
        addRow(copies.last().data());
    }
    m_copies = copies;
}

void TreeSchedule::addRow(Dravik::Schedule* schedule)
{
    qCDebug(QT_EXT::lcUi) << "Schedule" << schedule->preset.stationName();
    QString duration;
    QT_EXT::secondsToTimeText(schedule->duration, duration);
    auto* item = new QTreeWidgetItem(this);
    item->setText(kStation, schedule->preset.stationName());
    item->setToolTip(kStation, schedule->preset.stationName());
    item->setIcon(kStation, QIcon(QStringLiteral(":/Saffrel/Resources/recent.ico")));
    // The address is stored as a number, which scheduleOfItem turns back; the row does not own the
    // schedule.
    item->setData(kStation, Qt::UserRole, quint64(reinterpret_cast<quintptr>(schedule)));
    item->setText(kStartDate, schedule->startDate.toString(Qt::TextDate));
    item->setText(kStartTime, schedule->startTime.toString(QStringLiteral("h:mm AP")));
    item->setText(kDuration, duration);
    item->setText(kFrequency, schedule->frequencyText());
    item->setText(kRecord, schedule->recordingText());
    item->setIcon(kRecord, QIcon(schedule->startRecording ? QStringLiteral(":/Saffrel/Resources/Recording_Mini.png")
                                                          : QStringLiteral(":/Saffrel/Resources/play_large.png")));
    item->setText(kAutoStart, Dravik::Schedule::yesNoText(schedule->autoStart));
}

void TreeSchedule::redrawRows()
{
    // clear deletes the items, so the addresses are collected from them first.
    QList<Dravik::Schedule*> schedules;
    for (int i = 0; i < topLevelItemCount(); ++i)
        schedules.append(scheduleOfItem(topLevelItem(i)));
    clear();
    for (Dravik::Schedule* schedule : qAsConst(schedules))
        addRow(schedule);
}

void TreeSchedule::removedSchedules(QList<Dravik::Schedule*>& out) const
{
    for (const SchedulePtr& schedule : m_removed)
        out.append(schedule.data());
}

Dravik::Schedule* TreeSchedule::currentSchedule() const
{
    return scheduleOfItem(currentItem());
}

Dravik::Schedule* TreeSchedule::scheduleOfItem(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    return reinterpret_cast<Dravik::Schedule*>(quintptr(item->data(kStation, Qt::UserRole).toULongLong()));
}

void TreeSchedule::editCurrentSchedule()
{
    if (Dravik::Schedule* schedule = currentSchedule())
        editSchedule(schedule);
}

void TreeSchedule::editSchedule(Dravik::Schedule* schedule)
{
    ScheduleDlg dialog;
    dialog.setSchedule(schedule);
    if (dialog.exec() != QDialog::Accepted)
        return;
    *schedule = dialog.schedule();
    // The schedule was overwritten in place, so the addresses in the rows still hold and only the
    // texts need redrawing.
    redrawRows();
    emit scheduleChanged(schedule);
}

void TreeSchedule::removeCurrentSchedule()
{
    if (QT_EXT::askYesNo(tr("This will remove the current schedule. Are you sure?")) != QMessageBox::Yes)
        return;
    takeCurrentSchedule();
    QList<Dravik::Schedule*> removed;
    // Holds the removals not undone: after a second one, both schedules are passed.
    removedSchedules(removed);
    if (StationCommands* window = StationCommands::instance())
        window->updateSchedules(removed, true);
}

// The row's copy leaves the shown copies too: written back, it would come
// back as a new schedule.
void TreeSchedule::takeCurrentSchedule()
{
    QTreeWidgetItem* item = currentItem();
    Dravik::Schedule* schedule = scheduleOfItem(item);
    if (!schedule)
        return;
    // Copied while the schedule is still there: dropping it from m_copies below can free it.
    m_removed.append(SchedulePtr::create(*schedule));
    delete item;
    for (int i = 0; i < m_copies.size(); ++i) {
        // Compared by address, so of two equal schedules only the row's own goes.
        if (m_copies.at(i).data() == schedule) {
            m_copies.removeAt(i);
            break;
        }
    }
    emit scheduleChanged(nullptr);
}

// Only the copies still shown go back: a deleted one would return as new.
void TreeSchedule::storeChanges() const
{
    for (const SchedulePtr& schedule : m_copies)
        ScheduleList::instance().addSchedule(*schedule, false);
    QList<Dravik::Schedule*> removed;
    removedSchedules(removed);
    // Called with an empty list too, after a mere edit, since it is the window that saves what
    // addSchedule put in.
    if (StationCommands* window = StationCommands::instance())
        window->updateSchedules(removed, true);
}

// The removal deleted the schedule's timer, which the copy still names:
// an auto-start schedule gets a new one. The copy stays alive until the
// window has stored its own.
void TreeSchedule::undoRemove()
{
    if (m_removed.isEmpty())
        return;
    // Last removed, first back: after A and then B, B returns. Taking it out of m_removed also
    // keeps the next storeChanges from removing it again.
    const SchedulePtr schedule = m_removed.takeLast();
    ScheduleList::updateExternalTask(*schedule);
    if (StationCommands* window = StationCommands::instance())
        window->updateSchedules({schedule.data()}, false);
}

void TreeSchedule::showContextMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    menu.addAction(tr("Edit") + QStringLiteral("..."), this, &TreeSchedule::editCurrentSchedule);
    menu.addSeparator();
    menu.addAction(tr("Delete"), this, &TreeSchedule::removeCurrentSchedule);
    if (!m_removed.isEmpty()) {
        menu.addSeparator();
        menu.addAction(tr("Undo"), this, &TreeSchedule::undoRemove);
    }
    menu.exec(globalPosition);
}

void TreeSchedule::onItemActivated(QTreeWidgetItem* item, int)
{
    if (Dravik::Schedule* schedule = scheduleOfItem(item))
        editSchedule(schedule);
}

void TreeSchedule::keyPressEvent(QKeyEvent* event)
{
    // Keys other than these two go on to the base class, so moving about the rows by keyboard
    // still works.
    if (event->key() == Qt::Key_Delete)
        removeCurrentSchedule();
    else if (event->matches(QKeySequence::Undo))
        undoRemove();
    else
        QT_EXT::TreeWidgetBase::keyPressEvent(event);
}
