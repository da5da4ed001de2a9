#pragma once

#include "videoplayer/appbrowser.h"

// The view of the player page: tells the page what to play and do, and
// turns what the page reports through the bridge into signals for the
// window and codes for Velmora.
class VideoPlayerBrowser : public AppBrowser
{
    Q_OBJECT
public:
    // The video site player's states.
    enum State { NotStarted = -1, Ended = 0, Playing = 1, Paused = 2, Buffering = 3, Cued = 5 };
    // The player's errors that have a text.
    enum Error { InvalidId = 2, NotFound = 100, NotAllowed = 101 };
    // Codes for Velmora besides the commands the window sends itself.
    enum Code : uint { PageCode = 0, PlayingCode = 3, PausedCode = 4, EndedCode = 8 };

    explicit VideoPlayerBrowser(QWidget* parent = nullptr);

    // The embedded player's video site and audio output; before the page loads.
    void usePlayer(const QString& videoSiteUrl, const QString& audioOutput);

    void loadPlayer(const QString& videoId);
    void startPlayer();
    void pausePlayer();
    void stopPlayer();
    void resizePlayer(const QSize& size);
    void setVolume(int volume);
    void toggleMute();
    void requestVideoTitle(const QString& videoId);
    int playerState() const { return m_playerState; }

    static QString stateText(int state);
    static QString errorText(int code);

signals:
    void signal_statusChange(int state, const QString& text);
    void signal_Error(int code, const QString& text);
    void signal_videoChangedUrl(const QString& url);
    void signal_videoChanged(const QString& information);
    void signal_volumeChanged(int volume);

public slots:
    void slot_PlayerStateChange(int state);
    void slot_PlayerError(int code);
    void slot_PlayerUrlChanged(const QString& url);
    void slot_PlayerVideoChanged(const QString& information);
    void slot_PlayerVolumeChanged(int volume);

protected:
    void onLoadFinished(bool ok) override;

private:
    int m_playerState = NotStarted;
};
