#pragma once

#include "bassqt/basscpp.h"
#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QPointer>
#include <QTextBrowser>

class QUrl;

namespace BASS {
class Song;
} // namespace BASS

// The lyrics of the song now playing on one stream. A song without lyrics
// gets a "Show lyrics" link that asks the lyrics search service; lyrics
// found are kept with the song, so that the next showing needs no request.
// When nothing is found a second link opens a web search in the browser.
// Every text from the service or the stream is escaped before it is shown.
// GUI thread only.
class LyricsPanel : public QTextBrowser
{
    Q_OBJECT
public:
    // small: the mini player's panel, with a smaller font.
    explicit LyricsPanel(QWidget* parent = nullptr, bool small = false);

    // The stream's song lyrics, or the link that looks them up. The stream
    // is not owned; once it is deleted the panel has no stream.
    void setStream(BASS::CBass* stream);
    BASS::CBass* stream() const { return m_stream; }
    // Empty, without stream, tool tip or status tip.
    void clear();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void slot_textLyricsLinkClicked(const QUrl& url);
    void slot_httpFinished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    void applyPointSize();
    void lookUpLyrics();
    void openWebSearch();
    void showAnswer(const BASS::Song& song, const QT_EXT::QHttpExt::httpInfo* record);
    static QString link(const QString& command);

    // A look-up is answered for the song it asked about, on its stream.
    struct PendingLookUp
    {
        QPointer<BASS::CBass> stream;
        QString artistTitle;
    };

    QT_EXT::QHttpExt m_http;
    QMap<int, PendingLookUp> m_pending;
    QPointer<BASS::CBass> m_stream;
    int m_pointSize;
};
