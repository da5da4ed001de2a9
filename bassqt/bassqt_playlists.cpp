// Playlist parsing: lenient scanners of PLS, M3U, ASX and SMIL texts that
// collect the stream addresses in the order found.

#include "bassqt/bassqt.h"

#include "bassqt/logcategories.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

namespace BASS {

namespace {

using QT_EXT::QtTextParse;

const bool kPlaylistAnyCase = false;
const QString kLineBreaks = QStringLiteral("\r\n");
const int kMostPLSEntries = 10;
const int kMostASXPasses = 10;
const int kMostASXAddresses = 64;
const QString kReference = QStringLiteral("<ref href");
const QString kEntryReference = QStringLiteral("<entryref href");

// A downloaded playlist may only name streams: an entry that is no network
// address would make the player open a local file.
bool isNetworkAddress(const QString& address)
{
    for (const char* scheme : {"http://", "https://", "icy://", "mms://", "rtsp://"}) {
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void appendAddress(QStringList& urls, const QString& address, const char* parser)
{
    const QString trimmed = address.trimmed();
    if (isNetworkAddress(trimmed))
        urls << trimmed;
    else
        qCDebug(lcEngine).noquote() << QStringLiteral("BassQt::%1 skipped \"%2\"").arg(QLatin1String(parser), trimmed);
}

// An M3U line is a candidate when it holds "://" after its first character.
void appendCandidate(QStringList& urls, const QString& candidate)
{
    if (candidate.indexOf(QLatin1String("://")) > 0)
        appendAddress(urls, candidate, "ParseM3U");
}

// "key = value" at the position: the value up to the line's end, which is
// passed too.
QString readKeyValue(QtTextParse& scan, const QString& key)
{
    scan.moveAfter(key, true, kPlaylistAnyCase);
    scan.skipSpaces();
    if (scan.isCurrentChar('='))
        scan.next();
    scan.skipSpaces();
    return scan.readToAnyOfAndSkip(kLineBreaks);
}

// Every line after a marker line: the first pass reads the line after the
// first marker, later passes the line after the next marker or, past the
// last one, the next line.
void readLinesAfter(QtTextParse& scan, const QString& marker, QStringList& urls)
{
    const bool hasCR = scan.containsChar(QLatin1Char('\r'));
    const bool hasLF = scan.containsChar(QLatin1Char('\n'));
    while (!scan.atEnd()) {
        scan.moveAfter(marker, true, kPlaylistAnyCase);
        if (hasCR)
            scan.skipPastChar(QLatin1Char('\r'));
        if (hasLF)
            scan.skipPastChar(QLatin1Char('\n'));
        scan.skipSpaces();
        if (scan.isCurrentChar('\r'))
            scan.next();
        if (scan.isCurrentChar('\n'))
            scan.next();
        const QString candidate = scan.readToAnyOf(kLineBreaks);
        scan.skipSpaces();
        appendCandidate(urls, candidate);
    }
}

bool holdsReference(const QString& text)
{
    return text.contains(kReference, Qt::CaseInsensitive) || text.contains(kEntryReference, Qt::CaseInsensitive);
}

// The address of one ASX line: a reference's href, or an "mms://" address
// anywhere on the line; empty when the line has neither.
QString asxLineAddress(const QString& line, bool* isReference)
{
    QtTextParse scan(line);
    *isReference = holdsReference(line);
    if (!*isReference) {
        if (!scan.contains(QStringLiteral("mms://"), kPlaylistAnyCase))
            return QString();
        scan.moveTo(QStringLiteral("mms://"), true, kPlaylistAnyCase);
        return QT_EXT::percentDecode(scan.readToChar(QLatin1Char('"')));
    }
    scan.moveAfter(scan.contains(kReference, kPlaylistAnyCase) ? kReference : kEntryReference, true, kPlaylistAnyCase);
    scan.skipSpaces();
    if (scan.isCurrentChar('='))
        scan.next();
    scan.skipSpaces();
    if (scan.isCurrentChar('"'))
        scan.next();
    return QT_EXT::percentDecode(scan.readToChar(QLatin1Char('"')));
}

// The addresses of an entry's lines, until the list is full.
void readASXLines(const QString& entry, QStringList& urls)
{
    QtTextParse scan(entry);
    while (urls.size() < kMostASXAddresses) {
        const QString line = scan.readToAnyOfAndSkip(QStringLiteral("\n\r"));
        if (line.isEmpty())
            return;
        if (line.contains(QLatin1String("<!--")))
            continue;
        bool isReference = false;
        const QString address = asxLineAddress(line, &isReference);
        if (!isReference && address.isEmpty())
            continue;
        // A reference the player may skip is dropped unless it is the Windows Media stream.
        if (isReference && line.contains(QLatin1String("clientskip"), Qt::CaseInsensitive)
            && !address.contains(QLatin1String("mms://"), Qt::CaseInsensitive))
            continue;
        appendAddress(urls, address, "ParseASX");
    }
}

} // namespace

// File1, File2, ... in order, at most ten; other lines are passed over.
void BassQt::ParsePLS(const QString& text, QStringList& urls)
{
    urls.clear();
    QtTextParse scan(text);
    bool found = false;
    for (const QString& start : {QStringLiteral("[playlist]"), QStringLiteral("numberofentries=")}) {
        if (scan.contains(start, kPlaylistAnyCase)) {
            scan.moveAfter(start, true, kPlaylistAnyCase);
            scan.skipAnyOf(kLineBreaks);
            found = true;
            break;
        }
    }
    if (!found)
        return;
    int file = 1;
    int title = 1;
    for (int count = 0; !scan.atEnd() && count < kMostPLSEntries;) {
        const QString fileKey = QStringLiteral("File%1").arg(file);
        if (!scan.isAtString(fileKey, kPlaylistAnyCase)) {
            scan.moveToAnyOf(kLineBreaks);
            scan.skipAnyOf(kLineBreaks);
            continue;
        }
        ++file;
        const QString address = QT_EXT::percentDecode(readKeyValue(scan, fileKey));
        const QString titleKey = QStringLiteral("Title%1").arg(title);
        if (scan.isAtString(titleKey, kPlaylistAnyCase)) {
            ++title;
            readKeyValue(scan, titleKey);
        }
        scan.skipAnyOf(kLineBreaks);
        appendAddress(urls, address, "ParsePLS");
        ++count;
    }
}

void BassQt::ParsePLS(const QString& text)
{
    ParsePLS(text, m_playlistUrls);
}

// Extended lists (entries, or only the header), a player configuration
// with a quoted "file" key, or plain lines.
void BassQt::ParseM3U(const QString& text, QStringList& urls)
{
    urls.clear();
    QtTextParse scan(text);
    if (scan.contains(QStringLiteral("#EXTINF:"), kPlaylistAnyCase)) {
        readLinesAfter(scan, QStringLiteral("#EXTINF:"), urls);
    } else if (scan.contains(QStringLiteral("#EXTM3U"), kPlaylistAnyCase)) {
        readLinesAfter(scan, QStringLiteral("#EXTM3U"), urls);
    } else if (scan.contains(QStringLiteral("\"file\""), kPlaylistAnyCase)) {
        while (!scan.atEnd()) {
            scan.moveAfter(QStringLiteral("\"file\""), true, kPlaylistAnyCase);
            scan.skipSpaces();
            scan.skipPastChar(QLatin1Char('"'));
            const QString candidate = scan.readToChar(QLatin1Char('"'));
            scan.skipSpaces();
            appendCandidate(urls, candidate);
        }
    } else {
        while (scan.containsAnyOf(kLineBreaks) && !scan.atEnd()) {
            const QString candidate = scan.readToAnyOfAndSkip(kLineBreaks);
            appendCandidate(urls, candidate);
        }
    }
}

void BassQt::ParseM3U(const QString& text)
{
    ParseM3U(text, m_playlistUrls);
}

// The first pass reads the whole text; each later pass reads the next
// entry, as long as the entry before it held a reference.
void BassQt::ParseASX(const QString& text, QStringList& urls)
{
    urls.clear();
    QtTextParse scan(text);
    QString entry;
    QString previous;
    const bool hasEntries = scan.contains(QStringLiteral("<entry"), kPlaylistAnyCase);
    for (int passes = 0; !scan.atEnd() && passes < kMostASXPasses; ++passes) {
        if (hasEntries) {
            scan.moveTo(QStringLiteral("<entry"), true, kPlaylistAnyCase);
            scan.readTo(QStringLiteral(">"));
            scan.skipSpaces();
            entry = scan.readToAndSkip(QStringLiteral("</entry"), kPlaylistAnyCase);
        }
        if (!holdsReference(previous))
            entry = text;
        if (entry.isEmpty())
            return;
        previous = entry;
        readASXLines(entry, urls);
    }
}

void BassQt::ParseASX(const QString& text)
{
    ParseASX(text, m_playlistUrls);
}

// Only the first media source counts; a text without one leaves the list.
void BassQt::ParseSMIL(const QString& text, QStringList& urls)
{
    QtTextParse scan(text);
    const QString marker = QStringLiteral("media src=");
    if (!scan.contains(marker, kPlaylistAnyCase))
        return;
    urls.clear();
    scan.moveAfter(marker, true, kPlaylistAnyCase);
    scan.skipSpaces();
    if (scan.isCurrentChar('"'))
        scan.next();
    scan.skipSpaces();
    appendAddress(urls, QT_EXT::percentDecode(scan.readToChar(QLatin1Char('"'))), "ParseSMIL");
}

void BassQt::ParseSMIL(const QString& text)
{
    ParseSMIL(text, m_playlistUrls);
}

} // namespace BASS
