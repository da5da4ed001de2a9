#pragma once

#include "platform/win/mprisplayer.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace Win {
class JumpList;
}

// The main window's taskbar button extras. On the desktop they are a media
// player on the session bus (the panel's player applet and the media keys):
// its requests become the button clicks and the station switching the
// window already has, and the window's play state, song, volume and
// navigation show there. Mute, record, bookmark, purchase and the overlays
// have no place on the bus; their states and tool tips are kept, so the
// window's choices stay visible to whatever reads them. Also the display
// power of the hot keys, and the program's jump list. GUI thread only.
class TaskBarWin : public QObject
{
    Q_OBJECT
public:
    // Thumbnail button ids, as clicks report them.
    enum ButtonId : int {
        VolumeMuteButton = 100,
        PlayButton = 101,
        RecordButton = 102,
        AddToWishListButton = 103,
        PurchaseTrackButton = 104,
        NextTrackButton = 105,
    };

    // The desktop entry's name, the program's app id on the desktop.
    static const QString appId;

    explicit TaskBarWin(QObject* parent = nullptr);
    ~TaskBarWin() override;

    // True when the session bus gave the player its name; false without a
    // session bus or while another instance holds it.
    bool init(quintptr mainWindow);
    bool isInitialized() const { return m_initialized; }
    // The number of the shell's "button created" message; 0 before init.
    unsigned int buttonCreatedMessage() const { return 0; }
    // Emits the signal of the button id in the low 16 bits of wParam;
    // always 0, so the message goes on to the default handling.
    long handleButtonClick(quintptr wParam, qintptr lParam);

    // The overlay icon shown on the taskbar button; the last one set wins.
    enum Overlay { NoOverlay, PlayingOverlay, RecordingOverlay, MutedOverlay };
    // False removes that overlay when it is the one shown.
    void setPlayingOverlay(bool on) { setOverlay(PlayingOverlay, on); }
    void setRecordingOverlay(bool on) { setOverlay(RecordingOverlay, on); }
    void setMutedOverlay(bool on) { setOverlay(MutedOverlay, on); }
    Overlay overlay() const { return m_overlay; }

    void setPlayingState(bool playing);
    // Playing but not heard: listening was stopped while a recording goes on.
    void setPausedState(bool paused);
    void setRecordingState(bool recording) { m_recording = recording; }
    void setMutedState(bool muted) { m_muted = muted; }
    void setNextButtonEnabled(bool enabled);
    // More than one station plays, so the bus may switch between them.
    void setStationSwitchEnabled(bool enabled);
    // Empty texts when nothing plays.
    void setNowPlaying(const QString& station, const QString& artist, const QString& title);
    // 0 to 100, as the window's volume slider.
    void setVolume(int percent);
    const Win::MprisPlayer& mediaPlayer() const { return m_mediaPlayer; }

    // Display power for the hot keys; nothing where X offers no DPMS.
    static void monitorOff();
    static void monitorOn();
    bool isPlayingState() const { return m_playing; }
    bool isRecordingState() const { return m_recording; }
    bool isMutedState() const { return m_muted; }
    bool isNextButtonEnabled() const { return m_nextEnabled; }

    void setThumbnailTooltip(const QString& text) { m_thumbnailToolTip = text; }
    QString thumbnailToolTip() const { return m_thumbnailToolTip; }
    // The add-to-wish-list and purchase buttons.
    void setTrackButtonsEnabled(bool enabled) { m_trackButtonsEnabled = enabled; }
    bool isTrackButtonsEnabled() const { return m_trackButtonsEnabled; }

    // At most 128 characters, as the taskbar keeps.
    void setButtonToolTip(int button, const QString& text);
    QString buttonToolTip(int button) const { return m_toolTips.value(button); }

signals:
    void signal_Record();
    void signal_Play();
    void signal_VolumeMute();
    void signal_AddToWishList();
    void signal_PurchaseTrack();
    void signal_NextTrack();
    void signal_NextStation();
    void signal_PreviousStation();
    void signal_Raise();
    // 0 to 100.
    void signal_Volume(int percent);
    // The desktop's media controls ask to start or stop listening. They come
    // from outside, not from a click here: nothing they do asks the user or
    // reads the keyboard.
    void signal_MediaPlay();
    void signal_MediaStop();
    // A station's address, or a playlist file's path.
    void signal_OpenAddress(const QString& address);

private:
    void setOverlay(Overlay overlay, bool on);
    void connectMediaPlayer();
    bool isListening() const { return m_playing && !m_paused; }
    void playPause();
    void next();
    void updateNavigation();

    Win::MprisPlayer m_mediaPlayer;
    std::unique_ptr<Win::JumpList> m_jumpList;
    bool m_initialized = false;
    bool m_stationSwitchEnabled = false;

    Overlay m_overlay = NoOverlay;
    bool m_playing = false;
    bool m_paused = false;
    bool m_recording = false;
    bool m_muted = false;
    bool m_nextEnabled = false;
    bool m_trackButtonsEnabled = false;
    QString m_thumbnailToolTip;
    QHash<int, QString> m_toolTips;
};
