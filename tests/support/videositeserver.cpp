/*
 * Turns fixtures into routes of the local HTTP server. Videos, streams, feeds and pages are fixed
 * replies, registered when they are added, while "/search" and "/related" are registered once in
 * the constructor and look up their list at each request. A playable video takes two linked
 * routes, a watch page and the stream it names, plus a preview picture. The two hashes behind the
 * query routes are shared with the server's thread, so m_listsMutex guards them.
 */
#include "tests/support/videositeserver.h"

#include "tests/support/httprequest.h"
#include "tests/support/mediafixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUrlQuery>

namespace TestSupport {

namespace {

const QByteArray kLengthSeconds = "2";
const QByteArray kStreamFolder = "/videoplayback/";

HttpRoute file(const QByteArray& body, const QByteArray& contentType)
{
    HttpRoute route = HttpRoute::text(body, contentType);
    route.ranges = true;
    return route;
}

// One picture serves every id. It is made on the first call, and the language runs a local
// static's initialiser once even when several threads arrive together.
const QByteArray& thumbnailPicture()
{
    static const QByteArray picture = MediaFixtures::png(QSize(120, 90));
    return picture;
}

} // namespace

const QByteArray VideoSiteServer::kPagesFolder = "/pages/";

VideoSiteServer::VideoSiteServer()
{
    // The handlers keep the address of the hash, not its content, so lists added after
    // construction are found too.
    routeListsByQuery("/search", QStringLiteral("q"), &m_searches);
    routeListsByQuery("/related", QStringLiteral("v"), &m_related);
}

QString VideoSiteServer::siteUrl() const
{
    QString site = url().toString();
    // The address ends in "/", which has to go because callers append paths such as "/watch?v="
    // that bring their own.
    site.chop(1);
    return site;
}

QString VideoSiteServer::pagesUrl() const
{
    return url(QString::fromLatin1(kPagesFolder)).toString();
}

QString VideoSiteServer::watchUrl(const QByteArray& id) const
{
    return siteUrl() + "/watch?v=" + QString::fromLatin1(id);
}

QString VideoSiteServer::thumbnailUrl(const QByteArray& id) const
{
    return siteUrl() + "/vi/" + QString::fromLatin1(id) + "/default.png";
}

int VideoSiteServer::itag(VideoFixtures::Format format)
{
    switch (format) {
    case VideoFixtures::Mp4:
        return 18;
    case VideoFixtures::WebM:
        return 43;
    case VideoFixtures::Flv:
        return 5;
    }
    return 0;
}

// The player's arguments as the site's page carries them, the stream map
// in its percent-escaped form.
QByteArray VideoSiteServer::watchPage(const QString& title, const QString& thumbnailUrl, const QString& streamUrl)
{
    QJsonObject arguments;
    arguments.insert("title", title);
    arguments.insert("length_seconds", QString::fromLatin1(kLengthSeconds));
    arguments.insert("thumbnail_url", thumbnailUrl);
    // Escaping keeps the address's own "?", "=" and "&" from being read as separators of the map:
    // "?itag=18" becomes "%3Fitag%3D18".
    arguments.insert("url_encoded_fmt_stream_map", "url=" + QString::fromLatin1(QUrl::toPercentEncoding(streamUrl)));
    return "<html><head><script>var ytplayer = {\"args\": " + QJsonDocument(arguments).toJson(QJsonDocument::Compact)
           + "};</script></head><body></body></html>";
}

void VideoSiteServer::addWatchPage(const QByteArray& id, VideoFixtures::Format format, const QString& title,
                                   const HttpRoute& stream)
{
    // Id "abc" as Mp4 gives the path "/videoplayback/abc.mp4", which the page names with
    // "?itag=18" behind it. The stream's route is registered without that query, whereas the watch
    // page's route includes its query, the only place where the id stands.
    const QByteArray streamPath = kStreamFolder + id + "." + VideoFixtures::extension(format).toLatin1();
    const QString streamUrl = url(QString::fromLatin1(streamPath)).toString() + "?itag=" + QString::number(itag(format));
    route(streamPath, stream);
    addThumbnails({{id, title, QString()}});
    route("/watch?v=" + id, HttpRoute::text(watchPage(title, thumbnailUrl(id), streamUrl), "text/html; charset=utf-8"));
}

QByteArray VideoSiteServer::streamMap(const QStringList& addresses, Ampersand ampersand)
{
    QByteArrayList entries;
    for (const QString& address : addresses) {
        QByteArray entry = "url=" + QUrl::toPercentEncoding(address);
        // Only a plain "&" of the address is touched here. One that was already "%26" has become
        // "%2526" through toPercentEncoding(), and that text does not contain "%26".
        if (ampersand == Ampersand::ScriptEscape)
            entry.replace("%26", "\\u0026");
        else if (ampersand == Ampersand::DoublyEscaped)
            entry.replace("%26", "%2526");
        entries.append(entry);
    }
    return entries.join(',');
}

void VideoSiteServer::addFormatsPage(const QByteArray& id, const QByteArray& streamMap)
{
    const QByteArray page = "<html><head><script>var ytplayer = {\"args\": {\"title\": \"Formats\", "
                            "\"url_encoded_fmt_stream_map\" : \""
                            + streamMap + "\"}};</script></head><body></body></html>";
    route("/watch?v=" + id, HttpRoute::text(page, "text/html; charset=utf-8"));
}

QString VideoSiteServer::streamUrl(const QByteArray& name) const
{
    return url(QString::fromLatin1(kStreamFolder + name)).toString();
}

QString VideoSiteServer::addStream(const QByteArray& name, const QByteArray& body, int pieceSize, int pieceDelayMs)
{
    HttpRoute stream = HttpRoute::text(body, "video/mp4");
    stream.pieceSize = pieceSize;
    stream.pieceDelayMs = pieceDelayMs;
    route(kStreamFolder + name, stream);
    return streamUrl(name);
}

QString VideoSiteServer::addStreamFile(const QByteArray& name, const QString& path)
{
    HttpRoute stream = HttpRoute::text(QByteArray(), "video/mp4");
    stream.bodyFile = path;
    route(kStreamFolder + name, stream);
    return streamUrl(name);
}

QString VideoSiteServer::addRedirect(const QByteArray& name, const QString& target)
{
    HttpRoute redirect;
    redirect.redirectTo = target.toUtf8();
    route(kStreamFolder + name, redirect);
    return streamUrl(name);
}

void VideoSiteServer::addVideo(const QByteArray& id, VideoFixtures::Format format, const QString& title)
{
    addWatchPage(id, format, title, file(VideoFixtures::contents(format), VideoFixtures::contentType(format)));
}

void VideoSiteServer::addStallingVideo(const QByteArray& id, VideoFixtures::Format format, const QString& title)
{
    const QByteArray body = VideoFixtures::contents(format);
    HttpRoute stream = HttpRoute::text(body, VideoFixtures::contentType(format));
    // A body of 1001 bytes stalls after 500. The type and watch page are those of addVideo(), so
    // the stream itself makes the difference.
    stream.stallAfter = body.size() / 2;
    addWatchPage(id, format, title, stream);
}

void VideoSiteServer::addRefusedVideo(const QByteArray& id, int status)
{
    route("/watch?v=" + id, HttpRoute::withStatus(status));
}

// No videos give {"entry":[]}, still a valid list; the query routes use that as their answer for
// an unknown key.
QByteArray VideoSiteServer::videoList(const QList<ListedVideo>& videos) const
{
    QJsonArray entries;
    for (const ListedVideo& video : videos) {
        entries.append(QJsonObject{{"id", QString::fromLatin1(video.id)},
                                   {"url", watchUrl(video.id)},
                                   {"thumbnail", thumbnailUrl(video.id)},
                                   {"title", video.title},
                                   {"duration", video.duration}});
    }
    return QJsonDocument(QJsonObject{{"entry", entries}}).toJson(QJsonDocument::Compact);
}

// Called for single videos and for lists alike, so a listed id has its picture even when no watch
// page was added for it.
void VideoSiteServer::addThumbnails(const QList<ListedVideo>& videos)
{
    for (const ListedVideo& video : videos)
        route("/vi/" + video.id + "/default.png", HttpRoute::text(thumbnailPicture(), "image/png"));
}

// A feed's name is part of its path, so each feed gets a route of its own and needs neither the
// hashes nor their lock.
void VideoSiteServer::addFeed(const QByteArray& feed, const QList<ListedVideo>& videos)
{
    addThumbnails(videos);
    HttpRoute list = HttpRoute::text(videoList(videos), "application/json");
    route("/feeds/" + feed, list);
}

void VideoSiteServer::addList(ListsByKey* lists, const QString& key, const QList<ListedVideo>& videos)
{
    addThumbnails(videos);
    // The text is built before the lock is taken, so the server's thread waits for no more than
    // the insert. A second list for the same key replaces the first.
    const QByteArray list = videoList(videos);
    QMutexLocker lock(&m_listsMutex);
    lists->insert(key, list);
}

void VideoSiteServer::addSearch(const QString& text, const QList<ListedVideo>& videos)
{
    addList(&m_searches, text, videos);
}

void VideoSiteServer::addRelated(const QByteArray& id, const QList<ListedVideo>& videos)
{
    addList(&m_related, QString::fromUtf8(id), videos);
}

void VideoSiteServer::routeListsByQuery(const QByteArray& path, const QString& key, ListsByKey* lists)
{
    HttpRoute listRoute;
    listRoute.handler = [this, key, lists](const HttpRequest& request) {
        // The value is decoded fully to match the key as it was added: "/search?q=red%20car" looks
        // up "red car". A "+" stays a plus sign, since QUrlQuery does not turn it into a blank.
        // Without the parameter the key is empty.
        const QString value =
            QUrlQuery(QString::fromLatin1(request.query())).queryItemValue(key, QUrl::FullyDecoded);
        // The lock covers the lookup, as the test may be adding a list while this handler runs on
        // the server's thread.
        QMutexLocker lock(&m_listsMutex);
        return HttpRoute::text(lists->value(value, videoList({})), "application/json");
    };
    route(path, listRoute);
}

void VideoSiteServer::addPage(const QByteArray& name, const QByteArray& body, const QByteArray& contentType)
{
    route(kPagesFolder + name, HttpRoute::text(body, contentType));
}

} // namespace TestSupport
