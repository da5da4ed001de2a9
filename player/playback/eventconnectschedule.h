#pragma once

#include "player/storage/schedule.h"

#include <QEvent>

// Asks the main window to connect a due schedule's station. The copy's
// station carries the recording mode to start with (0 for play only).
class EventConnectSchedule : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1007);

    explicit EventConnectSchedule(const Dravik::Schedule& schedule);
    ~EventConnectSchedule() override;

    const Dravik::Schedule& schedule() const { return m_schedule; }

private:
    Dravik::Schedule m_schedule;
};
