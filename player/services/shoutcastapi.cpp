/*
 * Builds the search addresses of the Shoutcast directory and turns its XML replies into stations.
 * Each call of parseStations handles the one element the parser stands at: the start of "tunein"
 * stores the path for listening, the start of "station" fills m_station from the attributes, and
 * its end adds the listening address and reports the station. The path therefore has to be read
 * before the first station ends.
 */
#include "player/services/shoutcastapi.h"

#include "bassqt/baseradioxmlparser.h"
#include "player/storage/appsettings.h"

#include <QUrl>

namespace {

const QString kKeywordPrefix = QStringLiteral("scg:");
const QString kShoutcastStationElement = QStringLiteral("station");
const QString kTuneInElement = QStringLiteral("tunein");

// Only what would end or change a query value is escaped ("&", "=", "+",
// "#", "%", blanks and non-ASCII): "R&B" stays one genre.
QString queryValue(const QString& text)
{
    // The second argument lists the characters that stay as they are; "R&B Hits" becomes
    // "R%26B%20Hits".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!$'()*,;:@/?")));
}

QString streamTypeName(const QString& mimeType)
{
    if (mimeType == QLatin1String("audio/mpeg"))
        return QStringLiteral("MP3");
    if (mimeType == QLatin1String("audio/aacp"))
        return QStringLiteral("AAC");
    // Other types pass through unchanged, an empty one too, which startStation then leaves out.
    return mimeType;
}

} // namespace

ShoutcastAPI::ShoutcastAPI() = default;

ShoutcastAPI::~ShoutcastAPI() = default;

QString ShoutcastAPI::loginUrl(const User&)
{
    return QString();
}

QString ShoutcastAPI::searchUrl(const QString& query, bool)
{
    const AppSettings& settings = AppSettings::instance();
    // The prefix is cut off before the word is encoded: "scg:jazz" asks for "search=jazz". The arg
    // call applies to the literal alone, so a percent sign in the configured host is left
    // untouched.
    if (query.startsWith(kKeywordPrefix))
        return settings.shoutcastKeywordSearchUrl() + QStringLiteral("shoutcast.php?search=%1&limit=100")
                                                          .arg(queryValue(query.mid(kKeywordPrefix.size())));
    // One arg call fills both places in a single pass, so percent escapes in the key are not read
    // as place markers.
    return settings.shoutcastGenreSearchUrl()
        + QStringLiteral("legacy/genresearch?k=%1&genre=%2&limit=100")
              .arg(queryValue(settings.shoutcastDeveloperKey()), queryValue(query));
}

void ShoutcastAPI::parseStations(BASS::BaseRadioXmlRequest* request)
{
    BASS::BaseRadioXmlParser* parser = request->getParser();
    if (parser->isStartElement()) {
        if (parser->currentElement() == kTuneInElement)
            m_tuneInBase = parser->attribute(QStringLiteral("base"));
        else if (parser->currentElement() == kShoutcastStationElement)
            startStation(parser);
    } else if (parser->isEndElement() && parser->lastEndElement() == kShoutcastStationElement) {
        endStation();
    }
}

void ShoutcastAPI::startStation(BASS::BaseRadioXmlParser* parser)
{
    BASS::Station& station = m_station;
    station.SetName(parser->attribute(QStringLiteral("name")));
    station.SetStationID(parser->attribute(QStringLiteral("id")));
    StationStream& stream = station.EditStream();
    stream.SetBitrateText(parser->attribute(QStringLiteral("br")));
    const QString type = streamTypeName(parser->attribute(QStringLiteral("mt")));
    if (!type.isEmpty())
        stream.SetTypeFromString(type);
    const QString title = parser->attribute(QStringLiteral("ct"));
    // A current title is taken as the sign that the stream carries metadata.
    if (!title.isEmpty())
        station.SetMetadata(1);
    station.SetCountry(title);
    station.SetLocation(title);
    station.SetGenre(parser->attribute(QStringLiteral("genre")));
    station.SetLogo(QStringLiteral(":/Saffrel/Resources/shoutcast.gif"));
}

// The directory's base path begins with "/", the host URL ends with one.
void ShoutcastAPI::endStation()
{
    const QString host = AppSettings::instance().shoutcastTuneInUrl();
    QString base = m_tuneInBase;
    // Avoids a double slash: the host "H/" and the base "/a/b.pls" give "H/a/b.pls?id=7" for
    // station 7.
    if (base.startsWith(QLatin1Char('/')))
        base.remove(0, 1);
    const QString tuneIn = host + base + QStringLiteral("?id=") + m_station.GetStationID();
    StationStream& stream = m_station.EditStream();
    stream.SetListenURL(tuneIn);
    stream.SetURL(tuneIn);
    // Comes last, because it reports m_station, which must have its addresses by then.
    stationFound();
}
