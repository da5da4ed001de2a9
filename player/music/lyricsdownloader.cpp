/*
 * Looks up lyrics with two chained HTTP requests that share one finish handler. m_pending maps the
 * id of each running request to its step, which decides whether a reply is read as the API's
 * answer or as the song's page. A usable API answer starts the page request; the other outcomes
 * end the look-up with signal_Ready. Nothing else is remembered about a look-up, so the signal
 * does not tell which song it answers.
 */
#include "player/music/lyricsdownloader.h"

#include "player/storage/appsettings.h"
#include "qtextlib/htmlsanitizer.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

#include <QUrl>

namespace {

// Both the text the API's answer is compared with and the message passed on, so rewording it would
// break the comparison.
const QString kWikiNotFound = QStringLiteral("Not found");
const QString kWikiLyricBox = QStringLiteral("<div class='lyricbox'>");

} // namespace

LyricsDownloader::LyricsDownloader(QObject* parent)
    : QObject(parent)
{
    connect(&m_http, &QT_EXT::QHttpExt::signal_Finished, this, &LyricsDownloader::slot_httpFinished);
}

void LyricsDownloader::getLyrics(const QString& artist, const QString& title)
{
    // Both values go in with one arg call: with two chained calls, an escape such as "%2C" in the
    // artist would be taken for the second placeholder.
    request(AppSettings::instance().lyricsWikiUrl()
                + QStringLiteral("/api.php?artist=%1&song=%2&fmt=xml")
                      .arg(QT_EXT::percentEncode(artist), QT_EXT::percentEncode(title)),
            ApiStep);
}

void LyricsDownloader::request(const QString& url, Step step)
{
    const int id = m_http.get(url, false);
    // Without an id no reply will follow, so the error is announced at once, possibly before
    // getLyrics has returned.
    if (id == 0)
        emit signal_Ready(m_http.lastError(), true);
    else
        m_pending.insert(id, step);
}

void LyricsDownloader::slot_httpFinished(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record)
        return;
    const auto pending = m_pending.find(record->id);
    if (pending == m_pending.end())
        return;
    // Copied first, because erasing the entry invalidates the iterator.
    const Step step = pending.value();
    m_pending.erase(pending);
    if (record->error)
        emit signal_Ready(record->errorText, true);
    else if (step == ApiStep)
        readApiAnswer(record->text);
    else
        readPage(record->text);
}

// Only web pages are fetched: a "file:" address would be read into the view.
void LyricsDownloader::readApiAnswer(const QString& answer)
{
    QT_EXT::QtTextParse parse(answer);
    if (parse.getTagText(QStringLiteral("lyrics")) == kWikiNotFound) {
        emit signal_Ready(kWikiNotFound, true);
        return;
    }
    const QString url = QUrl::fromPercentEncoding(parse.getTagText(QStringLiteral("url")).toLatin1());
    const QString scheme = QUrl(url).scheme();
    if (url.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        emit signal_Ready(kWikiNotFound, true);
        return;
    }
    request(url, PageStep);
}

// The words follow the box's first inner element and end at the comment
// after them.
void LyricsDownloader::readPage(const QString& page)
{
    QT_EXT::QtTextParse parse(page);
    if (!parse.contains(kWikiLyricBox, false)) {
        emit signal_Ready(kWikiNotFound, true);
        return;
    }
    parse.moveTo(kWikiLyricBox, true, false);
    // Searched from the box on, since an earlier "</div>" in the page would put the start in the
    // wrong place.
    parse.moveAfter(QStringLiteral("</div>"), true, false);
    const QString lyrics = parse.readTo(QStringLiteral("<!"));
    emit signal_Ready(QStringLiteral("<html><center>") + QT_EXT::sanitizeHtml(lyrics)
                          + QStringLiteral("</center></html>"),
                      false);
}
