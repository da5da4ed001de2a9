// Stream title processing: from an announcement to the artist and title of
// the now-playing song, with the exclusion rules and the title templates.

#include "bassqt/bassqt.h"

#include "bassqt/logcategories.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QSharedPointer>

#include <algorithm>

namespace BASS {

namespace {

using QT_EXT::QtTextParse;

const bool kTitleAnyCase = false;

// Patterns come from a server: a search gives up after this much work and
// counts as no match, so no pattern can hold the title thread.
const int kPatternMatchLimit = 100000;

struct ExclusionRule
{
    QSharedPointer<BassQt::MetaDataListItem> item;
    QRegularExpression pattern; // compiled once, for "RegEx" rules
};

// The process-wide rule list; it only grows.
struct ExclusionRules
{
    QMutex lock;
    QList<ExclusionRule> rules;
};

ExclusionRules& exclusionRules()
{
    static ExclusionRules rules;
    return rules;
}

bool matches(const ExclusionRule& rule, const QString& title)
{
    const QString type = rule.item->GetType();
    const QString text = rule.item->GetText();
    if (type == QLatin1String("RegEx"))
        return rule.pattern.match(title).hasMatch();
    if (type.isEmpty())
        return !text.isEmpty() && title.contains(text, Qt::CaseInsensitive);
    if (type == QLatin1String("Chars")) {
        for (QChar c : text) {
            if (title.contains(c))
                return true;
        }
        return false;
    }
    if (type == QLatin1String("Abs"))
        return title == text;
    return false;
}

void logRejection(const char* text)
{
    qCDebug(lcEngine).noquote() << QStringLiteral("BassQt::") + QLatin1String(text);
}

// The built-in title templates, chosen by what the announcement holds.
QString builtInTemplate(const QString& raw)
{
    const auto has = [&raw](const char* text) { return raw.contains(QLatin1String(text), Qt::CaseInsensitive); };
    if (has("&artist=") && has("&title=") && !has("StreamTitle="))
        return QStringLiteral("<s>artist=<Artist>&<s>title=<Song>&");
    if (has("<songtitle>") && has("<artistname>"))
        return QStringLiteral("<s>songtitle><Song></songtitle><s>artistname><Artist></artistname");
    if (has("caption=") && !has("StreamTitle="))
        return QStringLiteral("<s>caption=<Artist>-<Song>");
    if (has("text="))
        return QStringLiteral("<s><Artist>-<s>text=\"<Song>\"");
    return QString();
}

// Plain titles: "artist~title~", "Now On: artist - title Next: ...", and
// the dash forms, "artist - title" and "station - artist - title". Stops as
// soon as both parts are found.
void splitTitle(const QString& title, QString& artist, QString& song)
{
    QtTextParse scan(title);
    const auto bothFound = [&] { return !artist.isEmpty() && !song.isEmpty(); };
    if (scan.contains(QStringLiteral("~"), kTitleAnyCase)) {
        artist = scan.readToAndSkip(QStringLiteral("~"));
        song = scan.readToAndSkip(QStringLiteral("~"));
        if (bothFound())
            return;
    }
    if (scan.contains(QStringLiteral("Now On: "), kTitleAnyCase) && scan.contains(QStringLiteral("Next: "), kTitleAnyCase)) {
        scan.moveAfter(QStringLiteral("Now On: "), true, kTitleAnyCase);
        artist = scan.readToCharAndSkip(QLatin1Char('-'));
        scan.skipSpaces();
        song = scan.readToChar(QLatin1Char('-')).trimmed();
        if (bothFound())
            return;
    }
    QString separator = QStringLiteral("-");
    if (scan.countChar(QLatin1Char('-')) >= 2 && !scan.contains(QStringLiteral("(*"), kTitleAnyCase)
        && !scan.contains(QStringLiteral(" -- "), kTitleAnyCase)) {
        if (scan.countString(QStringLiteral(" - ")) == 2) {
            scan.moveAfter(QStringLiteral(" -"));
            scan.skipSpaces();
        } else {
            separator = QStringLiteral(" -");
        }
    }
    artist = scan.containsAnyOf(separator) ? scan.readToAndSkip(separator) : scan.readToEnd();
    artist = artist.trimmed();
    scan.skipSpaces();
    if (scan.isCurrentChar('-'))
        scan.next();
    scan.skipSpaces();
    song = scan.readToEnd().trimmed();
}

void decodeEscapes(QString& text)
{
    if (!text.contains(QLatin1Char('%')))
        return;
    text = QT_EXT::percentDecode(text);
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char('\\'));
    QtTextParse::htmlDecode(text);
}

void unplus(QString& text)
{
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    text = text.trimmed();
}

// "Last, First" becomes "First Last"; so does each name of several joined
// by "&".
QString reorderName(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char(','));
    if (parts.size() != 2)
        return name;
    return parts.at(1).trimmed() + QLatin1Char(' ') + parts.at(0).trimmed();
}

void cleanArtist(QString& artist, QString& song)
{
    decodeEscapes(artist);
    unplus(artist);
    if (artist.contains(QLatin1Char(':'))) {
        const QStringList pieces = artist.split(QLatin1Char(':'));
        artist = pieces.at(0);
        song = pieces.at(1);
    }
    if (!artist.contains(QLatin1Char(',')))
        return;
    if (artist.split(QLatin1Char(',')).size() == 2) {
        artist = reorderName(artist);
    } else if (artist.contains(QLatin1Char('&'))) {
        QStringList names = artist.split(QLatin1Char('&'));
        for (QString& name : names)
            name = reorderName(name.trimmed());
        artist = names.join(QStringLiteral(" & "));
    }
}

void cleanSong(QString& song)
{
    if (song.contains(QLatin1Char(':'))) {
        // Clock times and labels such as "Next:" go; the blanks stay.
        const QStringList words = song.split(QLatin1Char(' '));
        for (const QString& word : words) {
            if (word.contains(QLatin1Char(':')))
                song.remove(word);
        }
    }
    decodeEscapes(song);
    unplus(song);
    const int cut = song.indexOf(QRegularExpression(QStringLiteral("[\\[*(#\"!=?+_]")));
    if (cut >= 0)
        song.truncate(cut);
}

// A template field: the text up to the character after the field in the
// template (to the end when there is none), and that character passed.
QString readField(QtTextParse& text, QChar until)
{
    const QString value = until.isNull() ? text.readToEnd() : text.readToChar(until);
    text.next();
    return value;
}

} // namespace

BassQt::MetaDataListItem::MetaDataListItem(const QString& text, const QString& type)
    : m_text(text)
    , m_type(type)
{
}

BassQt::MetaDataListItem::MetaDataListItem(const MetaDataListItem& other)
    : QObject()
    , m_text(other.m_text)
    , m_type(other.m_type)
{
}

BassQt::MetaDataListItem& BassQt::MetaDataListItem::operator=(const MetaDataListItem& other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_type = other.m_type;
    }
    return *this;
}

// A pattern that does not compile is left out; the directory sends its
// whole list at every refresh, so a rule held already is not added again.
void BassQt::AddMetaDataListItem(const MetaDataListItem* item)
{
    if (!Check(item != nullptr, "item", "AddMetaDataListItem"))
        return;
    ExclusionRule rule;
    rule.item.reset(new MetaDataListItem(*item));
    if (item->GetType() == QLatin1String("RegEx")) {
        rule.pattern.setPattern(QStringLiteral("(*LIMIT_MATCH=%1)").arg(kPatternMatchLimit) + item->GetText());
        if (!rule.pattern.isValid()) {
            qCDebug(lcEngine).noquote() << QStringLiteral("BassQt::AddMetaDataListItem bad pattern %1: %2")
                                               .arg(item->GetText(), rule.pattern.errorString());
            return;
        }
        rule.pattern.optimize();
    }
    ExclusionRules& list = exclusionRules();
    QMutexLocker lock(&list.lock);
    const bool held = std::any_of(list.rules.cbegin(), list.rules.cend(), [item](const ExclusionRule& known) {
        return known.item->GetText() == item->GetText() && known.item->GetType() == item->GetType();
    });
    if (!held)
        list.rules << rule;
}

int BassQt::GetMetaDataListCount()
{
    ExclusionRules& list = exclusionRules();
    QMutexLocker lock(&list.lock);
    return list.rules.size();
}

bool BassQt::IsExcludedTitle(const QString& text)
{
    if (text.isEmpty())
        return false;
    ExclusionRules& list = exclusionRules();
    QMutexLocker lock(&list.lock);
    for (const ExclusionRule& rule : qAsConst(list.rules)) {
        if (matches(rule, text))
            return true;
    }
    return false;
}

bool BassQt::ProcessMetaData(const CMetaData& fields)
{
    const QString raw = fields.GetRawText();
    const QString title = fields.GetTitle();
    if (IsExcludedTitle(raw))
        return false;
    if (raw.contains(QLatin1String("<?xml"), Qt::CaseInsensitive))
        return false;
    QString artist;
    QString song;
    if (!raw.isEmpty()) {
        qCDebug(lcEngine).noquote() << QStringLiteral("BassQt::ProcessMetaData called with title: ") + title;
        QString titleTemplate = GetStationConst().GetCustomTag();
        if (titleTemplate.isEmpty())
            titleTemplate = builtInTemplate(raw);
        if (!titleTemplate.isEmpty()) {
            const bool fromTitle = raw.contains(QLatin1String("StreamTitle="), Qt::CaseInsensitive)
                && !titleTemplate.contains(QLatin1Char('\''));
            ParseTitleTemplate(fromTitle ? title : raw, titleTemplate, artist, song);
            if (artist == song) {
                logRejection("ProcessMetaData called with the same artist and song title!\n");
                return false;
            }
        }
        if (artist.isEmpty() || song.isEmpty())
            splitTitle(title, artist, song);
    }
    if (artist.isEmpty()) {
        logRejection(song.isEmpty() ? "ProcessMetaData called with empty artist and song title!\n"
                                    : "ProcessMetaData called with empty artist!\n");
        return false;
    }
    cleanArtist(artist, song);
    cleanSong(song);
    if (!m_song.IsEmpty() && m_song.GetArtist().contains(artist) && m_song.GetTitle().contains(song)) {
        logRejection("ProcessMetaData called with same artist and song title!\n");
        return false;
    }
    m_song.Clear();
    m_song.SetArtist(artist);
    m_song.SetTitle(song);
    m_song.SetDuration(fields.GetDuration());
    if (!fields.IsCoverArtUrlEmpty())
        m_song.SetCoverArt(fields.GetCoverArtUrl());
    if (!fields.IsAlbumEmpty())
        m_song.SetAlbum(fields.GetAlbum());
    return true;
}

// Literal characters of the template are matched loosely (blanks and
// quotes around them skipped); <Artist> and <Song> read up to the literal
// that follows them; <s> skips to just after the literal that follows it;
// <sc> skips one character; any other tag skips past its own name.
void BassQt::ParseTitleTemplate(const QString& text, const QString& titleTemplate, QString& artist, QString& song)
{
    QtTextParse tmpl(titleTemplate);
    QtTextParse scan(text);
    while (!tmpl.atEnd()) {
        if (!tmpl.isCurrentChar('<')) {
            if (tmpl.isCurrentSpace()) {
                tmpl.skipSpaces();
                scan.moveToChar(tmpl.currentChar());
                if (!scan.atEnd() && scan.currentChar() == tmpl.currentChar())
                    scan.next();
            } else {
                if (scan.currentChar() == tmpl.currentChar())
                    scan.next();
                scan.skipSpaces();
            }
            while (scan.isCurrentAnyOf(QStringLiteral("\"'")))
                scan.next();
            tmpl.next();
            continue;
        }
        tmpl.next();
        const QString tag = tmpl.readToCharAndSkip(QLatin1Char('>'));
        const QChar following = tmpl.currentChar();
        if (tag.compare(QLatin1String("Artist"), Qt::CaseInsensitive) == 0) {
            artist = readField(scan, following);
        } else if (tag.compare(QLatin1String("Song"), Qt::CaseInsensitive) == 0) {
            song = readField(scan, following);
        } else if (tag.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0) {
            const QString literal = tmpl.readToChar(QLatin1Char('<'));
            if (scan.contains(literal, kTitleAnyCase))
                scan.moveAfter(literal, true, kTitleAnyCase);
        } else if (tag.compare(QLatin1String("sc"), Qt::CaseInsensitive) == 0) {
            scan.next();
        } else {
            scan.moveAfter(tag, true, kTitleAnyCase);
        }
    }
}

} // namespace BASS
