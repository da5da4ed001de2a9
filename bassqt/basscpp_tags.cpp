// Tags of the channel: the title and the server's header values, decoded
// from the library's 8-bit blocks, and the code page guessed from the
// station's country for texts that are not UTF-8.

#include "bassqt/basscpp.h"

#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

#include <QTextCodec>

namespace BASS {

namespace {

using QT_EXT::QtTextParse;

// Turns raw tag blocks into two sets of values: m_titleFields for what is playing now and
// m_headerValues for the stream itself. ReadTags fills both, and ReadMetaTags and ReadHeaderTags
// go through the kinds of block by priority and hand the one found to a Parse method. A Parse
// method decodes the block, splits it and stores the values; it gives false when it had nothing to
// work on, so that its caller can try the next form. ParseMetaTags also accepts a block directly,
// and with null it falls back to ReadMetaTags. The song and title setters at the end share
// m_metaDataLock.
const bool kAnyCase = false;

// Decodes the texts of one tag block: UTF-8 where the bytes are valid UTF-8,
// else the code page named for the station, else the local 8-bit one.
class TagDecoder
{
public:
    // A null or empty name, or one Qt has no codec for, leaves m_codec null, and the call operator
    // then uses the local 8-bit decoding.
    explicit TagDecoder(const char* codePageName)
        : m_codec(codePageName && *codePageName ? QTextCodec::codecForName(codePageName) : nullptr)
    {
    }

    QString operator()(const char* bytes) const
    {
        // The check comes first because plain ASCII and real UTF-8 must not go through the
        // station's code page. Each text is judged by itself, so one list block may mix both
        // encodings.
        if (CBass::IsValidUtf8(bytes))
            return QString::fromUtf8(bytes);
        return m_codec ? m_codec->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
    }

private:
    // Owned by Qt, which keeps its codecs itself; it must not be deleted here.
    QTextCodec* m_codec;
};

QString decodeUtf8(const char* bytes)
{
    return QString::fromUtf8(bytes);
}

// The texts of a list block: zero-terminated texts ended by an empty one.
QList<const char*> listTexts(const char* block)
{
    // The list holds pointers into the block, not copies, so it may be used only while the block
    // lives. A null block gives an empty list.
    QList<const char*> texts;
    for (const char* text = block; text && *text; text += qstrlen(text) + 1)
        texts << text;
    return texts;
}

// Decodes each text of a list block and hands it to visit; returns the
// texts collected, each followed by a line break.
template <typename Decode, typename Visit>
QString walkList(const char* block, const Decode& decode, const Visit& visit)
{
    // The block "a=1", "b=2" gives "a=1\nb=2\n". Each text is collected whether or not visit knows
    // its name, so the raw text stored by the callers is complete.
    QString collected;
    for (const char* item : listTexts(block)) {
        const QString text = decode(item);
        collected += text + QLatin1Char('\n');
        visit(text);
    }
    return collected;
}

// "key=value" or "name: value": the name trimmed, the value after the
// separator and the blanks behind it.
struct NamedValue
{
    QString name;
    QString value;
};

// Only the first separator splits: "icy-br: 128" gives "icy-br" and "128", and a URL value keeps
// its own colons because the rest is read to the end.
NamedValue splitAt(const QString& text, QChar separator)
{
    QtTextParse scan(text);
    NamedValue pair;
    pair.name = scan.readToChar(separator).trimmed();
    if (scan.isCurrentChar(separator))
        scan.next();
    scan.skipSpaces();
    pair.value = scan.readToEnd();
    return pair;
}

// Compares the whole name without regard to case; a name that merely begins with one of the words
// does not match.
bool named(const NamedValue& pair, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (pair.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Moves after the text, or to the end when the rest does not hold it.
void moveAfterOrToEnd(QtTextParse& scan, const QString& text)
{
    // The search starts at the current position, so a marker already passed does not count. Going
    // to the end leaves nothing for the next read, instead of letting it take unrelated text as
    // the value.
    if (scan.text().indexOf(text, scan.pos(), Qt::CaseInsensitive) >= 0)
        scan.moveAfter(text, true, kAnyCase);
    else
        scan.setPos(scan.length());
}

// Skips at most one character and does nothing when another one stands there, which makes quotes
// and separators optional for the parsers.
void passOne(QtTextParse& scan, char c)
{
    if (scan.isCurrentChar(c))
        scan.next();
}

// The value behind a marker, searched from the start, up to "&".
QString valueAfter(QtTextParse& scan, const QString& marker)
{
    // The callers check that the marker is present before they come here. The position is left at
    // the "&", not behind it.
    scan.toStart();
    scan.moveAfter(marker, true, kAnyCase);
    return scan.readTo(QStringLiteral("&"), kAnyCase);
}

// One step of the UTF-8 check: the length of the valid sequence at bytes,
// 0 when none starts there.
int validSequenceLength(const unsigned char* bytes)
{
    const auto in = [](unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; };
    // Stops at the first byte out of range. The terminating zero is out of range too, so a
    // sequence cut off by the end of the text is refused without reading past it.
    const auto tail = [&](const unsigned char* from, int count) {
        for (int i = 0; i < count; ++i) {
            if (!in(from[i], 0x80, 0xBF))
                return false;
        }
        return true;
    };
    const unsigned char c = bytes[0];
    // One-byte characters: printable ASCII and the three permitted controls. DEL, 0x7F, is left
    // out and makes the text invalid.
    if (c == 0x09 || c == 0x0A || c == 0x0D || in(c, 0x20, 0x7E))
        return 1;
    // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, so the range starts at 0xC2.
    if (in(c, 0xC2, 0xDF))
        return tail(bytes + 1, 1) ? 2 : 0;
    // After 0xE0 a second byte below 0xA0 would be an overlong form of a character that fits in
    // two bytes.
    if (c == 0xE0)
        return in(bytes[1], 0xA0, 0xBF) && tail(bytes + 2, 1) ? 3 : 0;
    // The ordinary three-byte case: 0xE2 0x82 0xAC, the euro sign, has two valid tail bytes and
    // gives 3.
    if (in(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF)
        return tail(bytes + 1, 2) ? 3 : 0;
    // After 0xED a second byte from 0xA0 on would encode a surrogate, U+D800 to U+DFFF.
    if (c == 0xED)
        return in(bytes[1], 0x80, 0x9F) && tail(bytes + 2, 1) ? 3 : 0;
    // The limits on the second byte keep four-byte forms within U+10000 to U+10FFFF: 0xF0 needs at
    // least 0x90, and 0xF4 below allows at most 0x8F.
    if (c == 0xF0)
        return in(bytes[1], 0x90, 0xBF) && tail(bytes + 2, 2) ? 4 : 0;
    if (in(c, 0xF1, 0xF3))
        return tail(bytes + 1, 3) ? 4 : 0;
    if (c == 0xF4)
        return in(bytes[1], 0x80, 0x8F) && tail(bytes + 2, 2) ? 4 : 0;
    return 0;
}

// Code pages by words of the country text, first match wins. Arabic-speaking
// countries write Windows-1256; Greek would garble every title.
struct CodePageRule
{
    // The loop in GetCodePageName stops only at a null, so a rule may hold nine words at most. The
    // Windows-1250 rule already has nine; a further word there needs a larger array.
    const char* words[10]; // up to the first null
    const char* codePage;
};

// The order decides: Serbia stands in two rules, and the earlier one gives it Windows-1251. Words
// match as parts of the country text, so "Arabia" also finds "Saudi Arabia".
const CodePageRule kCodePageRules[] = {
    {{"Bulgaria", "Russia", "Belarus", "Serbia", "Macedonia", "Ukraine"}, "Windows-1251"},
    {{"Albania", "Croatia", "Czech", "Hungary", "Poland", "Romania", "Serbia", "Slovakia", "Slovenia"},
     "Windows-1250"},
    {{"Greece"}, "Windows-1253"},
    {{"Arabia", "Libya", "Egypt", "Iran", "Iraq", "Jordan"}, "Windows-1256"},
    {{"Turkey"}, "Windows-1254"},
    {{"Vietnam"}, "Windows-1258"},
    {{"Thailand"}, ""},
    {{"Estonia", "Latvia", "Lithuania"}, "Windows-1257"},
    {{"Japan"}, "Shift-JIS"},
    {{"Korea"}, "EUC-KR"},
    {{"China", "Hong Kong", "Taiwan"}, "big5"},
};

} // namespace

void CBass::EnableMetaData()
{
    SetMetaSyncs();
}

void CBass::ReadTags()
{
    if (!HasChannel("ReadTags"))
        return;
    ReadMetaTags();
    ReadHeaderTags();
}

void CBass::ReadMetaTags()
{
    // One source is used, by priority, and the parser's result is not looked at. ParseOggComments
    // takes the last case without a check here because it accepts null itself.
    if (const char* meta = ChannelGetTags(BASS_TAG_META))
        ParseMetaTags(meta);
    else if (const char* wmaMeta = ChannelGetTags(BASS_TAG_WMA_META))
        ParseTextMeta(wmaMeta);
    else
        ParseOggComments(ChannelGetTags(BASS_TAG_OGG));
}

void CBass::ParseMetaTags(const char* tags)
{
    // Cleared first so that no title, URL or duration of the previous announcement survives when
    // the new one lacks it.
    m_titleFields.Clear();
    // With null the block is fetched from the channel. ReadMetaTags calls back here only with a
    // block that is not null, so the two do not call each other without end.
    if (!tags) {
        ReadMetaTags();
        return;
    }
    // The parsers run from the most specific form to the loosest. One that gives false has stored
    // nothing, so the next starts from the cleared fields.
    if (!ParseStreamTitle(tags) && !ParseTextMeta(tags))
        ParseOggComments(tags);
}

void CBass::ReadHeaderTags()
{
    // A block that is present counts as read even if none of its names is known. WMA attributes
    // are therefore tried only when there is neither an ICY nor an HTTP block, and Ogg only when
    // those are missing too.
    if (!ReadIcyHeaders() && !ReadWMATags())
        ReadOggTags();
}

bool CBass::ReadIcyHeaders()
{
    const char* headers = ChannelGetTags(BASS_TAG_ICY);
    if (!headers)
        headers = ChannelGetTags(BASS_TAG_HTTP);
    return headers && ParseIcyHeaders(headers);
}

bool CBass::ReadWMATags()
{
    const char* attributes = ChannelGetTags(BASS_TAG_WMA);
    return attributes && ParseWMAAttributes(attributes);
}

bool CBass::ReadOggTags()
{
    return ParseOggTitle(ChannelGetTags(BASS_TAG_OGG));
}

// StreamTitle='...';StreamURL='...'; The value ends at the first ";", and
// its last character, the closing apostrophe, goes.
bool CBass::ParseStreamTitle(const char* tags)
{
    if (!tags)
        return false;
    // Decoded with the station's code page when it is not UTF-8, unlike ParseTextMeta, which takes
    // its text as UTF-8 in every case.
    const QString text = TagDecoder(GetCodePageName())(tags);
    QtTextParse scan(text);
    const QString titleMarker = QStringLiteral("StreamTitle=");
    if (!scan.contains(titleMarker, kAnyCase))
        return false;
    scan.moveAfter(titleMarker, true, kAnyCase);
    passOne(scan, '\'');
    // For StreamTitle='A - B'; the opening apostrophe is already passed, the read gives "A - B'"
    // and the chop leaves "A - B". An empty title reads as a lone apostrophe and ends up empty.
    QString title = scan.readToAndSkip(QStringLiteral(";"), kAnyCase);
    title.chop(1);
    m_titleFields.SetTitle(title);
    passOne(scan, ';');
    moveAfterOrToEnd(scan, QStringLiteral("StreamURL="));
    passOne(scan, '\'');
    m_titleFields.SetStreamUrl(scan.readToAnyOfAndSkip(QStringLiteral("';")));
    m_titleFields.SetRawText(text);
    return true;
}

// The title forms of text announcements; the first that applies builds the
// title. A form that finds its value cut short gives false.
bool CBass::ParseTextMeta(const char* tags)
{
    if (!tags)
        return false;
    const QString text = decodeUtf8(tags);
    QtTextParse scan(text);
    const QString amp = QStringLiteral("&");
    QString title;
    // The caption marker may stand anywhere in the text, while the named forms below must begin
    // it, so this test comes first. "CAPTION : A - B (live)" gives "A - B".
    if (scan.contains(QStringLiteral("CAPTION :"), kAnyCase) || scan.contains(QStringLiteral("CAPTION="), kAnyCase)) {
        scan.moveAfter(QStringLiteral("CAPTION"), true, kAnyCase);
        scan.skipSpaces();
        if (scan.isCurrentAnyOf(QStringLiteral("=:")))
            scan.next();
        scan.skipSpaces();
        title = scan.readToAnyOf(QStringLiteral("(\n\r")).trimmed();
        // A caption that holds a web address is no title. It is emptied, but the method still
        // gives true, so no other parser tries the text.
        if (title.contains(QLatin1String("http://"), Qt::CaseInsensitive))
            title.clear();
    } else if (scan.startsWith(QStringLiteral("data :"), kAnyCase) || scan.startsWith(QStringLiteral("data="), kAnyCase)
               || scan.startsWith(QStringLiteral("artist="), kAnyCase)) {
        if (scan.contains(QStringLiteral("artist="), kAnyCase)) {
            // "artist=A&title=B&duration=215" gives the title "A - B" and the duration 215. The
            // separator is added only when the artist is not empty.
            title = valueAfter(scan, QStringLiteral("artist="));
            if (scan.contains(QStringLiteral("title="), kAnyCase)) {
                const QString song = valueAfter(scan, QStringLiteral("title="));
                if (!title.isEmpty())
                    title += QStringLiteral(" - ");
                title += song;
            }
            if (scan.contains(QStringLiteral("duration="), kAnyCase)) {
                scan.toStart();
                scan.moveAfter(QStringLiteral("duration"), true, kAnyCase);
                scan.skipSpaces();
                passOne(scan, '=');
                scan.skipSpaces();
                // toInt gives 0 when the text is not a number.
                m_titleFields.SetDuration(scan.readTo(amp).toInt());
            }
        } else {
            if (scan.contains(QStringLiteral("title="), kAnyCase)) {
                scan.moveAfter(QStringLiteral("title="), true, kAnyCase);
                title = QT_EXT::percentDecode(scan.readToAndSkip(amp));
            }
            if (scan.contains(amp)) {
                title = QT_EXT::percentDecode(scan.readTo(amp));
                passOne(scan, '&');
            }
            moveAfterOrToEnd(scan, QStringLiteral("title="));
            if (!title.isEmpty())
                title += QStringLiteral(" - ");
            title += QT_EXT::percentDecode(scan.readTo(amp));
            passOne(scan, '&');
        }
    } else if (scan.startsWith(QStringLiteral("TUNER="), kAnyCase)) {
        // What stands before the first bar is dropped: "TUNER=x|A|B|" gives "A - B".
        scan.skipPastChar(QLatin1Char('|'));
        title = QT_EXT::percentDecode(scan.readToChar(QLatin1Char('|')));
        if (!title.isEmpty())
            title += QStringLiteral(" - ");
        passOne(scan, '|');
        scan.skipSpaces();
        title += QT_EXT::percentDecode(scan.readToChar(QLatin1Char('|')));
    } else if (scan.startsWith(QStringLiteral("XML="), kAnyCase)) {
        // An XML announcement carries no title here.
    } else if (scan.startsWith(QStringLiteral("igimptext :"), kAnyCase)) {
        // The first and third fields between tildes make the title: "igimptext : A~x~B~" gives "A
        // - B". An empty second field counts as cut short and gives false.
        scan.moveAfter(QStringLiteral("igimptext :"), true, kAnyCase);
        scan.skipSpaces();
        title = scan.readToChar(QLatin1Char('~'));
        passOne(scan, '~');
        if (scan.isCurrentChar('~'))
            return false;
        if (!title.isEmpty())
            title += QStringLiteral(" - ");
        scan.moveToChar(QLatin1Char('~'));
        passOne(scan, '~');
        title += scan.readToChar(QLatin1Char('~'));
    } else if (scan.startsWith(QStringLiteral("text :"), kAnyCase)) {
        scan.moveAfter(QStringLiteral("text :"), true, kAnyCase);
        scan.skipSpaces();
        title = scan.readTo(amp);
        passOne(scan, '&');
        if (scan.isCurrentChar('&'))
            return false;
        // currentArtist replaces the text read so far: "text : Now&currentArtist=A&currentSong=B"
        // gives "A - B". Without it the leading text stays as the first half.
        if (scan.contains(QStringLiteral("currentArtist="), kAnyCase))
            title = valueAfter(scan, QStringLiteral("currentArtist="));
        if (!title.isEmpty())
            title += QStringLiteral(" - ");
        if (scan.contains(QStringLiteral("currentSong="), kAnyCase))
            title += valueAfter(scan, QStringLiteral("currentSong="));
    } else {
        // Any other "name: value" or "name=value". The colon has priority and "=" is tried only
        // when there is none, so "a=b:c" gives "c". With neither the method gives false and
        // ParseMetaTags goes on to ParseOggComments.
        scan.readToChar(QLatin1Char(':'));
        if (!scan.isCurrentChar(':')) {
            scan.toStart();
            scan.readToChar(QLatin1Char('='));
            if (!scan.isCurrentChar('='))
                return false;
        }
        scan.next();
        scan.skipSpaces();
        title = scan.readToEnd();
    }
    const bool encoded = title.contains(QLatin1String("XML:"), Qt::CaseInsensitive) || title.contains(QLatin1Char('%'));
    m_titleFields.SetTitle(encoded ? QT_EXT::percentDecode(title) : title);
    m_titleFields.SetRawText(text);
    return true;
}

// Ogg comments: the title is "ARTIST - TITLE", the separator also when a
// side is missing.
bool CBass::ParseOggComments(const char* tags)
{
    if (!tags)
        return false;
    // Collected during the walk and joined after it, so ARTIST and TITLE may come in either order.
    // When a name is repeated, its last value stays.
    QString artist;
    QString title;
    const QString collected = walkList(tags, TagDecoder(GetCodePageName()), [&](const QString& text) {
        const NamedValue pair = splitAt(text, QLatin1Char('='));
        if (named(pair, {"TITLE"})) {
            title = pair.value;
            // A double colon marks further text behind the title: "Song :: More" becomes "Song".
            // The cut is made at the first colon of any kind.
            if (title.contains(QLatin1String("::"))) {
                QtTextParse scan(title);
                scan.skipSpaces();
                title = scan.readToAnyOf(QStringLiteral(":\n")).trimmed();
            }
        } else if (named(pair, {"ARTIST"})) {
            artist = pair.value;
        }
    });
    m_titleFields.SetRawText(collected);
    m_titleFields.SetTitle(artist + QStringLiteral(" - ") + title);
    return true;
}

bool CBass::ParseIcyHeaders(const char* tags)
{
    if (!tags)
        return false;
    const QString collected = walkList(tags, TagDecoder(GetCodePageName()), [this](const QString& text) {
        const NamedValue pair = splitAt(text, QLatin1Char(':'));
        if (named(pair, {"icy-name", "ice-name"})) {
            // The station name also serves as the header title, as the WMA and Ogg parsers do with
            // their title entry.
            m_headerValues.SetName(pair.value);
            m_headerValues.SetTitle(pair.value);
        } else if (named(pair, {"icy-genre", "ice-genre"})) {
            m_headerValues.SetGenre(pair.value);
        } else if (named(pair, {"icy-url", "ice-url"})) {
            m_headerValues.SetUrl(pair.value);
        } else if (named(pair, {"icy-audio-info", "ice-audio-info"})) {
            QtTextParse scan(pair.value);
            // "bitrate=" is also found inside a longer key: "ice-samplerate=44100;ice-bitrate=128"
            // gives "128". The icy-br line sets the same value, and the later of the two lines in
            // the block stays.
            moveAfterOrToEnd(scan, QStringLiteral("bitrate="));
            m_headerValues.SetBitrate(scan.readToAndSkip(QStringLiteral(";")));
        } else if (named(pair, {"icy-br", "ice-br"})) {
            m_headerValues.SetBitrate(pair.value);
        }
    });
    m_headerValues.SetHeaderText(collected);
    return true;
}

bool CBass::ParseWMAAttributes(const char* tags)
{
    if (!tags)
        return false;
    const QString collected = walkList(tags, decodeUtf8, [this](const QString& text) {
        // The separator is chosen for each entry: "=" if it occurs anywhere in it, else the colon.
        const NamedValue pair = splitAt(text, text.contains(QLatin1Char('=')) ? QLatin1Char('=') : QLatin1Char(':'));
        const QString& value = pair.value;
        if (named(pair, {"WMA_Duration"}))
            m_headerValues.SetDuration(value);
        else if (named(pair, {"Bitrate", "CurrentBitrate"}))
            m_headerValues.SetBitrate(QString::number(value.toInt() / 1000));
        else if (named(pair, {"WM/Genre"}))
            m_headerValues.SetGenre(value);
        else if (named(pair, {"copyright"}))
            m_headerValues.SetCopyright(value);
        else if (named(pair, {"title"})) {
            m_headerValues.SetTitle(value);
            m_headerValues.SetName(value);
        } else if (named(pair, {"author"}))
            m_headerValues.SetAuthor(value);
        else if (named(pair, {"Seekable"}))
            m_headerValues.SetSeekable(value);
        else if (named(pair, {"Stridable"}))
            m_headerValues.SetStridable(value);
        else if (named(pair, {"Broadcast"}))
            m_headerValues.SetBroadcast(value);
        else if (named(pair, {"Is_Protected"}))
            m_headerValues.SetProtectedFlag(value);
        else if (named(pair, {"Is_Trusted"}))
            m_headerValues.SetTrusted(value);
    });
    m_headerValues.SetHeaderText(collected);
    return true;
}

bool CBass::ParseOggTitle(const char* tags)
{
    if (!tags)
        return false;
    const QString collected = walkList(tags, TagDecoder(GetCodePageName()), [this](const QString& text) {
        // This is the same Ogg block that ParseOggComments reads for the song; here its TITLE goes
        // to m_headerValues, and m_titleFields is not touched.
        const NamedValue pair = splitAt(text, QLatin1Char('='));
        if (named(pair, {"TITLE"})) {
            m_headerValues.SetName(pair.value);
            m_headerValues.SetTitle(pair.value);
        }
    });
    m_headerValues.SetHeaderText(collected);
    return true;
}

// Tab, line feed and carriage return are the only control characters a
// title may hold; overlong forms and surrogates are not UTF-8.
bool CBass::IsValidUtf8(const char* bytes)
{
    if (!bytes)
        return false;
    // A valid sequence contains no zero byte, so the step cannot jump over the terminator. An
    // empty text is valid; "Caf" followed by a lone 0xE9 is not, and goes to the code page.
    for (auto at = reinterpret_cast<const unsigned char*>(bytes); *at;) {
        const int length = validSequenceLength(at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// Case-sensitive words of the station's country; null when none matches.
const char* CBass::GetCodePageName()
{
    // Looked up anew for each block, so a changed country takes effect with the next one. The
    // result points to a literal in the table and needs no release.
    const QString country = m_station.GetCountry();
    for (const CodePageRule& rule : kCodePageRules) {
        for (const char* const* word = rule.words; *word; ++word) {
            if (country.contains(QLatin1String(*word)))
                return rule.codePage;
        }
    }
    return nullptr;
}

// Under the title lock: a title arriving meanwhile is processed against
// either the old song or this one, never half of each.
void CBass::SetSong(const Song& song)
{
    QMutexLocker lock(&m_metaDataLock);
    m_song = song;
}

Song CBass::GetSongCopy()
{
    // The copy is made while the lock is held, so the caller can read it afterwards without the
    // lock.
    QMutexLocker lock(&m_metaDataLock);
    return m_song;
}

void CBass::SetSongAlbum(const QString& album)
{
    // Changes one field of whichever song is current, so the other fields, perhaps set meanwhile
    // by another thread, are kept.
    QMutexLocker lock(&m_metaDataLock);
    m_song.SetAlbum(album);
}

void CBass::SetSongLyrics(const QString& lyrics)
{
    QMutexLocker lock(&m_metaDataLock);
    m_song.SetLyrics(lyrics);
}

void CBass::SetTitleFields(const CMetaData& fields)
{
    // Uses the same lock as the song, so the fields are replaced as a whole with respect to other
    // code that holds it.
    QMutexLocker lock(&m_metaDataLock);
    m_titleFields = fields;
}

} // namespace BASS
