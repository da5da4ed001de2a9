// The play and record controls: button icons, texts and menus, the tray's
// record and next-track actions and the taskbar buttons, all derived from
// the streams alone, so calling them twice is harmless.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"
#include "player/dialogs/labelclick.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kPlayShortcut = QStringLiteral("Ctrl+P");
const QString kRecordShortcut = QStringLiteral("Ctrl+R");

void setButtonTexts(QAbstractButton* button, const QString& text, const QString& shortcut)
{
    // Both values go into one arg() call, so a percent sign in a station name is not taken for a
    // placeholder: "Jazz %2" becomes "Jazz %2 (Ctrl+P)".
    button->setToolTip(QStringLiteral("%1 (%2)").arg(text, shortcut));
    button->setStatusTip(text);
}

// Names that stand for a service rather than a station are not shown.
bool isServiceName(const QString& name)
{
    // The match is case-sensitive and may fall anywhere in the name.
    return name.contains(QLatin1String("vkontakte")) || name.contains(QLatin1String("lastfm"));
}

} // namespace

void Saffrel::updatePlayButton(AppStream* stream)
{
    updateTaskBarButtonStates();
    // A null stream counts as having no next track, which disables the tray action.
    const bool nextTrack = stream && (stream->isPlaylistTrack() || stream->isLastFMStation());
    if (trayNextTrackAction)
        trayNextTrackAction->setEnabled(nextTrack);
    updatePlayButtonTexts();
}

void Saffrel::updatePlayButtonTexts()
{
    QString text = tr("Start playing");
    if (isStreamPlaying() || isStreamConnecting()) {
        text = tr("Stop playing");
        btPlay->setIcon(m_stopIcon);
    } else {
        // The current preset's name comes first, the last played station's only if that is empty.
        // A name that is an existing file is cut to its last part, so "/music/a.mp3" shows as
        // "a.mp3".
        QString name = m_currentPreset.stationName();
        if (name.isEmpty())
            if (const Preset::PresetPtr last = lastPlayedPreset())
                name = last->stationName();
        if (!name.isEmpty() && QFileInfo::exists(name))
            name = QFileInfo(name).fileName();
        if (isServiceName(name))
            name.clear();
        // An empty or cleared name keeps the "Start playing" text and leaves lblInfo as it was.
        if (!name.isEmpty()) {
            text = name;
            lblInfo->setText(name);
        }
        btPlay->setIcon(m_playIcon);
    }
    m_taskBar.setButtonToolTip(TaskBarWin::PlayButton, text);
    setButtonTexts(btPlay, text, kPlayShortcut);
}

void Saffrel::updateRecordControls(AppStream* stream)
{
    updateRecordButton(stream);
    updateRecordButtonTexts(stream);
    updateTaskBarButtonStates();
    // Without a stream the action keeps its earlier state.
    if (currentSongOnlyAction && stream)
        currentSongOnlyAction->setEnabled(stream->GetChannelInfo().IsMP3());
}

void Saffrel::updateRecordButton(AppStream* stream)
{
    // A stream recording in the background leaves the button with the start icon and menu, since
    // these belong to the current stream.
    const bool recording = stream && isStreamRecording(stream) && stream == currentStream();
    btRecord->setIcon(recording ? m_recordingIcon : m_notRecordingIcon);
    btRecord->setMenu(recording ? recordStopMenu : recordStartMenu);
}

// Unlike the icon and menu, the texts follow a stream that is not current.
void Saffrel::updateRecordButtonTexts(AppStream* stream)
{
    const QString text = stream && isStreamRecording(stream) ? tr("Stop recording") : tr("Start recording");
    setButtonTexts(btRecord, text, kRecordShortcut);
    m_taskBar.setButtonToolTip(TaskBarWin::RecordButton, text);
}

void Saffrel::updateTrayRecordAction(AppStream* stream)
{
    // Unlike the button, which falls back to its idle look, the tray action and labels stay
    // untouched for a null stream.
    if (!stream)
        return;
    const bool recording = isStreamRecording(stream);
    if (trayRecordAction) {
        trayRecordAction->setText(recording ? tr("Stop recording") : tr("Start recording"));
        trayRecordAction->setIcon(recording ? m_recordingIcon : m_notRecordingIcon);
    }
    // Runs even when there is no tray action, because the labels are separate from it.
    if (!recording) {
        clearRecordingLabels();
        return;
    }
    const QString path = stream->GetOutputFilePath();
    // The file info keeps the path as given; only the tooltip shows the platform's own separators.
    m_recordingFileInfo.setFile(path);
    recordingFileLabel->setToolTip(QDir::toNativeSeparators(path));
}
