// The replies of a stream's two downloads: the station look-up, which
// names the stream address, and the playlist, which lists addresses.

#include "player/mainwindow/saffrel.h"

#include "bassqt/station.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qttextparse.h"

#include <QDialog>
#include <QFile>
#include <QUrl>

namespace {

const QString kRedirectTitle = QStringLiteral("<title>302 Found</title>");
const qint64 kMostPlaylistFileBytes = 64 * 1024;

// A reply may only ever make the player open the network, never a file.
bool isNetworkAddress(const QString& url)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("icy"),
                                        QStringLiteral("mms"), QStringLiteral("rtsp")};
    return schemes.contains(QUrl(url.trimmed()).scheme().toLower());
}

void addNetworkAddress(QStringList& urls, const QString& url)
{
    if (isNetworkAddress(url))
        urls << url;
}

// Every line holding an address, then the whole reply as a last chance.
void lineAddresses(const QString& reply, QStringList& urls)
{
    const QStringList lines = reply.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.indexOf(QLatin1String("://")) > 0)
            addNetworkAddress(urls, line.remove(QLatin1Char('\r')));
    }
    addNetworkAddress(urls, reply);
}

} // namespace

void Saffrel::slot_StreamReady(BASS::Stream* source, int requestId, const QString& reply)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream)
        return;
    const bool stationReply = requestId == stream->GetStationRequestId();
    if (!stationReply && requestId != stream->GetPlaylistRequestId())
        return;
    stream->GetPlaylistURLs().clear();
    stream->clearUrlsToTry();
    if (reply.isEmpty()) {
        endFailedDownload(stream, QString());
        return;
    }
    QStringList urls;
    if (stationReply) {
        if (!stationReplyUrls(stream, reply, urls))
            return;
        if (!urls.isEmpty() && BASS::BassQt::IsPlaylistURL(urls.first())) {
            setStreamState(stream, AppStream::STATUS_DOWNLOADING, true);
            stream->DownloadPlaylistFile(urls.first());
            return;
        }
    } else {
        playlistReplyUrls(stream, reply, urls);
    }
    if (urls.isEmpty()) {
        showStatusMessage(tr("No valid URL found"), 0);
        endFailedDownload(stream, tr("No valid URL found"));
        return;
    }
    startConnectUrlList(stream, urls);
}

bool Saffrel::stationReplyUrls(AppStream* stream, const QString& reply, QStringList& urls)
{
    m_radioApi.parseStationsText(reply);
    const BASS::Station* parsed = m_radioApi.getStation();
    QString url = parsed->GetURL();
    stream->GetStation().SetCustomTag(parsed->GetCustomTag());
    stream->GetStation().SetLastURLFlag(parsed->GetLastURLFlag());
    if (url.isEmpty()) {
        endBusyForStream(stream);
        url = stream->GetURL();
        if (url.isEmpty())
            url = stream->GetStation().GetURL();
        if (url.isEmpty()) {
            QT_EXT::showError(tr("Failed to find a valid URL"), nullptr, this);
            return false;
        }
    }
    url = url.section(QLatin1Char('|'), 0, 0);
    addNetworkAddress(urls, url);
    if (url.contains(AppSettings::instance().webPlayerPageUrl(), Qt::CaseInsensitive))
        takeWebPlayerStream(url, urls);
    return true;
}

// The page names the stream as the quoted text after "g_mmsURL".
void Saffrel::takeWebPlayerStream(const QString& pageUrl, QStringList& urls)
{
    QT_EXT::HttpDownloadDlg page(this);
    page.setGetUrl(pageUrl);
    if (page.exec(true) != QDialog::Accepted)
        return;
    const QString text = page.result();
    const int key = text.indexOf(QLatin1String("g_mmsURL"));
    if (key < 0)
        return;
    const int open = text.indexOf(QLatin1Char('"'), key);
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
    const QString stream = close < 0 ? QString() : text.mid(open + 1, close - open - 1);
    if (isNetworkAddress(stream))
        urls = QStringList{stream};
}

// A redirect page names one address; else the first parser that finds any.
// A playlist on disk names its stations as a downloaded one does; a
// playlist is a few lines, so more than a small file holds is not read.
void Saffrel::connectPlaylistFile(AppStream* stream, const QString& path)
{
    QFile file(path);
    QStringList urls;
    if (file.open(QIODevice::ReadOnly))
        playlistReplyUrls(stream, QString::fromUtf8(file.read(kMostPlaylistFileBytes)), urls);
    if (urls.isEmpty()) {
        endFailedDownload(stream, tr("No valid URL found"));
        return;
    }
    startConnectUrlList(stream, urls);
}

void Saffrel::playlistReplyUrls(AppStream* stream, const QString& reply, QStringList& urls)
{
    if (reply.indexOf(kRedirectTitle) > 0) {
        QT_EXT::QtTextParse page(reply);
        page.moveTo(QStringLiteral("href="));
        addNetworkAddress(urls, page.getLinks());
        return;
    }
    stream->ParsePLS(reply, urls);
    if (urls.isEmpty())
        stream->ParseASX(reply, urls);
    if (urls.isEmpty() && reply.contains(QLatin1String("<asx"), Qt::CaseInsensitive))
        addNetworkAddress(urls, stream->GetStation().GetURL());
    if (urls.isEmpty())
        stream->ParseM3U(reply, urls);
    if (urls.isEmpty())
        stream->ParseSMIL(reply, urls);
    if (urls.isEmpty())
        lineAddresses(reply, urls);
}
