#include "videoplayer/videowatchpage.h"

#include "qtextlib/urlhelpers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace {

// The formats the player takes, best first: MP4 720p, MP4 360p, WebM, FLV.
const int kPlayableItags[] = {22, 18, 43, 5};

} // namespace

VideoWatchPage::VideoWatchPage(const QString& html)
    : m_title(member(html, QStringLiteral("title")))
    , m_lengthSeconds(member(html, QStringLiteral("length_seconds")))
    , m_thumbnailUrl(member(html, QStringLiteral("thumbnail_url")))
    , m_streamUrl(playableStream(member(html, QStringLiteral("url_encoded_fmt_stream_map"))))
{
}

// The escapes are decoded as the page's script would decode them. The
// pattern never steps back: a member of megabytes costs one pass.
QString VideoWatchPage::member(const QString& html, const QString& name)
{
    const QRegularExpression pattern(
        QStringLiteral("\"%1\"\\s*:\\s*\"((?:[^\"\\\\]++|\\\\.)*+)\"").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch())
        return QString();
    const QByteArray array = "[\"" + match.captured(1).toUtf8() + "\"]";
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

// Entries "url=<escaped address>" joined by ",", each address carrying its
// format as the query item "itag".
QUrl VideoWatchPage::playableStream(const QString& streamMap)
{
    QHash<int, QUrl> streams;
    const QStringList entries = streamMap.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QUrlQuery fields(entry);
        const QUrl url(fields.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
        const int itag = QUrlQuery(url).queryItemValue(QStringLiteral("itag")).toInt();
        if (url.isValid() && QT_EXT::isWebAddress(url.toString()) && !streams.contains(itag))
            streams.insert(itag, url);
    }
    for (int itag : kPlayableItags) {
        if (streams.contains(itag))
            return streams.value(itag);
    }
    return QUrl();
}
