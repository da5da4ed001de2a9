/*
 * Stores a song's metadata in one struct and derives display texts from it: a shortened title, an
 * "artist - title" line, and lyrics as HTML or plain text. These texts are built anew on each call
 * and leave the stored fields as they are. Parsing goes the other way and splits one text into
 * artist and title.
 */
#include "bassqt/song.h"

#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

namespace BASS {

namespace {

const QString kSeparator = QStringLiteral(" - ");

} // namespace

Song::Song()
{
    Clear();
}

// A QObject cannot be copied, so the base starts fresh: the copy has no parent and no connections,
// only the fields.
Song::Song(const Song& other)
    : QObject()
{
    *this = other;
}

Song& Song::operator=(const Song& other)
{
    m_f = other.m_f;
    return *this;
}

Song::~Song() = default;

void Song::Clear()
{
    m_f = Fields();
}

QString Song::GetTitle(bool cut) const
{
    if (!cut)
        return m_f.title;
    // "Song (Live)" finds the bracket at 5 and gives "Song"; a result of 0 or -1 leads to the
    // second search.
    int at = m_f.title.indexOf(QLatin1Char('('));
    if (at <= 0)
        at = m_f.title.indexOf(QLatin1String(" '"));
    return at > 0 ? m_f.title.left(at).trimmed() : m_f.title;
}

void Song::SetYearText(const QString& text)
{
    if (!text.isEmpty())
        m_f.year = text.toInt();
}

QString Song::GetYearText() const
{
    return m_f.year > 0 ? QString::number(m_f.year) : QString();
}

void Song::SetPicture(const QImage& picture)
{
    m_f.picture = QSharedPointer<QImage>::create(picture);
}

QString Song::GetArtistTitle(bool forLabel) const
{
    QString text = m_f.artist;
    if (!m_f.title.isEmpty())
        text += kSeparator + m_f.title;
    // Qt labels and menus take a single "&" as a shortcut mark, so "Tom & Joe" must become "Tom &&
    // Joe" to show one.
    if (forLabel)
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

// Not at the first "-" alone: "Jay-Z - Song" would name the artist "Jay".
void Song::ParseArtistTitle(const QString& text)
{
    SplitArtistTitle(text);
    m_f.artist = m_f.artist.trimmed();
    m_f.title = m_f.title.trimmed();
}

// "Jay-Z - Song - Live" gives the artist "Jay-Z" and the title "Song - Live".
void Song::SplitArtistTitle(const QString& text)
{
    QT_EXT::QtTextParse parse(text);
    m_f.artist = parse.readToAndSkip(kSeparator);
    m_f.title = parse.readToEnd();
}

QString Song::GetLyricsHtml() const
{
    QString html = m_f.lyrics;
    if (!html.contains(QLatin1String("<br"), Qt::CaseInsensitive)) {
        // "\r\n" goes first; replacing "\n" before it would leave a stray "\r" at each break.
        QT_EXT::replaceInOrder(html, {{QLatin1String("\r\n"), QLatin1String("<br>")},
                                      {QLatin1String("\n"), QLatin1String("<br>")}});
    }
    QT_EXT::replaceInOrder(html, {{QLatin1String("<u>"), QLatin1String("")},
                                  {QLatin1String("</u>"), QLatin1String("")}});
    return html;
}

QString Song::GetLyricsText(bool keepLineBreaks) const
{
    QString text = m_f.lyrics;
    const QLatin1String lineBreak(keepLineBreaks ? "\n" : "");
    // Tags are removed before entities are decoded, so an escaped "&lt;b&gt;" survives as the
    // visible text "<b>".
    QT_EXT::replaceInOrder(text, {{QLatin1String("<br>"), lineBreak},
                                  {QLatin1String("<br/>"), lineBreak},
                                  {QLatin1String("<br />"), lineBreak},
                                  {QLatin1String("<u>"), QLatin1String("")},
                                  {QLatin1String("</u>"), QLatin1String("")},
                                  {QLatin1String("<b>"), QLatin1String("")},
                                  {QLatin1String("</b>"), QLatin1String("")},
                                  // Lyrics found on the web are stored escaped; "&amp;"
                                  // comes last so that "&amp;lt;" stays "&lt;".
                                  {QLatin1String("&lt;"), QLatin1String("<")},
                                  {QLatin1String("&gt;"), QLatin1String(">")},
                                  {QLatin1String("&quot;"), QLatin1String("\"")},
                                  {QLatin1String("&#39;"), QLatin1String("'")},
                                  {QLatin1String("&amp;"), QLatin1String("&")}});
    return text;
}

} // namespace BASS
