#pragma once

#include "qtextlib/replybody.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QWidget>

class MpvFrameRenderer;
class QNetworkReply;
struct mpv_handle;
struct mpv_render_context;

// The player the player page embeds: looks a video up on the video site,
// plays its stream with mpv and shows its frames. The page calls its
// slots and passes its signals on to the bridge; the states and errors are
// the video site player's. mpv is driven asynchronously and draws on a
// render thread, so nothing here waits on the GUI thread.
class MpvPlayerWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int state READ state)
    Q_PROPERTY(int volume READ volume)
    Q_PROPERTY(bool muted READ isMuted)
    Q_PROPERTY(bool paused READ isPaused)
    Q_PROPERTY(QString videoId READ videoId)
public:
    // The video site player's states and errors, as the page reports them.
    enum State { NotStarted = -1, Ended = 0, Playing = 1, Paused = 2, Buffering = 3 };
    enum Error { PlaybackError = 5, NotFound = 100, NotAllowed = 101 };

    MpvPlayerWidget(const QString& videoSiteUrl, const QString& audioOutput, QWidget* parent = nullptr);
    ~MpvPlayerWidget() override;

    int state() const { return m_state; }
    int volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    bool isPaused() const { return m_paused; }
    QString videoId() const { return m_videoId; }
    QString watchUrl(const QString& videoId) const;

signals:
    void stateChanged(int state);
    void errorOccurred(int code);
    void urlChanged(const QString& url);
    void videoChanged(const QString& information);
    void volumeChanged(int volume);

public slots:
    void load(const QString& videoId);
    void play();
    void pause();
    void stop();
    void setVolume(int volume);
    void toggleMute();
    // Reports the loaded video's information again when it is that video.
    void reportVideo(const QString& videoId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onMpvEvents();
    void onWatchPageReadyRead();
    void onWatchPageFinished();
    void showFrame(const QImage& frame);

private:
    static void wakeUp(void* widget);
    void startMpv(const QString& audioOutput);
    void startRenderer();
    void handlePropertyChange(const char* name, const void* data);
    void handleEndFile(int reason);
    void setState(int state);
    void setPaused(bool paused);
    void command(const char* name, const char* argument = nullptr);
    void playStream();

    QString m_videoSiteUrl;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_watchReply;
    QT_EXT::ReplyBody m_watchBody {QT_EXT::ReplyBody::kMostTextBytes};
    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_renderContext = nullptr;
    QThread m_renderThread;
    MpvFrameRenderer* m_renderer = nullptr;
    QImage m_frame;
    QString m_videoId;
    QString m_information;
    QUrl m_streamUrl;
    int m_state = NotStarted;
    int m_volume = -1;
    bool m_muted = false;
    bool m_paused = false;
    bool m_fileActive = false;
    bool m_stopRequested = false;
};
