// The web sources of the cover-art fetcher: search addresses, the parsers of
// their replies and the artist page.
#include "bassqt/coverart.h"

#include "bassqt/lastfm.h"
#include "bassqt/logcategories.h"
#include "qtextlib/googleimages.h"
#include "qtextlib/htmlsanitizer.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"
#include "qtextlib/workerresult.h"

#include <QUrl>

namespace BASS {

namespace {

// Neither placeholder is part of the other, so replacing one leaves the other whole.
const QString kArtistPlaceholder = QStringLiteral("%artist%");
const QString kArtistQueryPlaceholder = QStringLiteral("%artist_query%");
// The title, or the whole search text of the image sources.
const QString kTitlePlaceholder = QStringLiteral("{2}");
// The key goes in through arg(), the artist and title later through replace(). Encoded text is
// full of percent signs, which arg() could take for its own place markers.
const QString kTrackInfoPath = QStringLiteral("/2.0/?method=track.getinfo&api_key=%1&artist={1}&track={2}");

// The title before a "(" or else a "[" that does not open it.
QString withoutSuffix(const QString& title)
{
    // The round bracket is tried first wherever it stands: "Song [Live] (Remix)" is cut at 12 to
    // "Song [Live] ". One at index 0 does not count, so "(Intro) Song [Live]" is cut at the square
    // bracket, at 13. The blank before the bracket stays.
    for (const QChar bracket : {QLatin1Char('('), QLatin1Char('[')}) {
        const int at = title.indexOf(bracket);
        if (at > 0)
            return title.left(at);
    }
    return title;
}

// Gives the address with its placeholders still in it. An unlisted source gives an empty string,
// which GetSourceUrl() passes on as "no address".
QString sourceTemplate(int source)
{
    switch (source) {
    case CoverArt::SOURCE_IMAGES_SMALL:
        return QT_EXT::GoogleImages::searchAddress(kTitlePlaceholder, QStringLiteral("small"));
    case CoverArt::SOURCE_IMAGES_ANY:
        return QT_EXT::GoogleImages::searchAddress(kTitlePlaceholder);
    case CoverArt::SOURCE_LASTFM:
        return LastFM::serviceUrl() + kTrackInfoPath.arg(CoverArt::services().lastFmApiKey);
    default:
        return QString();
    }
}

// The text of the first tag of that name, searched from the start.
QString tagText(QT_EXT::QtTextParse& element, const QString& name)
{
    // The parser keeps a reading position; going back lets the tags be read in whatever order they
    // stand in the reply.
    element.toStart();
    return element.getTagText(name);
}

// Matches this spelling with double quotes, in upper or lower case.
bool isForwardPage(const QString& page)
{
    return page.contains(QLatin1String("meta http-equiv=\"refresh\""), Qt::CaseInsensitive);
}

} // namespace

// Backquotes become apostrophes before encoding, in the artist and the title. Last.fm gets the two
// in separate placeholders. The image sources get one search text in the title's place, with
// blanks turned into plus signs: ABC and Song give ABC+-+Song.
QString CoverArt::GetSourceUrl(int source, const QString& artist, const QString& title)
{
    QString address = sourceTemplate(source);
    if (address.isEmpty())
        return address;
    const QString encodedArtist = QT_EXT::percentEncode(QString(artist).replace(QLatin1Char('`'), QLatin1Char('\'')));
    QString plainTitle = withoutSuffix(title);
    const QString encodedTitle = QT_EXT::percentEncode(plainTitle.replace(QLatin1Char('`'), QLatin1Char('\'')));
    if (source == SOURCE_LASTFM) {
        address.replace(QStringLiteral("{1}"), encodedArtist);
        return address.replace(kTitlePlaceholder, encodedTitle);
    }
    QString searchText = encodedArtist + QStringLiteral(" - ") + encodedTitle;
    searchText.replace(QLatin1Char(' '), QLatin1Char('+'));
    return address.replace(kTitlePlaceholder, searchText);
}

// The reply is parsed on a worker; the candidates come back to this thread.
void CoverArt::ParseCoverArt(int id)
{
    const CCoverArtHttp::httpInfo* record = coverArtHttp->findById(id);
    const QSharedPointer<CDownloadInfo> info = FindPageDownload(id);
    const int search = m_search;
    // A failed reply takes the same way out as an empty one, so the not-found event and the end of
    // the step are still sent.
    if (!record || record->error || !info) {
        FinishAlbumSearch(search, {});
        return;
    }
    SetStatus(STATUS_SEARCHING_COVER_ART);
    qCDebug(lcCoverArt) << "CoverArt::ParseCoverArt id,country " << id << info->GetSource();
    const int source = info->GetSource();
    // The worker gets copies of these strings and no pointer to the record or the download, both
    // of which slot_coverArtEnd() removes once this method returns.
    const QString reply = record->text;
    const QString artist = info->GetArtist();
    const QString artistTitle = info->GetArtistTitle(false);
    QT_EXT::runOnWorker<QList<Candidate>>(
        this, [source, reply, artist, artistTitle] { return ParseAlbumSearch(source, reply, artist, artistTitle); },
        [this, search](const QList<Candidate>& found) { FinishAlbumSearch(search, found); });
}

// Runs on the worker, so it works from its arguments alone and reports through its return value. A
// source without a parser gives an empty list.
QList<CoverArt::Candidate> CoverArt::ParseAlbumSearch(int source, const QString& reply, const QString& artist,
                                                      const QString& artistTitle)
{
    if (source == SOURCE_IMAGES_SMALL || source == SOURCE_IMAGES_ANY)
        return ParseGoogleImages(reply, artistTitle);
    if (source == SOURCE_LASTFM)
        return ParseLastFMImages(reply, artist);
    return {};
}

// One candidate whatever the reply holds: a reply without a fitting album
// still takes its place among the candidates, empty.
QList<CoverArt::Candidate> CoverArt::ParseLastFMImages(const QString& reply, const QString& artist)
{
    qCDebug(lcCoverArt) << "Start ParseLastFMImages";
    Candidate album;
    QT_EXT::QtTextParse text(reply);
    QString elementText;
    // The tag is looked for without its closing bracket, so that one with attributes is found too.
    // The rest of the opening tag then stands at the head of elementText.
    if (text.contains(QStringLiteral("<album"), false)) {
        text.moveAfter(QStringLiteral("<album"), true, false);
        elementText = text.readTo(QStringLiteral("</album>"), false);
    }
    if (elementText.isEmpty()) {
        qCDebug(lcCoverArt) << "ParseLastFM - no album details found!";
        return {album};
    }
    QT_EXT::QtTextParse element(elementText);
    const QString albumArtist = tagText(element, QStringLiteral("artist"));
    // Either name may contain the other, in any case: "ABC" fits "The ABC" and the reverse. The
    // empty test is needed because every string contains the empty one, so a reply without an
    // artist would pass as a match.
    if (albumArtist.isEmpty()
        || !(artist.contains(albumArtist, Qt::CaseInsensitive) || albumArtist.contains(artist, Qt::CaseInsensitive))) {
        qCDebug(lcCoverArt) << "ParseLastFM - wrong artist! " << albumArtist;
        return {album};
    }
    album.artist = albumArtist;
    qCDebug(lcCoverArt) << "ParseLastFM - Artist " << albumArtist;
    if (element.contains(QStringLiteral("title"), false)) {
        album.title = tagText(element, QStringLiteral("title"));
        qCDebug(lcCoverArt) << "ParseLastFM - Album " << album.title;
    }
    if (element.contains(QStringLiteral("mbid"), false)) {
        album.detail = tagText(element, QStringLiteral("mbid"));
        qCDebug(lcCoverArt) << "ParseLastFM - MBID " << album.detail;
    }
    // Ties the size attribute in the reply to the Candidate field it fills; name serves the log
    // only. The reply's "extralarge" picture goes into the large field.
    struct ImageSize
    {
        const char* size;
        const char* name;
        QString Candidate::*address;
    };
    static const ImageSize sizes[] = {
        {"small", "Small", &Candidate::smallImageUrl},
        {"medium", "Medium", &Candidate::mediumImageUrl},
        {"extralarge", "Large", &Candidate::largeImageUrl},
    };
    for (const ImageSize& size : sizes) {
        const QString opening = QStringLiteral("<image size=\"%1\">").arg(QLatin1String(size.size));
        // The round before left the position behind its own image, so each size is looked for from
        // the start again.
        element.toStart();
        if (!element.contains(opening, false))
            continue;
        element.moveAfter(opening, true, false);
        const QString address = element.readTo(QStringLiteral("</image>"), false);
        qCDebug(lcCoverArt) << QStringLiteral("ParseLastFM - %1 Image URL ").arg(QLatin1String(size.name))
                            << QT_EXT::addressForLog(address);
        // A placeholder picture's address is not stored; the field stays empty, as it does for a
        // size that the reply lacks.
        if (address.contains(QLatin1String("noimage"), Qt::CaseInsensitive))
            qCDebug(lcCoverArt) << QStringLiteral("ParseLastFM - %1 Image URL not found").arg(QLatin1String(size.name));
        else
            album.*size.address = address;
    }
    return {album};
}

QList<CoverArt::Candidate> CoverArt::ParseGoogleImages(const QString& reply, const QString& artistTitle)
{
    qCDebug(lcCoverArt) << "Start ParseGoogleImages";
    QT_EXT::GoogleImages images;
    images.parseResults(reply);
    QList<QT_EXT::GoogleImageResult*> results;
    images.results(results);
    QList<Candidate> found;
    for (const QT_EXT::GoogleImageResult* result : qAsConst(results)) {
        qCDebug(lcCoverArt) << "ParseGoogleImages URL=" << QT_EXT::addressForLog(result->unescapedUrl);
        // More would be of no use: NextAlbumInfo() gives out no more than kCandidates records.
        if (found.size() == kCandidates)
            break;
        // In the order of Candidate's fields: artist and detail stay empty, the searched text
        // serves as title, and the one address found stands for all three sizes.
        found.append({QString(), artistTitle, QString(), result->unescapedUrl, result->unescapedUrl,
                      result->unescapedUrl});
    }
    qCDebug(lcCoverArt) << "End ParseGoogleImages";
    return found;
}

void CoverArt::DownloadArtistInfo(const CDownloadInfo& info)
{
    if (IsDownloadPending(KIND_ARTIST_PAGE, info) || info.GetArtist().isEmpty())
        return;
    QString address = m_WebSiteArtistInfo.addressTemplate;
    // Lowering the case after encoding also changes the hex digits, as from %C3 to %c3, which mean
    // the same in an address.
    address.replace(kArtistPlaceholder, QT_EXT::percentEncode(info.GetArtist()).toLower());
    DownloadArtistInfoPage(info, address);
}

// Serves the first request and each forward after it. The record is made here and not by
// TrackDownload(), as an artist page is kept whatever search is current.
void CoverArt::DownloadArtistInfoPage(const CDownloadInfo& info, const QString& address)
{
    qCDebug(lcCoverArt) << "Start Download Artist Info " << QT_EXT::addressForLog(address);
    SetStatus(STATUS_SEARCHING_ARTIST_INFO);
    SendCoverArtEvent(COVER_ART_ARTIST_INFO_START);
    const int id = coverArtHttp->get(address, false, CCoverArtHttp::kMaxPageBytes);
    // No reply will come for an id of 0, so the start event just sent is answered here.
    if (id == 0) {
        SendCoverArtEvent(COVER_ART_ARTIST_INFO_END);
        return;
    }
    auto page = QSharedPointer<CDownloadInfo>::create(info);
    page->SetKind(KIND_ARTIST_PAGE);
    m_pageDownloads.insert(id, page);
    qCDebug(lcCoverArt) << "Inserting httpID into DownloadInfo " << id;
}

// Ends in one of three ways: a further page is requested, the biography is stored, or the
// not-found text is stored in its place. The text stays empty while a forward is under way, and
// the found status is sent for a real biography only.
void CoverArt::ParseArtistInfo(int id)
{
    const CCoverArtHttp::httpInfo* record = coverArtHttp->findById(id);
    const QSharedPointer<CDownloadInfo> info = FindPageDownload(id);
    if (!record || !info)
        return;
    qCDebug(lcCoverArt) << "Start Parse Artist Info";
    m_artistInfo.clear();
    const bool forward = isForwardPage(record->text);
    // The count travels with the record: a forward page with count 4 is still followed, as 5,
    // while one with count 5 falls through to the not-found text.
    if (forward && info->GetForwards() < kMaxForwards) {
        qCDebug(lcCoverArt) << "Artist Info Redirecting...";
        const QString target = ForwardTarget(record->text, id);
        if (target.isEmpty())
            return;
        qCDebug(lcCoverArt) << "Artist info redirecting to " << QT_EXT::addressForLog(target);
        // A copy, since the record of the page being handled is removed afterwards. It carries the
        // artist along, which the not-found text may need at the end of the chain.
        CDownloadInfo next(*info);
        next.SetForwards(info->GetForwards() + 1);
        DownloadArtistInfoPage(next, target);
        return;
    }
    // The end of a chain of forwards counts as a page without the text.
    if (!forward)
        m_artistInfo = ArtistInfoFromPage(record->text);
    if (m_artistInfo.isEmpty()) {
        qCDebug(lcCoverArt) << "Artist Info Not Found";
        m_artistInfo = NotFoundHtml(info->GetArtist());
    } else {
        SetStatus(STATUS_ARTIST_INFO_FOUND);
    }
    SendCoverArtEvent(COVER_ART_ARTIST_INFO_END);
    qCDebug(lcCoverArt) << "End Parse Artist Info";
}

// The address after the page's first "url=", up to a double quote; one
// relative to the page is made whole.
QString CoverArt::ForwardTarget(const QString& page, int id) const
{
    QT_EXT::QtTextParse parse(page);
    parse.moveAfter(QStringLiteral("url="), true, false);
    const QString target = parse.readTo(QStringLiteral("\""));
    // An empty target goes back as it is, and the caller stops there. A whole address needs no
    // page to resolve against.
    if (target.isEmpty() || !QUrl(target).isRelative())
        return target;
    // Not null here: ParseArtistInfo() has already found the record of the same id. On a page at
    // /music/abc/+wiki, a target of "+bio" becomes /music/abc/+bio on the same host.
    const CCoverArtHttp::httpInfo* record = coverArtHttp->findById(id);
    return QUrl(record->url).resolved(QUrl(target)).toString(QUrl::FullyEncoded);
}

// Cuts out the block between the rule's markers. The empty string for a page without the start
// marker is what makes ParseArtistInfo() fall back to the not-found text.
QString CoverArt::ArtistInfoFromPage(const QString& page) const
{
    const WebSiteRule& rule = m_WebSiteArtistInfo;
    QT_EXT::QtTextParse parse(page);
    if (!parse.contains(rule.start, false))
        return QString();
    qCDebug(lcCoverArt) << "Artist Info Found";
    parse.moveAfter(rule.start, true, false);
    // The further markers are optional, each moving the start of the text on. The constructor sets
    // neither of them.
    if (!rule.secondMarker.isEmpty())
        parse.moveAfter(rule.secondMarker, true, false);
    if (!rule.thirdMarker.isEmpty())
        parse.moveAfter(rule.thirdMarker, true, false);
    // Reads up to the first end marker after the start, so a closing tag of an inner block would
    // end the text too.
    QString text = parse.readTo(rule.end, false);
    if (rule.linkBase.isEmpty())
        text.remove(QStringLiteral("href=\"/artist/"), Qt::CaseSensitive);
    // Done last, on the text as it will be stored, because it is markup from a web page.
    return QT_EXT::sanitizeHtml(text);
}

// The artist comes from the station's stream title: escaped as HTML text,
// encoded in the address.
QString CoverArt::NotFoundHtml(const QString& artist) const
{
    // Works on a copy, so that the rule's text keeps its placeholders for the next artist. The
    // escaped name goes in last, so a name that looks like the query placeholder is not replaced
    // in turn.
    QString html = m_WebSiteArtistInfo.notFoundHtml;
    html.replace(kArtistQueryPlaceholder, QT_EXT::percentEncode(artist));
    return html.replace(kArtistPlaceholder, artist.toHtmlEscaped());
}

} // namespace BASS
