/*
 * Writes the recording mode into the event's own preset copy, not the caller's preset.
 */
#include "player/mainwindow/eventconnectpreset.h"

EventConnectPreset::EventConnectPreset(const Preset& preset, int recordMode, bool background)
    : QEvent(kType)
    , m_preset(preset)
    , m_background(background)
{
    m_preset.setScheduleParam(recordMode);
}

EventConnectPreset::~EventConnectPreset() = default;
