#pragma once

#include <QFrame>
#include <QIcon>
#include <QMovie>
#include <QPixmap>
#include <QPoint>
#include <QString>

class AppStream;
namespace BASS {
class CBass;
}
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QHideEvent;
class QShowEvent;
class InfoPanel;
class LabelClick;
class LogoLabel;
class QEvent;
class QLabel;
class QPushButton;
class QSlider;
class SpectrumSettings;

// The compact player window kept on screen instead of the main window: a
// remote control of the main window, which pushes every change of what is
// shown through the setters. Built on one of two forms (1 horizontal,
// 2 vertical; any other value builds the vertical one) whose widgets share
// their names. A top-level window without parent. GUI thread only.
class MiniPanel : public QFrame
{
    Q_OBJECT
public:
    explicit MiniPanel(int orientation, QWidget* parent = nullptr);

    int orientation() const { return m_orientation; }

    // Mute state 2 is muted, any other value is not.
    void setVolume(int percent, int muteState);
    void setPlaying(bool playing);
    bool isPlaying() const { return m_playState == kPlaying; }
    void setRecording(bool recording);
    // The stopped look: format and status texts gone, play icon.
    void updateStopButton();
    // Left-aligned when wider than the label, else centred; never cut.
    void setInfoText(const QString& text, const QString& toolTip = QString());
    void setTitleText(const QString& text, const QString& toolTip);
    void setTrackTexts(const QString& title, const QString& type, const QString& bitrate, const QString& toolTip);
    void setBitrateText(const QString& text);
    void setStatusText(const QString& text);
    // "n/m" of the playing streams, or empty.
    void setActiveStationsText(const QString& text);
    // Each of the three buttons shows exactly while its tip is not empty.
    void setStationButtonTips(const QString& nextTip, const QString& prevTip, const QString& listTip);
    void setLogo(const QPixmap& picture);
    // The loading animation in place of the logo, until stopLoading.
    void showLoading();
    // With a picture, the picture takes the animation's place.
    void stopLoading(const QPixmap& picture = QPixmap());
    bool isLoading() const { return m_loading.state() == QMovie::Running; }
    // The song shown was bookmarked: the next-station button rests until
    // the next song or station.
    void setTrackBookmarked();
    void setLogoControlClickUrl(const QString& url);
    void setSpectrumSettings(const SpectrumSettings& settings);
    void showSpectrum();
    void hideSpectrum();
    // A new spectrum frame of the stream; nothing while the panel is hidden.
    void updateSpectrum(BASS::CBass* stream);
    void setStayOnTop(bool on);
    // Taken without visible effect: the mini player has no place for them.
    void setCoverArtUrl(const QString&) {}
    void setFavoriteState(bool) {}
    void setLyricsStream(AppStream*) {}

    // The form's widgets, for the main window's display code and tests.
    InfoPanel* frameInfo = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblStreamType = nullptr;
    QLabel* lblBitrate = nullptr;
    QSlider* sldVolume = nullptr;
    LogoLabel* lblCoverArt = nullptr;
    LabelClick* lblStatus = nullptr;
    QPushButton* btStop = nullptr;
    QPushButton* btRecord = nullptr;
    QPushButton* btMuteVolume = nullptr;
    QPushButton* btOrientation = nullptr;
    QPushButton* btExpand = nullptr;
    QPushButton* btStayOnTop = nullptr;
    QPushButton* btLyrics = nullptr;
    QPushButton* btAddFav = nullptr;
    QPushButton* btArtistInfo = nullptr;

signals:
    // The stop button: stop (Ctrl: the others) while playing, else play.
    void signal_Stop();
    // The record button: start or stop recording the current stream.
    void signal_Record();

public slots:
    void GetWindowSize();
    void SaveWindowSize();
    void slot_Stop();
    void slot_Record();
    void slot_Expand();
    void slot_Lyrics();
    void slot_ArtistInfo();
    void slot_StayOnTop();
    void slot_Orientation();
    void slot_ContextMenu(const QPoint& position);
    void slot_infoPanelMouseLeftButton(const QPoint& globalPosition);
    void slot_statusMouseLeftButton(QWidget* label, const QPoint& globalPosition);
    void slot_volumeChanged(int volume);
    void slot_volumeMute();
    void slot_addToFavs();
    // Half a second after a close: the main window comes back.
    void slot_buttonExit();

signals:
    // What the user asks of the main window, which connects these.
    void signal_volumeChanged(int volume);
    void signal_volumeMute();
    void signal_activeStationsMenu(const QPoint& globalPosition);
    void signal_restoreWindow();
    // The user minimized the mini player; the window may take it to the tray.
    void signal_minimized();
    void signal_Forward();
    void signal_prevStream();
    void signal_nextStream();
    // The window bookmarks the song shown and answers with setTrackBookmarked.
    void signal_bookmarkTrack();
    void signal_stationMenu(const QPoint& globalPosition);
    void signal_nowPlayingMenu(const QPoint& globalPosition);
    void signal_infoPanelMenu(const QPoint& globalPosition);
    void signal_Orientation();
    // Whatever the window takes when dropped on it.
    void signal_dragEnter(QDragEnterEvent* event);
    void signal_drop(QDropEvent* event);

protected:
    // Closing only hides the mini player; it lives on for the next show.
    void closeEvent(QCloseEvent* event) override;
    // A window that would reach over the screen's edge opens inside it.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // F6 the previous station, F7 the next one.
    void keyPressEvent(QKeyEvent* event) override;
    // Only where no child takes the wheel: the buttons and the bare window.
    void wheelEvent(QWheelEvent* event) override;
    // Taken, so that no press reaches a window below.
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static const int kStopped = 1;
    static const int kPlaying = 2;

    void buildForm();
    void findWidgets();
    void setUpWidgets();
    void makeConnections();
    void placeAtScreenCorner();
    // Moves the window, frame included, into the screen's available area.
    void keepOnScreen();
    // After a show, until the frame stands inside the area.
    void checkPlace();
    // The point below a button's bottom-left corner, on the screen.
    QPoint pointBelow(QPushButton* button) const;

    int m_orientation;
    double m_opacity;
    // From a show until the frame was seen and kept on the screen; a window
    // without a frame is looked at a few times, then taken as it is.
    bool m_placing = false;
    int m_placeChecks = 0;
    int m_muteState = 0;
    int m_playState = kStopped;
    QIcon m_volumeIcon;
    QIcon m_mutedIcon;
    QIcon m_recordIdleIcon;
    QIcon m_recordingIcon;
    QIcon m_playIcon;
    QIcon m_stopIcon;
    QMovie m_loading;
};
