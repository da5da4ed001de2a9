#include "player/services/httpvideo.h"

#include "player/storage/appsettings.h"
#include "qtextlib/httpdownloaddlg.h"

#include <QDialog>
#include <QDir>
#include <QUrl>

namespace {

const int kStatusLookedUp = 1;

QString fileName(const QString& title, const QString& videoId)
{
    QString name = title;
    AppSettings::validFileName(name);
    return name + QLatin1Char('_') + videoId + QStringLiteral(".mp4");
}

} // namespace

HttpVideo::HttpVideo(QObject* parent)
    : QObject(parent)
{
}

QString HttpVideo::elementText(const QString& reply, const QString& tag)
{
    const QString opening = QLatin1Char('<') + tag + QLatin1Char('>');
    int start = reply.indexOf(opening, 0, Qt::CaseInsensitive);
    start = start < 0 ? 0 : start + opening.size();
    const int end = reply.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), start, Qt::CaseInsensitive);
    return reply.mid(start, end < 0 ? -1 : end - start);
}

// The watch page goes percent-encoded into the oEmbed request, so an id
// cannot add parameters of its own.
bool HttpVideo::getVideoInfo(const QString& videoId)
{
    const QString site = AppSettings::instance().youTubeSiteUrl();
    const QString watchUrl = site + QStringLiteral("/watch?v=") + QString::fromLatin1(QUrl::toPercentEncoding(videoId));
    QT_EXT::HttpDownloadDlg lookup;
    lookup.setHeading(tr("Downloading video information"));
    lookup.setGetUrl(site + QStringLiteral("/oembed?url=") + QString::fromLatin1(QUrl::toPercentEncoding(watchUrl))
                     + QStringLiteral("&format=xml"));
    m_requestFailed = lookup.exec(true) != QDialog::Accepted;
    const QString reply = lookup.result();
    if (m_requestFailed || reply.isEmpty())
        return false;

    const QString folder = AppSettings::instance().GetVideoRecordingsFolder();
    QDir().mkpath(folder);
    QString title = elementText(reply, QStringLiteral("title"));
    title.replace(QStringLiteral("&quot;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (title.isEmpty())
        title = videoId;
    title = title.trimmed();

    m_video.id = videoId;
    m_video.title = title;
    m_video.url = site + QStringLiteral("/get_video?asv=&fmt=18&video_id={ID}&t={SIG}");
    m_video.data = QDir(folder).filePath(fileName(title, videoId));
    m_video.thumbnail = elementText(reply, QStringLiteral("thumbnail_url"));
    m_video.status = kStatusLookedUp;
    return true;
}
