#pragma once

#include <QString>
#include <QUrl>

// What the player takes from a video's watch page on the video site: the
// video's title, length and preview picture, and the address of the first
// stream it can play.
class VideoWatchPage
{
public:
    explicit VideoWatchPage(const QString& html);

    QString title() const { return m_title; }
    QString lengthSeconds() const { return m_lengthSeconds; }
    QString thumbnailUrl() const { return m_thumbnailUrl; }
    // Empty when the page names no stream in a format the player takes,
    // or only addresses other than http and https.
    QUrl streamUrl() const { return m_streamUrl; }

    // A quoted member of the page's player arguments, its script escapes
    // decoded in one pass; empty when the page has none.
    static QString member(const QString& html, const QString& name);

private:
    static QUrl playableStream(const QString& streamMap);

    QString m_title;
    QString m_lengthSeconds;
    QString m_thumbnailUrl;
    QUrl m_streamUrl;
};
