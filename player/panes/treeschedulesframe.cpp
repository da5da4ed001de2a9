/*
 * Shows copies of the program's schedules in a TreeSchedule and has it store its changes at each
 * scheduleChanged signal.
 */
#include "player/panes/treeschedulesframe.h"

#include "player/panes/treeschedule.h"

TreeSchedulesFrame::TreeSchedulesFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
    , m_tree(new TreeSchedule(this))
{
    setHeaderText(tr("Schedules"));
    setCenterWidget(m_tree);
    connect(m_tree, &TreeSchedule::scheduleChanged, this, &TreeSchedulesFrame::slot_scheduleChanged);
}

void TreeSchedulesFrame::refreshSchedules(const QList<Dravik::Schedule*>& schedules)
{
    m_tree->fillSchedules(schedules, false);
}

void TreeSchedulesFrame::initPane()
{
    m_tree->initTree();
}

void TreeSchedulesFrame::slot_scheduleChanged(Dravik::Schedule*)
{
    // An edit and a removal take the same way: every shown copy is written back.
    m_tree->storeChanges();
}
