// The status bar's time and size labels, refreshed by the display timer:
// time playing, time recorded, time left of a timed recording, file size.

#include "player/mainwindow/saffrel.h"

#include "bassqt/crecord.h"
#include "player/dialogs/labelclick.h"
#include "player/playback/appstream.h"
#include "qtextlib/timetexts.h"

#include <QFileInfo>

void Saffrel::setTimeLabel(QLabel* label, int seconds)
{
    QString text;
    QT_EXT::secondsToTimeText(seconds, text);
    label->setText(text);
}

void Saffrel::setSizeLabel(QLabel* label, qint64 bytes, qint64 secondBytes)
{
    QString text;
    QT_EXT::formatBytes(quint64(bytes), text);
    if (secondBytes != 0) {
        QString second;
        QT_EXT::formatBytes(quint64(secondBytes), second);
        text += QStringLiteral(" (") + second + QStringLiteral(" )");
    }
    label->setText(text);
}

void Saffrel::clearPlayTimeLabel()
{
    timePlayingLabel->clearLabel();
}

// Called while nothing records: the next recording starts from size 0.
void Saffrel::clearRecordingLabels()
{
    for (LabelClick* label : {timeRecordedLabel, recordingFileLabel, timeRemainingLabel})
        label->clearLabel();
    recordingFileLabel->setToolTip(m_emptyText);
    btRecord->setStatusTip(m_emptyText);
    m_lastRecordingFileSize = 0;
}

void Saffrel::updatePlayTimeLabel(AppStream* stream)
{
    if (!stream || !stream->IsPlaying())
        return;
    setTimeLabel(timePlayingLabel, int(stream->GetPlaySeconds()));
}

void Saffrel::updateRecordingLabels(AppStream* stream)
{
    if (!stream)
        return;
    if (!stream->IsRecording()) {
        clearRecordingLabels();
        return;
    }
    // The remaining time is unsigned: an overrun reads as negative here.
    const qint32 remaining = qint32(stream->timedRecordRemaining());
    if (remaining < 1)
        timeRemainingLabel->clearLabel();
    else
        setTimeLabel(timeRemainingLabel, remaining);
    setTimeLabel(timeRecordedLabel, stream->GetRecord().GetRecordedSeconds());

    // A file that did not grow for a whole tick may have lost its encoder.
    const QString path = stream->GetOutputFilePath();
    const qint64 size = QFileInfo(path).size();
    if (size != 0 && size == m_lastRecordingFileSize)
        stream->CheckEncoder();
    m_lastRecordingFileSize = size;
    if (size != 0)
        setSizeLabel(recordingFileLabel, size, 0);
    // A split opens the next file when its cut comes, after the song changed.
    if (path != m_recordingFileInfo.filePath())
        updateTrayRecordAction(stream);
}
