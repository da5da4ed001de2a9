#pragma once

#include "tests/support/localhttpserver.h"
#include "tests/support/videofixtures.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

namespace TestSupport {

// The video site as Corvane's player reads it, on loopback: a watch page
// per video id ("/watch?v=ID") naming the video's stream and preview
// picture, the stream files (with ranges), and the player's pages. Its
// video lists as the list page asks for them: "/feeds/NAME",
// "/search?q=TEXT" and "/related?v=ID", each a video list text
// ({"entry": [{"id", "url", "thumbnail", "title", "duration"}, ...]}); a
// search or id it was given no list for answers an empty one.
class VideoSiteServer : public LocalHttpServer
{
    Q_OBJECT
public:
    static const QByteArray kPagesFolder;

    // One entry of a video list.
    struct ListedVideo
    {
        QByteArray id;
        QString title;
        QString duration;
    };

    VideoSiteServer();

    // The site's address, without a trailing "/".
    QString siteUrl() const;
    QString pagesUrl() const;
    QString watchUrl(const QByteArray& id) const;
    QString thumbnailUrl(const QByteArray& id) const;

    // A video of the fixture's format; its length is the fixture's, 2 s.
    void addVideo(const QByteArray& id, VideoFixtures::Format format, const QString& title);
    // A video whose stream stops half-way and keeps its connection open.
    void addStallingVideo(const QByteArray& id, VideoFixtures::Format format, const QString& title);
    // An id whose watch page answers with this status (404, 403, ...).
    void addRefusedVideo(const QByteArray& id, int status);
    void addPage(const QByteArray& name, const QByteArray& body, const QByteArray& contentType);

    // How the "&" of the stream map's escaped addresses is written: "%26",
    // the script escape "\u0026", or escaped twice, "%2526".
    enum class Ampersand { Percent, ScriptEscape, DoublyEscaped };
    // The stream map as the site writes it: "url=" and the percent-escaped
    // address per entry, the entries joined by ",".
    static QByteArray streamMap(const QStringList& addresses, Ampersand ampersand = Ampersand::Percent);
    // A watch page with only this stream map (and blanks around its colon).
    void addFormatsPage(const QByteArray& id, const QByteArray& streamMap);
    // A stream under "/videoplayback/<name>"; with a piece size, the body
    // goes out in pieces that many milliseconds apart. Returns its address.
    QString addStream(const QByteArray& name, const QByteArray& body, int pieceSize = 0, int pieceDelayMs = 0);
    // The same for a file on disk, read as the connection drains.
    QString addStreamFile(const QByteArray& name, const QString& path);
    // "/videoplayback/<name>" redirects to the target. Returns its address.
    QString addRedirect(const QByteArray& name, const QString& target);
    // The address of a stream name; one never added answers 404.
    QString streamUrl(const QByteArray& name) const;
    // The list text of these videos, with their addresses on this site.
    QByteArray videoList(const QList<ListedVideo>& videos) const;
    // The lists the site answers; the listed videos' pictures are served too.
    void addFeed(const QByteArray& feed, const QList<ListedVideo>& videos);
    void addSearch(const QString& text, const QList<ListedVideo>& videos);
    void addRelated(const QByteArray& id, const QList<ListedVideo>& videos);

    static QByteArray watchPage(const QString& title, const QString& thumbnailUrl, const QString& streamUrl);
    static int itag(VideoFixtures::Format format);

private:
    using ListsByKey = QHash<QString, QByteArray>;

    void addWatchPage(const QByteArray& id, VideoFixtures::Format format, const QString& title, const HttpRoute& stream);
    void addThumbnails(const QList<ListedVideo>& videos);
    void routeListsByQuery(const QByteArray& path, const QString& key, ListsByKey* lists);
    void addList(ListsByKey* lists, const QString& key, const QList<ListedVideo>& videos);

    // Read on the server's thread.
    QMutex m_listsMutex;
    ListsByKey m_searches;
    ListsByKey m_related;
};

} // namespace TestSupport
