#pragma once

#include "tests/support/localhttpserver.h"
#include "tests/support/videofixtures.h"

#include <QString>
#include <QUrl>

namespace TestSupport {

// The video site as Corvane's player reads it, on loopback: a watch page
// per video id ("/watch?v=ID") naming the video's stream and preview
// picture, the stream files (with ranges), and the player's pages.
class VideoSiteServer : public LocalHttpServer
{
    Q_OBJECT
public:
    static const QByteArray kPagesFolder;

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

    static QByteArray watchPage(const QString& title, const QString& thumbnailUrl, const QString& streamUrl);
    static int itag(VideoFixtures::Format format);

private:
    void addWatchPage(const QByteArray& id, VideoFixtures::Format format, const QString& title, const HttpRoute& stream);
};

} // namespace TestSupport
