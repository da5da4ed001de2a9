/*
 * Shows the lyrics of a stream's current song, or a link that looks them up when clicked. A click
 * goes through slot_textLyricsLinkClicked to lookUpLyrics, and the request waits in m_pending
 * under its id until slot_httpFinished gets the answer. An answer is shown only if the panel still
 * has the same stream and that stream the same song; words found are also stored with the song. A
 * failed or empty answer offers a second link, which opens a web search instead.
 */
#include "player/dialogs/lyricspanel.h"

#include "bassqt/baseradioapi.h"
#include "bassqt/basscpp.h"
#include "bassqt/song.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/systemhelpers.h"

#include <QEvent>
#include <QUrl>

namespace {

// Commands follow kInternalLinkAddress in a link: link() writes them and
// slot_textLyricsLinkClicked compares them, so both sides must use these constants.
const QString kShowLyricsCommand = QStringLiteral("show_lyrics");
const QString kShowLyricsExternalCommand = QStringLiteral("show_lyrics_external");
const int kPanelPointSize = 9;
const int kSmallPanelPointSize = 8;

const QString kLyricsPanelStyle = QStringLiteral(
    "QTextBrowser { background-color: lightsteelblue; font-family: segoe ui,helvetica,verdana,arial,sans-serif; "
    "color: black; font-size: {FONT_POINT_SIZE}pt; }");

// Lower case, cut before a "[" and then before a "(" that do not begin the
// text, so that "Song [Live] (Remix)" is searched as "song".
QString lyricsSearchText(const QString& text)
{
    QString cleaned = text.toLower();
    for (const QChar mark : {QLatin1Char('['), QLatin1Char('(')}) {
        const int at = cleaned.indexOf(mark);
        // Only the first of each mark counts: "(Intro) Song (Live)" has its "(" at 0 and stays
        // whole as "(intro) song (live)".
        if (at > 0)
            cleaned.truncate(at);
    }
    return cleaned.trimmed();
}

// Escaped first, so that no reply adds markup; then the line breaks.
QString lyricsHtmlLines(const QString& text)
{
    QString html = text.toHtmlEscaped();
    // Removed so that "\r\n" ends as a single break with no stray character.
    html.remove(QLatin1Char('\r'));
    return html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// The words of an answer of either of the service's formats; empty when
// the answer holds none.
QString lyricsOfAnswer(const QString& answer)
{
    QT_EXT::QtTextParse parse(answer);
    if (answer.contains(QLatin1String("<Results>"), Qt::CaseInsensitive))
        return parse.getTagText(QStringLiteral("Lyrics"));
    if (answer.contains(QLatin1String("<lyrics_body>"), Qt::CaseInsensitive))
        return parse.getTagText(QStringLiteral("lyrics_body"));
    return QString();
}

} // namespace

LyricsPanel::LyricsPanel(QWidget* parent, bool small)
    : QTextBrowser(parent)
    , m_pointSize(small ? kSmallPanelPointSize : kPanelPointSize)
{
    setObjectName(QStringLiteral("textLyrics"));
    setReadOnly(true);
    setTabChangesFocus(true);
    // Clicks then only emit anchorClicked; otherwise the browser would try to load the internal
    // address as a page.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    QString style = kLyricsPanelStyle;
    setStyleSheet(style.replace(QLatin1String("{FONT_POINT_SIZE}"), QString::number(m_pointSize)));
    applyPointSize();
    connect(this, &QTextBrowser::anchorClicked, this, &LyricsPanel::slot_textLyricsLinkClicked);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &LyricsPanel::slot_httpFinished);
}

void LyricsPanel::setStream(BASS::CBass* stream)
{
    if (!stream) {
        clear();
        return;
    }
    m_stream = stream;
    const QString lyrics = stream->GetSongCopy().GetLyrics();
    // The song's lyrics go in as HTML, which is why showAnswer stores them already escaped.
    setHtml(lyrics.isEmpty() ? link(kShowLyricsCommand) : lyrics);
}

// Besides the text this drops the stream, so an answer still under way is discarded when it comes.
void LyricsPanel::clear()
{
    QTextBrowser::clear();
    m_stream = nullptr;
    setToolTip(QString());
    setStatusTip(QString());
}

// A font handed down from the parent would replace the panel's own size.
void LyricsPanel::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyPointSize();
}

void LyricsPanel::applyPointSize()
{
    // setFont raises another FontChange, which comes back here through changeEvent; this test ends
    // that loop.
    if (font().pointSize() == m_pointSize)
        return;
    QFont sized = font();
    sized.setPointSize(m_pointSize);
    setFont(sized);
}

QString LyricsPanel::link(const QString& command)
{
    return QStringLiteral("<a href=\"%1%2\">%3</a>").arg(kInternalLinkAddress, command, tr("Show lyrics"));
}

void LyricsPanel::slot_textLyricsLinkClicked(const QUrl& url)
{
    const QString text = url.toString();
    // Both commands below use m_stream unchecked, so a click without a stream must stop here.
    if (!m_stream || !text.startsWith(kInternalLinkAddress))
        return;
    const QString command = text.mid(kInternalLinkAddress.size());
    if (command == kShowLyricsExternalCommand)
        openWebSearch();
    else if (command == kShowLyricsCommand)
        lookUpLyrics();
}

// The query is fully encoded: a "#" would cut the address, a "+" become a blank.
void LyricsPanel::openWebSearch()
{
    const QString query = QStringLiteral("lyrics - ") + m_stream->GetSongCopy().GetArtistTitle();
    QT_EXT::openUrl(AppSettings::instance().lyricsWebSearchUrl() + QStringLiteral("/search?q=")
                    + QT_EXT::percentEncode(query));
}

void LyricsPanel::lookUpLyrics()
{
    const BASS::Song song = m_stream->GetSongCopy();
    const QString artist = lyricsSearchText(song.GetArtist());
    const QString title = lyricsSearchText(song.GetTitle());
    // The key is made from the cleaned artist and title, the same words the address carries, so
    // change them together.
    const uint key = uint(BASS::BaseRadioAPI::requestKey(artist + title));
    const QString url = AppSettings::instance().lyricsSearchUrl()
                        + QStringLiteral("lyricssearch.aspx?artist=%1&song=%2&d=brontalradio&l=%3")
                              .arg(QT_EXT::percentEncode(artist), QT_EXT::percentEncode(title), QString::number(key));
    const int id = m_http.get(url, false);
    // Id 0 means the request did not start, so the reason is shown and nothing is put into
    // m_pending.
    if (id == 0) {
        setHtml(m_http.lastError().toHtmlEscaped());
        return;
    }
    setHtml(tr("Loading") + QStringLiteral("..."));
    // The song's name is kept as asked, to be compared with the stream's song when the answer
    // arrives.
    m_pending.insert(id, {m_stream, song.GetArtistTitle()});
}

void LyricsPanel::slot_httpFinished(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record)
        return;
    const auto pending = m_pending.find(record->id);
    if (pending == m_pending.end())
        return;
    // Copied, since the erase below invalidates the iterator; erasing before the checks also
    // removes entries whose answer is no longer wanted.
    const PendingLookUp lookUp = pending.value();
    m_pending.erase(pending);
    // A stream closed or left, or a song ended meanwhile: the words would
    // land on another song.
    if (!lookUp.stream || lookUp.stream != m_stream)
        return;
    const BASS::Song song = m_stream->GetSongCopy();
    if (song.GetArtistTitle() == lookUp.artistTitle)
        showAnswer(song, record);
}

void LyricsPanel::showAnswer(const BASS::Song& song, const QT_EXT::QHttpExt::httpInfo* record)
{
    QString html = QStringLiteral("<b>") + song.GetArtistTitle().toHtmlEscaped() + QStringLiteral("</b><br><br>");
    const QString lyrics = record->error ? QString() : lyricsOfAnswer(record->text);
    if (!lyrics.isEmpty()) {
        html += lyricsHtmlLines(lyrics);
        m_stream->SetSongLyrics(html);
    } else {
        // On an error its reason comes above "Nothing found"; in neither case is anything stored
        // with the song.
        if (record->error)
            html += record->errorText.toHtmlEscaped() + QStringLiteral("<br>");
        html += tr("Nothing found") + QStringLiteral("<br>") + link(kShowLyricsExternalCommand);
    }
    setHtml(html);
}
