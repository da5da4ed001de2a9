#pragma once

#include "player/storage/preset.h"

#include <QEvent>

// Asks the main window to connect a station; the copy carries the
// recording mode to start with once connected (0 for play only).
class EventConnectPreset : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1006);

    EventConnectPreset(const Preset& preset, int recordMode, bool background);
    ~EventConnectPreset() override;

    const Preset& preset() const { return m_preset; }
    bool background() const { return m_background; }

private:
    Preset m_preset;
    bool m_background;
};
