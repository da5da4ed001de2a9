// The directory client's Live365 lists: station searches, the member's
// presets and recommendations, a station's playlist, and the stations of a
// Live365 web page.
#include "player/services/brontalradioapi.h"

#include "player/services/directoryparsestate.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/presetstream.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/waitcursor.h"

#include <QInputDialog>

using BASS::BaseRadioXmlParser;
using BASS::BaseRadioXmlRequest;

namespace {

// Asks Live365 for stations and playlists and turns its XML replies, or one of its web pages, into
// stations and songs. The request methods keep the search text or the playlist's handle in fields,
// from which live365ListUrl builds the address. The XML parsers see one token per call, gather a
// record in the parse state of the request and report it at its closing element. A web page is
// read in one go instead, and its stations go straight into m_station.
const QString kLive365Logo = QStringLiteral(":/Saffrel/Resources/live365.gif");
const QString kLive365StationElement = QStringLiteral("LIVE365_STATION");
const QString kPlaylistEntryElement = QStringLiteral("PlaylistEntry");
// The places stand for the name of the search field, the encoded search text and the access word,
// in this order.
const QString kDirectoryQuery =
    QStringLiteral("cgi-bin/directory.cgi?searchgenre=All&genre=All&site=xml&%1=%2&first=1&access=%3&maxspeed=256&rows=100");
const QString kMemberListQuery = QStringLiteral("cgi-bin/directory.cgi?genre=%1&sessionid=%2&site=xml&rows=100");
const QString kMembersOnly = QStringLiteral("PM_ONLY");
// Where a station without a country in its location is taken to be.
const QString kLive365Country = QStringLiteral("USA");

// Paths are joined to this address without a slash between them, so the setting has to end with
// one.
QString siteUrl()
{
    return AppSettings::instance().GetLive365SiteUrl();
}

QString playUrl(const QString& stationId)
{
    return siteUrl() + QStringLiteral("cgi-bin/play.pls?stationid=") + stationId;
}

QString stationPageUrl(const QString& stationId)
{
    return siteUrl() + QStringLiteral("stations/") + stationId;
}

bool isVipMember()
{
    return AppSettings::instance().GetLive365VIPMember();
}

// Widens a directory search to all stations for a VIP member; others ask for the public ones.
QString accessText()
{
    return isVipMember() ? QStringLiteral("ALL") : QStringLiteral("PUBLIC");
}

// The whole text is compared, so "mp3PRO" is not taken for "mp3". Letter case does not matter, and
// an unlisted codec gives 0.
int codecType(const QString& codec)
{
    if (codec.compare(QLatin1String("mp3PRO"), Qt::CaseInsensitive) == 0)
        return 7;
    return codec.compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// The station's current stream plays the station's playlist.
void setPlayStream(BASS::Station& station, const QString& stationId)
{
    // The directory reader and the web page reader both come through here, so their station ids
    // are made from the same form of address.
    const QString url = playUrl(stationId);
    StationStream& stream = station.EditStream();
    stream.SetURL(url);
    stream.SetListenURL(url);
    stream.GenerateStreamID();
    station.SetStationID(makeStationId(url));
}

// Quotes inside the text go as well: "'Rock 'n Roll '" becomes "Rock n Roll". Trimming comes last,
// so blanks that stood just inside the quotes are removed too.
QString withoutQuotes(QString text)
{
    return text.remove(QLatin1Char('\'')).trimmed();
}

} // namespace

// ---- requests ------------------------------------------------------------------------

bool BrontalRadioAPI::searchLive365(const QString& text, int mode)
{
    // Kept in a field because live365ListUrl reads it from there. A mode other than 1, 2 or 3
    // starts nothing and returns false.
    live365Query = text;
    switch (mode) {
    case 1:
    case 3: return startList(Live365StationList) != 0;
    case 2: return startList(Live365GenreList) != 0;
    default: return false;
    }
}

bool BrontalRadioAPI::getLive365Playlist(const QString& handle)
{
    live365PlaylistHandle = handle;
    // Built on first use and then kept, with the member prefix as it was at that time. It ends
    // where the handle belongs, and live365ListUrl appends the encoded handle.
    if (live365PlaylistUrl.isEmpty())
        live365PlaylistUrl = siteUrl() + QStringLiteral("pls/front?handler=playlist&cmd=view&viewType=xml&handle=")
            + (isVipMember() ? QStringLiteral("afl:") : QString());
    return startList(Live365PlaylistList) != 0;
}

// Texts are filled in with one arg call of several arguments, which replaces all places in a
// single pass. With chained calls, the "%20" of an encoded blank could be taken for a place to
// fill.
QString BrontalRadioAPI::live365ListUrl(int kind)
{
    const QString query = QT_EXT::percentEncode(live365Query);
    switch (kind) {
    case Live365SearchList: return siteUrl() + kDirectoryQuery.arg(QStringLiteral("s_pls"), query, accessText());
    case Live365StationList: return siteUrl() + kDirectoryQuery.arg(QStringLiteral("s_stn"), query, accessText());
    case Live365PlaylistList: return live365PlaylistUrl + QT_EXT::percentEncode(live365PlaylistHandle);
    default: break;
    }
    // In a genre request the words "pre" and "rec", in any letter case, stand for the member's own
    // lists: "PRE" asks for "Presets". Other texts are searched as a genre and need no session.
    const bool presets = live365Query.compare(QLatin1String("pre"), Qt::CaseInsensitive) == 0;
    const bool recommended = live365Query.compare(QLatin1String("rec"), Qt::CaseInsensitive) == 0;
    if (!presets && !recommended)
        return siteUrl() + kDirectoryQuery.arg(QStringLiteral("s_genre"), query, accessText());
    // This may open a dialog. If there is still no session afterwards, the address stays empty.
    const QString session = live365SessionId();
    if (session.isEmpty())
        return QString();
    return siteUrl()
        + kMemberListQuery.arg(presets ? QStringLiteral("Presets") : QStringLiteral("Recommendations"),
                               QT_EXT::percentEncode(session));
}

// Ctrl asks the member again.
QString BrontalRadioAPI::live365SessionId()
{
    AppSettings& settings = AppSettings::instance();
    // Read once, so that both tests below agree even if the key is released in between.
    const bool askAgain = ctrlHeld();
    if (live365Session.isEmpty() || askAgain)
        live365Session = settings.GetLive365SessionID();
    // The stored session is tried before the dialog, which opens only if there is none or Ctrl is
    // held. A cancelled or empty answer changes nothing, neither here nor in the settings.
    if (live365Session.isEmpty() || askAgain) {
        const QString answer = QInputDialog::getText(nullptr, tr("Live365"), tr("Session ID:"), QLineEdit::Normal,
                                                     live365Session);
        if (!answer.isEmpty()) {
            live365Session = answer;
            settings.SetLive365SessionID(answer);
        }
    }
    return live365Session;
}

// ---- the directory's station lists -----------------------------------------------------

void BrontalRadioAPI::parseLive365Stations(BaseRadioXmlRequest* request)
{
    DirectoryParseState& state = parseState(request);
    BASS::Station& station = state.station;
    BaseRadioXmlParser* parser = request->getParser();
    // completeStation takes the station out of the parse state and decides whether it is reported.
    if (parser->isEndElement() && parser->lastEndElement() == kLive365StationElement) {
        completeStation(state);
        return;
    }
    if (!parser->isText() || parser->parentElement() != kLive365StationElement)
        return;
    const QString element = parser->currentElement();
    const QString text = parser->text();
    if (element == QLatin1String("STATION_TITLE")) {
        station.SetName(text);
    } else if (element == QLatin1String("STATION_GENRE")) {
        station.SetGenre(text);
    } else if (element == QLatin1String("STATION_LOCATION")) {
        setLive365Location(station, text);
    } else if (element == QLatin1String("STATION_BROADCASTER")) {
        // The broadcaster's name serves as the station's id at the site: both the station page and
        // the play address are built from it.
        station.SetBroadcaster(text);
        station.SetWebsite(stationPageUrl(text));
        setPlayStream(station, text);
    } else if (element == QLatin1String("STATION_DESCRIPTION")) {
        station.SetComment(text);
    } else if (element == QLatin1String("STATION_CODEC")) {
        station.EditStream().SetType(codecType(text));
    } else if (element == QLatin1String("STATION_CONNECTION")) {
        station.EditStream().SetBitrate(text.toInt());
    } else if (element == QLatin1String("STATION_STATUS")) {
        station.SetMembersOnly(text == kMembersOnly);
    }
    // Set along with the fields, since there is no step for the start of a record; repeating it
    // does no harm to the values.
    station.SetLogo(kLive365Logo);
    station.SetMetadata(1);
}

// "city, state code" of the default country, "city, region, country", or
// a place the directory names alone.
void BrontalRadioAPI::setLive365Location(BASS::Station& station, const QString& location) const
{
    // Empty parts are skipped, so this list is empty only for an empty text or one of nothing but
    // commas.
    const QStringList parts = location.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        station.SetCountry(location);
        station.SetLocation(location);
        return;
    }
    QString country;
    QString state;
    if (parts.size() == 3) {
        country = parts.at(2).trimmed();
        state = parts.at(1).trimmed();
    } else if (parts.size() == 2) {
        // "Austin, TX" gives the country "USA" if the countries file has a state for "TX". If it
        // has none, as may be for "Paris, France", the second part is taken as the country and the
        // state stays empty.
        const QString code = parts.at(1).trimmed();
        state = AppSettings::instance().countriesFile().stateName(kLive365Country, code);
        country = state.isEmpty() ? code : kLive365Country;
    }
    // Brings the country to the short form: "London, England, United Kingdom" gives the state
    // "England" and the country "UK".
    if (country == QLatin1String("United Kingdom"))
        country = QStringLiteral("UK");
    station.SetCountryState(state);
    station.SetCountry(country);
}

void BrontalRadioAPI::parseLive365Playlist(BaseRadioXmlRequest* request)
{
    BASS::Song& song = parseState(request).song;
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isEndElement() && parser->lastEndElement() == kPlaylistEntryElement) {
        // Entries without artist or title are not reported. This is also how the entries go whose
        // "NONE" title or "ID/PSA" artist was not stored.
        if (!song.GetArtist().isEmpty() && !song.GetTitle().isEmpty())
            emit signal_trackFound(song);
        return;
    }
    if (!parser->isText() || parser->parentElement() != kPlaylistEntryElement)
        return;
    const QString element = parser->currentElement();
    const QString text = parser->text();
    if (element == QLatin1String("Title")) {
        // The title starts a new entry: clearing here removes what the previous one left. Fields
        // that came before the title in the same entry would be lost.
        song.Clear();
        if (text != QLatin1String("NONE"))
            song.SetTitle(text);
    } else if (element == QLatin1String("Artist")) {
        if (!text.contains(QLatin1String("ID/PSA")))
            song.SetArtist(text);
    } else if (element == QLatin1String("Album")) {
        song.SetAlbum(text);
    } else if (element == QLatin1String("visualURL")) {
        song.SetCoverArt(text);
    }
}

// ---- a Live365 web page ---------------------------------------------------------------------

// The page lists its stations in a script array, one line each:
// 'id', 'name', "..", ..., access, ...
void BrontalRadioAPI::parseLive365Page(const QString& html)
{
    QT_EXT::WaitCursor busy;
    const QString arrayMark = QStringLiteral("var gStationIDs = new Array");
    const int arrayStart = html.indexOf(arrayMark);
    if (arrayStart < 0)
        return;
    const int from = arrayStart + arrayMark.size();
    // The scan is held to this script, so that quotes and commas further down the page are not
    // read as stations. Without an end tag the rest of the page is taken.
    const int end = html.indexOf(QStringLiteral("</script>"), from);
    QT_EXT::QtTextParse scan(html.mid(from, end < 0 ? -1 : end - from));
    scan.moveTo(QStringLiteral("'"));
    // The scanner is passed by reference, and a call moves it on by one line of the array. The
    // loop ends when no comma is left ahead.
    while (!scan.atEnd() && scan.containsAhead(QStringLiteral(",")))
        reportLive365PageStation(html, scan);
}

// For a line 'abc', 'Rock', "..", 5, "PM_ONLY", 1 the id is "abc" and the name "Rock". Past the
// ".." mark two commas are skipped, and with them the 5, so the access text is read next.
void BrontalRadioAPI::reportLive365PageStation(const QString& html, QT_EXT::QtTextParse& scan)
{
    BASS::Station station;
    const QString id = withoutQuotes(scan.readToCharAndSkip(QLatin1Char(',')));
    station.SetWebsite(stationPageUrl(id));
    // The same type that codecType gives for "mp3".
    station.EditStream().SetType(1);
    setPlayStream(station, id);
    station.SetName(withoutQuotes(scan.readToCharAndSkip(QLatin1Char(','))));
    scan.moveAfter(QStringLiteral("\"..\""));
    scan.skipPastChar(QLatin1Char(','));
    scan.skipPastChar(QLatin1Char(','));
    scan.skipSpaces();
    const QString access = scan.readToChar(QLatin1Char(','));
    // The access text was read with its double quotes, so they are part of the comparison.
    station.SetMembersOnly(access == QLatin1Char('"') + kMembersOnly + QLatin1Char('"'));
    // Moves to the next line before the station is judged: the early return below must not leave
    // the scanner in the middle of this one.
    scan.moveTo(QStringLiteral("\n"));
    if (!scan.atEnd())
        scan.next();
    station.SetLogo(kLive365Logo);
    station.SetMetadata(1);
    // Stations for members only are left out unless the user is a VIP member.
    if (station.GetName().isEmpty() || (station.IsMembersOnly() && !isVipMember()))
        return;
    // A second scanner over the whole page looks for the genre, so the place in the array is kept.
    QT_EXT::QtTextParse page(html);
    const QString link = id + QStringLiteral("\"' title='Visit station page'>");
    if (page.contains(link)) {
        page.moveAfter(link);
        page.moveAfter(link);
        page.moveAfter(QStringLiteral("<a href=\""));
        station.SetGenre(page.readToChar(QLatin1Char('"')));
    }
    // stationFound reads m_station, so the finished station is copied there first.
    m_station = station;
    stationFound();
}
