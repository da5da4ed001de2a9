/*
 * Looks up a video by id, works out the file it belongs in, and downloads it with progress
 * reports. getVideoInfo waits in a dialog and fills m_video; download() replaces m_video with the
 * caller's record. From there the client's signals lead: the start resets the counters, the read
 * signal notes the byte counts, and the timer turns them into reports. The end comes from
 * slot_requestFinished or cancel(), and m_downloading keeps a finish that follows a cancel from
 * being reported again.
 */
#include "player/services/httpvideo.h"

#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/stringhelpers.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const int kStatusLookedUp = 1;
const int kSpeedIntervalMs = 1000;

} // namespace

HttpVideo::HttpVideo(QObject* parent)
    : QObject(parent)
{
    // Lets Progress travel through queued signal connections, which need a registered type.
    qRegisterMetaType<HttpVideo::Progress>();
    m_speedTimer.setInterval(kSpeedIntervalMs);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Started, this, &HttpVideo::slot_requestStarted);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &HttpVideo::slot_requestFinished);
    connect(&m_http, &QT_EXT::QHttpExt::sig_ReadProgress, this, &HttpVideo::slot_readProgress);
    connect(&m_speedTimer, &QTimer::timeout, this, &HttpVideo::slot_speedTimer);
}

// A download still running ends unreported.
HttpVideo::~HttpVideo()
{
    // Disconnected first, since an abort may report at once and would then reach an object being
    // destroyed.
    disconnect(&m_http, nullptr, this, nullptr);
    m_http.abortAll();
}

QString HttpVideo::elementText(const QString& reply, const QString& tag)
{
    const QString opening = QLatin1Char('<') + tag + QLatin1Char('>');
    int start = reply.indexOf(opening, 0, Qt::CaseInsensitive);
    start = start < 0 ? 0 : start + opening.size();
    const int end = reply.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), start, Qt::CaseInsensitive);
    return reply.mid(start, end < 0 ? -1 : end - start);
}

QString HttpVideo::videoFilePath(const QString& folder, const QString& title, const QString& videoId)
{
    // A copy, because validFileName changes its argument in place. The id in the name keeps two
    // videos of the same title in separate files.
    QString name = title;
    AppSettings::validFileName(name);
    return QDir(folder).filePath(name + QLatin1Char('_') + videoId + QStringLiteral(".mp4"));
}

// The watch page goes percent-encoded into the oEmbed request, so that its
// own parameters stay inside it.
bool HttpVideo::getVideoInfo(const QString& videoId)
{
    // Cleared before the id is checked, so a refused id is not mistaken for a failed request.
    m_requestFailed = false;
    // Ids come from web pages and the video player and name a file.
    if (!Video::isValidId(videoId))
        return false;
    const AppSettings& settings = AppSettings::instance();
    const QString watchUrl = settings.videoWatchTemplate().replace(QStringLiteral("{VIDEO_ID}"), videoId);
    QT_EXT::HttpDownloadDlg lookup;
    lookup.setHeading(tr("Downloading video information"));
    lookup.setGetUrl(
        settings.videoOEmbedTemplate().replace(QStringLiteral("{URL}"), QT_EXT::percentEncode(watchUrl)));
    m_requestFailed = lookup.exec(true) != QDialog::Accepted;
    const QString reply = lookup.result();
    if (m_requestFailed || reply.isEmpty())
        return false;

    const QString folder = settings.GetVideoRecordingsFolder();
    QDir().mkpath(folder);
    QString title = elementText(reply, QStringLiteral("title"));
    // "&amp;" is replaced last, so text is decoded only once: "&amp;quot;" ends as "&quot;", not
    // as a quote mark.
    title.replace(QStringLiteral("&quot;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (title.isEmpty())
        title = videoId;
    title = title.trimmed();

    m_video.id = videoId;
    m_video.title = title;
    // No signature is known here; the download address goes without one.
    m_video.url = settings.videoDownloadTemplate()
                      .replace(QStringLiteral("{ID}"), videoId)
                      .replace(QStringLiteral("{SIG}"), QString());
    m_video.data = videoFilePath(folder, title, videoId);
    m_video.thumbnail = elementText(reply, QStringLiteral("thumbnail_url"));
    m_video.status = kStatusLookedUp;
    return !m_video.url.isEmpty();
}

// Failures show in the caller's row, not in a box: an abort is one too.
int HttpVideo::download(const DownloadVideo& record, void* row, qint64 resumeFrom)
{
    // Row and record are in place before the request starts, because the slots it sets off read
    // them.
    m_row = row;
    m_video = record;
    return m_http.download(record.url, record.data, false, true, resumeFrom);
}

// The client reports the abort on its own, and may do so at once: the
// download counts as ended before it is aborted.
void HttpVideo::cancel(bool canceled)
{
    m_canceled = canceled;
    m_downloading = false;
    m_speedTimer.stop();
    m_http.abortAll();
    // The signal says canceled whatever the argument was; that only sets isCanceled(). The size
    // check in slot_requestFinished is not reached, so this class leaves the partial file in
    // place.
    emit signal_DownloadFinished(this, false, true);
}

void HttpVideo::setRestartRecord(const DownloadVideo& record)
{
    m_restartRecord = std::make_unique<DownloadVideo>(record);
}

void HttpVideo::slot_requestStarted(const QT_EXT::QHttpExt::httpInfo*)
{
    m_progress = Progress();
    if (!m_speedTimer.isActive())
        m_speedTimer.start();
    qCDebug(QT_EXT::lcNetwork) << "HttpVideo::slot_RequestStarted";
    m_canceled = false;
    m_downloading = true;
    emit signal_DownloadStarted(this);
}

void HttpVideo::slot_requestFinished(const QT_EXT::QHttpExt::httpInfo* record)
{
    // After cancel() the client's own report of the abort stops here.
    if (!record || !m_downloading)
        return;
    m_downloading = false;
    m_speedTimer.stop();
    // Runs after successes and failures alike, and before the signal, so a listener finds a too
    // small file already gone.
    removeSmallFile();
    emit signal_DownloadFinished(this, record->error, false);
}

void HttpVideo::slot_readProgress(qint64 received, qint64 total)
{
    // Only noted here; slot_speedTimer makes at most one report a second from it, however often
    // data arrives.
    m_progress.received = received;
    m_progress.total = total;
}

void HttpVideo::slot_speedTimer()
{
    // Waiting for the first byte does not count as download time.
    if (m_progress.received == 0)
        return;
    ++m_progress.seconds;
    // Without a known total there is no percentage: the seconds still count, but no report goes
    // out.
    if (m_progress.total <= 0)
        return;
    // Multiplied before dividing, in 64 bits: 512 of 2048 bytes gives 25, where dividing first
    // would give 0.
    m_progress.percent = static_cast<int>(m_progress.received * 100 / m_progress.total);
    // Must come before previous is moved on: 3000 received after 1000 gives 2000 for the last
    // second.
    m_progress.lastSecond = m_progress.received - m_progress.previous;
    m_progress.previous = m_progress.received;
    m_progress.row = m_row;
    emit signal_DownloadProgress(m_progress);
}

void HttpVideo::removeSmallFile() const
{
    const QString path = m_video.data;
    // 1023 bytes are removed, 1024 kept. A missing file has size 0, and removing it merely fails.
    if (!path.isEmpty() && QFileInfo(path).size() < kMinimumFileSize)
        QFile::remove(path);
}
