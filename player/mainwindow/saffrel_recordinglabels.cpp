// The status bar's recording labels.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/labelclick.h"

void Saffrel::clearRecordingLabels()
{
    for (LabelClick* label : {timeRecordedLabel, recordingFileLabel, timeRemainingLabel})
        label->clearLabel();
    recordingFileLabel->setToolTip(m_emptyText);
    btRecord->setStatusTip(m_emptyText);
}
