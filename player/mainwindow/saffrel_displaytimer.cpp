// The display timer's once-a-second tick: the streams' and the sleep
// timer's ticks, then the displays of the current stream, one call each.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"

#include <QTimer>

void Saffrel::slot_displayTimerUpdate()
{
    // A stream is being set up or torn down: its displays are not to be read.
    if (m_busy)
        return;
    countCleanUpTick();
    m_streamManager.tick();
    m_systemShutdown.tick();
    if (m_columnsChanged)
        saveStationListColumns();
    AppStream* current = currentStream();
    if (!current)
        return;
    refreshBitrate(current);
    updatePlayTimeLabel(current);
    updateRecordingLabels(current);
}
