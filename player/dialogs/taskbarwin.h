#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// The main window's taskbar button extras: a thumbnail tool bar whose
// clicks become signals, button states and overlays, and a jump list.
// Linux has no such taskbar interface, so init never succeeds and the
// main window makes none of the six connections; the click dispatch stays
// usable for whatever forwards a button click. The states, overlays and
// tool tips the window sets are kept, so the window's choices stay
// visible to whatever reads them. GUI thread only.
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

    explicit TaskBarWin(QObject* parent = nullptr);

    // True once the taskbar interface is set up for the window: never here.
    bool init(quintptr mainWindow);
    bool isInitialized() const { return false; }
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

    void setPlayingState(bool playing) { m_playing = playing; }
    void setRecordingState(bool recording) { m_recording = recording; }
    void setMutedState(bool muted) { m_muted = muted; }
    void setNextButtonEnabled(bool enabled) { m_nextEnabled = enabled; }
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

private:
    void setOverlay(Overlay overlay, bool on);

    Overlay m_overlay = NoOverlay;
    bool m_playing = false;
    bool m_recording = false;
    bool m_muted = false;
    bool m_nextEnabled = false;
    bool m_trackButtonsEnabled = false;
    QString m_thumbnailToolTip;
    QHash<int, QString> m_toolTips;
};
