#pragma once

#include "player/panes/treebaseframe.h"

#include <QList>

class TreeSchedule;
namespace Dravik {
class Schedule;
}

// The Schedules pane: the program's schedules in a list whose edits and
// removals go straight back to the program's schedules. GUI thread only.
class TreeSchedulesFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeSchedulesFrame(QWidget* parent = nullptr);

    // Shows copies: the given schedules stay untouched.
    void refreshSchedules(const QList<Dravik::Schedule*>& schedules);
    TreeSchedule* scheduleTree() const { return m_tree; }
    void initPane() override;

private slots:
    void slot_scheduleChanged(Dravik::Schedule* schedule);

private:
    TreeSchedule* m_tree;
};
