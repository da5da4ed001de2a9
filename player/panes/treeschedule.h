#pragma once

#include "player/storage/schedule.h"
#include "qtextlib/treewidgetbase.h"

#include <QList>
#include <QSharedPointer>

class QKeyEvent;
class QTreeWidgetItem;

// A list of schedules, one row each, that edits and removes them. In copy
// mode it shows copies of its own, so nothing reaches the caller's
// schedules before the caller writes the copies back; in refresh mode the
// rows refer to the caller's schedules. Removed schedules are kept as
// copies for the caller to take out of the program's list. GUI thread only.
class TreeSchedule : public QT_EXT::TreeWidgetBase
{
    Q_OBJECT
public:
    using SchedulePtr = QSharedPointer<Dravik::Schedule>;

    explicit TreeSchedule(QWidget* parent = nullptr);
    ~TreeSchedule() override;

    // Rebuilds the rows in the given order.
    void fillSchedules(const QList<Dravik::Schedule*>& schedules, bool refresh);
    // The copies of copy mode whose rows are still there.
    const QList<SchedulePtr>& shownSchedules() const { return m_copies; }
    void removedSchedules(QList<Dravik::Schedule*>& out) const;

    // Null without a current row.
    Dravik::Schedule* currentSchedule() const;
    static Dravik::Schedule* scheduleOfItem(const QTreeWidgetItem* item);

    // Opens the editor on the current row's schedule; nothing without one.
    void editCurrentSchedule();
    void editSchedule(Dravik::Schedule* schedule);
    // Asks first; on Yes the row goes and every removed schedule is taken
    // out of the program's list.
    void removeCurrentSchedule();
    // Removes the current row without asking, keeping a copy of its schedule.
    void takeCurrentSchedule();
    // The shown copies into the program's schedules, unsaved; the removed
    // ones out of them through the window, which saves.
    void storeChanges() const;
    // The last removed schedule back into the program's schedules through
    // the window, with a new timer when it starts the program; the rows
    // show it once the list is filled again.
    void undoRemove();

    // Edit, Delete and, after a removal, Undo.
    void showContextMenu(const QPoint& globalPosition) override;

signals:
    // After an edit with the changed schedule, after a removal with null.
    void scheduleChanged(Dravik::Schedule* schedule);

protected:
    // Edits the row's schedule.
    void onItemActivated(QTreeWidgetItem* item, int column) override;
    // Delete removes (after the question), Ctrl+Z undoes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupColumns();
    void addRow(Dravik::Schedule* schedule);
    // Redraws every row from the schedule it refers to.
    void redrawRows();

    QList<SchedulePtr> m_removed;
    QList<SchedulePtr> m_copies;
    bool m_columnsReady = false;
};
