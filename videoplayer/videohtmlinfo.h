#pragma once

#include "qtextlib/qhttpext.h"
#include "videoplayer/videoformat.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QAction;

// The downloadable formats of one video, read from the stream map of the
// video site's watch page. Only the reply to the latest request counts: a
// slow page of the video before must not lend its streams to this one.
// GUI thread only.
class VideoHtmlInfo : public QObject
{
    Q_OBJECT
public:
    explicit VideoHtmlInfo(QObject* parent = nullptr);
    ~VideoHtmlInfo() override;

    // The site's address without a trailing "/".
    void setSiteUrl(const QString& url) { m_siteUrl = url; }
    // Forgets the formats found so far and asks for the id's watch page.
    void requestFormats(const QString& videoId);
    const VideoFormats& formats() const { return m_formats; }
    // True when a format the user may pick was found.
    bool hasDownloadableFormats() const;
    // Rebuilds the formats from a watch page's text.
    void readFormats(const QString& page);

    virtual QString formatExtension(int itag) const;
    virtual QString formatName(int itag) const;

signals:
    void signal_Ready();

private slots:
    void slot_Finished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    static QString decodePercentEscapes(QString map);
    VideoFormatPtr formatOfEntry(const QString& entry) const;

    QT_EXT::QHttpExt m_http;
    QString m_siteUrl;
    int m_requestId = 0;
    // Every known itag with its full name, in its action.
    VideoFormats m_table;
    std::vector<std::unique_ptr<QAction>> m_actions;
    VideoFormats m_formats;
};
