#pragma once

#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QObject>
#include <QString>

// Fetches a song's lyrics from the lyrics wiki in two steps: the wiki's
// API names the song's page, then the lyrics are cut out of that page.
// Each look-up ends with one signal_Ready; several may run at once and
// answer in the order their replies arrive. GUI thread only.
class LyricsDownloader : public QObject
{
    Q_OBJECT
public:
    explicit LyricsDownloader(QObject* parent = nullptr);

    void getLyrics(const QString& artist, const QString& title);

signals:
    // The lyrics as sanitised HTML with failed false, or with failed true
    // "Not found" or the error text of a request.
    void signal_Ready(const QString& text, bool failed);

private slots:
    void slot_httpFinished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    enum Step
    {
        ApiStep = 1,
        PageStep = 2,
    };

    void request(const QString& url, Step step);
    void readApiAnswer(const QString& answer);
    void readPage(const QString& page);

    QT_EXT::QHttpExt m_http;
    QMap<int, Step> m_pending;
};
