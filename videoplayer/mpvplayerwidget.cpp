/*
 * Looks a video up on the video site and plays its stream with libmpv inside a widget. load()
 * fetches the watch page, onWatchPageFinished() takes the stream address from it, and playStream()
 * hands that to mpv. Answers come back as mpv events: wakeUp() queues onMpvEvents() on the GUI
 * thread, which turns them into the state, error and volume signals. Frames take another way, from
 * the renderer on its own thread through showFrame() to paintEvent(). m_fileActive, true between
 * mpv's start and end events for a file, decides whether play(), pause() and stop() act on a
 * running file.
 */
#include "videoplayer/mpvplayerwidget.h"

#include "videoplayer/logcategories.h"
#include "videoplayer/mpvframerenderer.h"
#include "videoplayer/videowatchpage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPainter>
#include <QUrlQuery>

#include <clocale>
#include <mpv/client.h>
#include <mpv/render.h>

namespace {

// Nothing of the user's mpv set-up and nothing downloaded runs: no
// configuration files, scripts, site-extraction helper or key bindings.
const char* const kFixedOptions[][2] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"input-default-bindings", "no"},
    {"input-builtin-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"terminal", "no"},
    {"vo", "libmpv"},
    {"hwdec", "no"},
    {"idle", "yes"},
};

const int kHttpForbidden = 403;

} // namespace

MpvPlayerWidget::MpvPlayerWidget(const QString& videoSiteUrl, const QString& audioOutput, QWidget* parent)
    : QWidget(parent)
    , m_videoSiteUrl(videoSiteUrl)
{
    // paintEvent() fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The renderer is built on the handle made here, so this call comes first.
    startMpv(audioOutput);
    startRenderer();
}

// The render thread stops before its context goes; the core goes last.
MpvPlayerWidget::~MpvPlayerWidget()
{
    // With the callback gone, mpv can no longer reach the renderer that is deleted below.
    if (m_renderContext)
        mpv_render_context_set_update_callback(m_renderContext, nullptr, nullptr);
    // quit() lets a render in progress end, and wait() returns at once if the thread never
    // started. After that nothing runs in the renderer, so this thread may delete it.
    m_renderThread.quit();
    m_renderThread.wait();
    delete m_renderer;
    // mpv wants its render context freed before the core it belongs to.
    if (m_renderContext)
        mpv_render_context_free(m_renderContext);
    if (m_mpv) {
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        mpv_terminate_destroy(m_mpv);
    }
}

QString MpvPlayerWidget::watchUrl(const QString& videoId) const
{
    // A site address with or without its final slash gives the same result: "site/" and "site"
    // both become "site/watch?v=ID".
    QString site = m_videoSiteUrl;
    if (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    QUrl url(site + QStringLiteral("/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), videoId);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void MpvPlayerWidget::startMpv(const QString& audioOutput)
{
    // mpv reads numbers in the C locale only.
    std::setlocale(LC_NUMERIC, "C");
    m_mpv = mpv_create();
    if (!m_mpv) {
        qCWarning(lcCorvane) << "MpvPlayerWidget: mpv could not be created";
        return;
    }
    // These go in before mpv_initialize(), as configuration files and scripts are loaded during
    // it.
    for (const auto& option : kFixedOptions)
        mpv_set_option_string(m_mpv, option[0], option[1]);
    mpv_set_option_string(m_mpv, "ao", audioOutput.toUtf8().constData());
    if (mpv_initialize(m_mpv) < 0) {
        qCWarning(lcCorvane) << "MpvPlayerWidget: mpv did not start";
        mpv_terminate_destroy(m_mpv);
        // A null handle turns the later playback calls into no-ops, so the widget lives on without
        // a player.
        m_mpv = nullptr;
        return;
    }
    // mpv also reports each observed property once at the start, which fills the cached members.
    // The events are told apart by name, so the reply id stays 0.
    mpv_observe_property(m_mpv, 0, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, 0, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, 0, "mute", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(m_mpv, &MpvPlayerWidget::wakeUp, this);
}

void MpvPlayerWidget::startRenderer()
{
    if (!m_mpv)
        return;
    // mpv reads the list up to the INVALID entry.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_renderContext, m_mpv, params) < 0) {
        qCWarning(lcCorvane) << "MpvPlayerWidget: no software renderer";
        m_renderContext = nullptr;
        return;
    }
    // It gets no parent, because Qt does not move an object with a parent to another thread; the
    // destructor deletes it instead.
    m_renderer = new MpvFrameRenderer(m_renderContext);
    m_renderer->moveToThread(&m_renderThread);
    // The signal is emitted on the render thread, so Qt queues it and showFrame() runs on the GUI
    // thread.
    connect(m_renderer, &MpvFrameRenderer::frameReady, this, &MpvPlayerWidget::showFrame);
    m_renderThread.start();
    // Set last, so the first request finds the renderer connected and its thread started.
    mpv_render_context_set_update_callback(m_renderContext, &MpvFrameRenderer::requestRender, m_renderer);
}

void MpvPlayerWidget::wakeUp(void* widget)
{
    // mpv calls this from any of its threads and forbids calling its API here, hence the queued
    // call. One run of onMpvEvents() empties the queue; calls left over find nothing to do.
    QMetaObject::invokeMethod(static_cast<MpvPlayerWidget*>(widget), &MpvPlayerWidget::onMpvEvents, Qt::QueuedConnection);
}

void MpvPlayerWidget::load(const QString& videoId)
{
    // abort() emits finished at once, so onWatchPageFinished() still sees the old reply and video
    // id. It must come before the new ones are set.
    if (m_watchReply)
        m_watchReply->abort();
    m_videoId = videoId;
    m_information.clear();
    // Without a stream address play() cannot start the former video again. One that is still
    // playing goes on until playStream() replaces it or it ends.
    m_streamUrl.clear();
    m_watchBody.clear();
    const QString url = watchUrl(videoId);
    emit urlChanged(url);
    QNetworkRequest request {QUrl(url)};
    QT_EXT::ReplyBody::prepare(request);
    m_watchReply = m_network.get(request);
    connect(m_watchReply, &QNetworkReply::readyRead, this, &MpvPlayerWidget::onWatchPageReadyRead);
    connect(m_watchReply, &QNetworkReply::finished, this, &MpvPlayerWidget::onWatchPageFinished);
}

// The page is read as it comes: one past the limit of a page is stopped.
void MpvPlayerWidget::onWatchPageReadyRead()
{
    QNetworkReply* reply = m_watchReply;
    // The abort leads straight into onWatchPageFinished(), which reports the failure.
    if (reply && sender() == reply && !m_watchBody.read(reply))
        reply->abort();
}

void MpvPlayerWidget::onWatchPageFinished()
{
    QNetworkReply* reply = m_watchReply;
    if (!reply || sender() != reply)
        return;
    reply->deleteLater();
    // Checked before the cancel error: a page stopped at its limit ends with that error too and
    // would otherwise go unreported.
    if (m_watchBody.failed()) {
        qCWarning(lcCorvane).noquote() << "The watch page of" << m_videoId << "was not read:" << m_watchBody.errorText();
        emit errorOccurred(NotFound);
        return;
    }
    // load() or stop() gave this page up, which is no error to show.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == kHttpForbidden) {
        emit errorOccurred(NotAllowed);
        return;
    }
    // Takes the bytes that came after the last readyRead. After a network error the page is parsed
    // from an empty text, and a page without a stream counts as NotFound whatever the cause.
    const bool read = reply->error() == QNetworkReply::NoError && m_watchBody.read(reply);
    const VideoWatchPage page(read ? QString::fromUtf8(m_watchBody.takeBytes()) : QString());
    if (page.streamUrl().isEmpty()) {
        emit errorOccurred(NotFound);
        return;
    }
    m_streamUrl = page.streamUrl();
    QJsonObject information;
    information.insert(QStringLiteral("id"), m_videoId);
    information.insert(QStringLiteral("url"), watchUrl(m_videoId));
    information.insert(QStringLiteral("title"), page.title());
    information.insert(QStringLiteral("thumbnail"), page.thumbnailUrl());
    information.insert(QStringLiteral("duration"), page.lengthSeconds());
    m_information = QString::fromUtf8(QJsonDocument(information).toJson(QJsonDocument::Compact));
    emit videoChanged(m_information);
    playStream();
}

void MpvPlayerWidget::playStream()
{
    if (!m_mpv || m_streamUrl.isEmpty())
        return;
    // A stop meant for the former file must not set NotStarted when that file's end event arrives
    // after this.
    m_stopRequested = false;
    // mpv keeps its pause property from one file to the next, so the new one could start paused.
    setPaused(false);
    command("loadfile", m_streamUrl.toString(QUrl::FullyEncoded).toUtf8().constData());
}

void MpvPlayerWidget::play()
{
    // After the end or a stop the known stream starts from the beginning; while the page is still
    // being read there is none, and nothing happens.
    if (!m_fileActive) {
        playStream();
        return;
    }
    setPaused(false);
}

void MpvPlayerWidget::pause()
{
    if (m_fileActive)
        setPaused(true);
}

// A stream that stalls still stops at once: mpv cancels its reads.
void MpvPlayerWidget::stop()
{
    if (m_watchReply)
        m_watchReply->abort();
    // No end event will come without a file, so the state is set here; otherwise handleEndFile()
    // sets it.
    if (!m_fileActive) {
        setState(NotStarted);
        return;
    }
    m_stopRequested = true;
    command("stop");
}

void MpvPlayerWidget::setVolume(int volume)
{
    if (!m_mpv)
        return;
    double value = qBound(0, volume, 100);
    mpv_set_property_async(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayerWidget::toggleMute()
{
    if (!m_mpv)
        return;
    // The member flips at once, so two quick calls mute and unmute instead of sending the same
    // value twice.
    int muted = m_muted ? 0 : 1;
    m_muted = muted;
    mpv_set_property_async(m_mpv, 0, "mute", MPV_FORMAT_FLAG, &muted);
}

void MpvPlayerWidget::reportVideo(const QString& videoId)
{
    if (videoId == m_videoId && !m_information.isEmpty())
        emit videoChanged(m_information);
}

void MpvPlayerWidget::setPaused(bool paused)
{
    if (!m_mpv)
        return;
    int flag = paused ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayerWidget::command(const char* name, const char* argument)
{
    if (!m_mpv)
        return;
    // mpv reads the arguments up to the first null, so "stop" without an argument ends after its
    // name.
    const char* args[] = {name, argument, nullptr};
    mpv_command_async(m_mpv, 0, args);
}

void MpvPlayerWidget::onMpvEvents()
{
    while (m_mpv) {
        // A timeout of 0 never blocks the GUI thread. The event's data lasts only until the next
        // call, so it is used right here.
        mpv_event* event = mpv_wait_event(m_mpv, 0);
        switch (event->event_id) {
        case MPV_EVENT_NONE:
            return;
        case MPV_EVENT_START_FILE:
            m_fileActive = true;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            setState(m_paused ? Paused : Playing);
            break;
        case MPV_EVENT_END_FILE:
            handleEndFile(static_cast<mpv_event_end_file*>(event->data)->reason);
            break;
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<mpv_event_property*>(event->data);
            // mpv sends no data for a property that has no value at the moment.
            if (property->data)
                handlePropertyChange(property->name, property->data);
            break;
        }
        default:
            break;
        }
    }
}

void MpvPlayerWidget::handlePropertyChange(const char* name, const void* data)
{
    const QByteArray property(name);
    if (property == "pause") {
        m_paused = *static_cast<const int*>(data);
        // Before the first playback a pause change is only remembered; MPV_EVENT_PLAYBACK_RESTART
        // then reports the state.
        if (m_fileActive && m_state != NotStarted)
            setState(m_paused ? Paused : Playing);
    } else if (property == "paused-for-cache") {
        if (*static_cast<const int*>(data))
            setState(Buffering);
        else if (m_fileActive)
            setState(m_paused ? Paused : Playing);
    } else if (property == "volume") {
        const int volume = qRound(*static_cast<const double*>(data));
        // The first value is mpv's own start value, not a change.
        const bool known = m_volume >= 0;
        // From the initial -1, a first 100 is stored silently; a later 40 is signalled, and 40.3
        // after it rounds to 40 and is not.
        if (volume == m_volume)
            return;
        m_volume = volume;
        if (known)
            emit volumeChanged(volume);
    } else if (property == "mute") {
        m_muted = *static_cast<const int*>(data);
    }
}

void MpvPlayerWidget::handleEndFile(int reason)
{
    // Cleared before the signals, so a slot that answers them with play() starts the stream again.
    m_fileActive = false;
    switch (reason) {
    case MPV_END_FILE_REASON_EOF:
        setState(Ended);
        break;
    case MPV_END_FILE_REASON_ERROR:
        emit errorOccurred(PlaybackError);
        setState(NotStarted);
        break;
    default:
        // A file replaced by the next loadfile ends here as well; without a stop request the state
        // stays, so no NotStarted shows between two videos.
        if (m_stopRequested)
            setState(NotStarted);
        break;
    }
    m_stopRequested = false;
}

void MpvPlayerWidget::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void MpvPlayerWidget::showFrame(const QImage& frame)
{
    m_frame = frame;
    // Qt merges updates, so frames that come faster than paints cost one paint of the newest.
    update();
}

void MpvPlayerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A frame of the widget's size covers it; one of the size before a
    // resize is stretched over black until the next comes.
    if (m_frame.size() == size()) {
        painter.drawImage(QPoint(), m_frame);
        return;
    }
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isNull())
        painter.drawImage(rect(), m_frame);
}

void MpvPlayerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Queued by name, so the size is set on the render thread, between two renders.
    if (m_renderer)
        QMetaObject::invokeMethod(m_renderer, "setSize", Qt::QueuedConnection, Q_ARG(QSize, size()));
}
