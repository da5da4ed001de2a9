// The programme on air of two broadcasters' stations, taken from the web
// and shown as the current song with the programme's picture.

#include "player/playback/appstream.h"

#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "qtextlib/firstusevalue.h"
#include "qtextlib/json.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/urlhelpers.h"

#include <QUrl>
#include <QVariantMap>

namespace {

// Every 4000-odd playing seconds connectionTick calls downloadWebsite, which turns the station's
// website into a page address through the rules and requests it. slot_httpWebsiteFinished matches
// the answer to its address by request id, picks the programme out of the page and fills
// m_websiteSong. That song is shown at once when no picture request starts; otherwise
// slot_httpWebsiteReady shows it once the picture is there. The site names and addresses come from
// one shared set, read from the settings or given by setStationWebsites.
const QString kBrowserAgent =
    QStringLiteral("Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3");
const QString kDirectoryJsonPath = QStringLiteral("/2.0/json/TuneJson.aspx?StationId=");

// The public broadcaster's networks by the directory's station ids.
const QList<QPair<QString, int>> kNetworks = {
    {QStringLiteral("fivelive"), 24943}, {QStringLiteral("radio1"), 24939}, {QStringLiteral("radio2"), 24940},
    {QStringLiteral("radio3"), 24941},   {QStringLiteral("radio4"), 25419},
};

// The two addresses are joined with paths that begin with "/".
AppStream::StationWebsites withBaseAddresses(AppStream::StationWebsites known)
{
    const auto base = [](const QString& url) {
        QString address = QT_EXT::withHttpScheme(url);
        // A loop, as an address may end in several slashes; joined to a path that begins with "/",
        // one left over would double it.
        while (address.endsWith(QLatin1Char('/')))
            address.chop(1);
        return address;
    };
    known.talkRootUrl = base(known.talkRootUrl);
    known.directoryJsonUrl = base(known.directoryJsonUrl);
    return known;
}

QT_EXT::FirstUseValue<AppStream::StationWebsites>& knownWebsites()
{
    static QT_EXT::FirstUseValue<AppStream::StationWebsites> known([] {
        const AppSettings& settings = AppSettings::instance();
        // The values are matched by position, so their order must follow the fields of
        // StationWebsites.
        return withBaseAddresses({settings.publicBroadcasterName(), settings.publicBroadcasterSite(),
                                  settings.talkStationName(), settings.talkStationSite(), settings.talkStationRootUrl(),
                                  settings.radioDirectoryJsonUrl()});
    });
    return known;
}

const AppStream::StationWebsites& websites()
{
    return knownWebsites().get();
}

// A rule's text counts after the first character of the website only.
bool matches(const QString& website, const QString& text)
{
    return !text.isEmpty() && website.indexOf(text) > 0;
}

// A page read forwards, markers found in any letter case; a missing marker
// leaves the reading at the end, so what follows it reads empty.
class PageReader
{
public:
    // Only a reference to the page is kept, so the page must outlive the reader; a temporary would
    // dangle.
    explicit PageReader(const QString& page)
        : m_page(page)
    {
    }

    bool moveTo(const QString& marker)
    {
        const int found = m_page.indexOf(marker, m_pos, Qt::CaseInsensitive);
        // The position never moves back, so callers must ask for markers in the order they stand
        // in the page.
        m_pos = found < 0 ? m_page.size() : found;
        return found >= 0;
    }
    void moveAfter(const QString& marker)
    {
        if (moveTo(marker))
            m_pos += marker.size();
    }
    QString readTo(const QString& end)
    {
        const int found = m_page.indexOf(end, m_pos, Qt::CaseInsensitive);
        const int to = found < 0 ? m_page.size() : found;
        const QString text = m_page.mid(m_pos, to - m_pos);
        // Reading stops before the end marker, not behind it; the next moveAfter skips it. Without
        // an end marker the rest of the page is returned.
        m_pos = to;
        return text;
    }

private:
    const QString& m_page;
    int m_pos = 0;
};

// The talk station's on-air block; nothing without its picture block.
QVariantMap talkStationProgramme(const QString& page)
{
    PageReader reader(page);
    QVariantMap result;
    if (!reader.moveTo(QStringLiteral("<div class=\"showImg\">")))
        return result;
    reader.moveAfter(QStringLiteral("<img src=\""));
    result.insert(QStringLiteral("img"), websites().talkRootUrl + reader.readTo(QStringLiteral("\"")));
    reader.moveAfter(QStringLiteral("<span class=\"onairnow\">"));
    result.insert(QStringLiteral("onairnow"), reader.readTo(QStringLiteral("</span>")));
    reader.moveAfter(QStringLiteral("<span class=\"time\">"));
    const QString time = reader.readTo(QStringLiteral("</span>"));
    result.insert(QStringLiteral("time"), time);
    reader.moveAfter(QStringLiteral("title=\""));
    QString title = reader.readTo(QStringLiteral("\">"));
    title.remove(QStringLiteral("More detail about "));
    // A link title "More detail about Morning Show" with the time "10:00 - 13:00" becomes "Morning
    // Show 10:00 - 13:00".
    result.insert(QStringLiteral("title"), title + QLatin1Char(' ') + time);
    return result;
}

QVariantMap directoryProgramme(const QString& page)
{
    PageReader reader(page);
    reader.moveAfter(QStringLiteral("\"Schedule\""));
    reader.moveAfter(QStringLiteral("\"Title\""));
    // This quote opens the value: in "Title":"News" the reader stands before the colon, skips to
    // the N and reads up to the closing quote.
    reader.moveAfter(QStringLiteral("\""));
    const QString title = reader.readTo(QStringLiteral("\""));
    return {{QStringLiteral("onairnow"), title}, {QStringLiteral("title"), title}};
}

// Line breaks and runs of blanks go; the links' leftovers between two
// names become " - ".
QString cleanTitle(QString title)
{
    title.remove(QLatin1Char('\n'));
    title.remove(QLatin1Char('\r'));
    title = title.simplified();
    title.remove(QStringLiteral("<a href=\""));
    // The longer leftover must go first; the shorter one is part of it and would turn show/">Name
    // into "show/ - Name" instead of "show - Name".
    title.replace(QStringLiteral("/\">"), QStringLiteral(" - "));
    title.replace(QStringLiteral("\">"), QStringLiteral(" - "));
    return title;
}

} // namespace

void AppStream::setStationWebsites(const StationWebsites& known)
{
    knownWebsites().set(withBaseAddresses(known));
}

const AppStream::StationWebsites& AppStream::stationWebsites()
{
    return websites();
}

// Gives the address of the page to fetch, or an empty string when no rule fits. The talk station's
// website is itself that page; a network's website is swapped for the directory's JSON address
// with the id from kNetworks, so radio4 ends in StationId=25419. The station id passed in plays no
// part.
QString AppStream::ApplyWebsiteRules(const QString& website, const QString&)
{
    if (matches(website, websites().talkSite))
        return website;
    for (const auto& network : kNetworks) {
        if (matches(website, websites().broadcasterSite + network.first))
            return websites().directoryJsonUrl + kDirectoryJsonPath + QString::number(network.second);
    }
    return QString();
}

QString AppStream::ParseStationPage(const QString& address, const QString& page)
{
    // The requested address decides the parser, so it must be the one ApplyWebsiteRules returned,
    // not the station's website.
    const QVariantMap result = address.contains(websites().talkSite) ? talkStationProgramme(page)
                                                                      : directoryProgramme(page);
    return result.isEmpty() ? QString() : QT_EXT::serializeJson(result);
}

// A site that matches no rule sends nothing. The page comes from the port
// its address names.
void AppStream::downloadWebsite()
{
    const BASS::Station& station = GetStationConst();
    if (station.GetStationID().isEmpty())
        return;
    const QString website = station.GetWebsite();
    // A first filter by name; the rules below still have to match the site.
    if (!website.contains(websites().broadcasterName) && !website.contains(websites().talkName))
        return;
    const QString address = ApplyWebsiteRules(website, station.GetStationID());
    qCDebug(lcPlayback).noquote() << QStringLiteral("AppStream::downloadWebsite ") + QT_EXT::addressForLog(address);
    const QUrl url(address);
    if (address.isEmpty() || url.host().isEmpty())
        return;
    const bool secure = url.scheme() == QLatin1String("https");
    // A port named in the address wins; 443 or 80 only fills in when there is none.
    m_pageClient.setHost(url.host(), secure ? QT_EXT::QHttp::ConnectionModeHttps : QT_EXT::QHttp::ConnectionModeHttp,
                         quint16(url.port(secure ? 443 : 80)));
    const QString path = url.path(QUrl::FullyEncoded);
    // The "?" is sent even without a query: "/onair" is requested as "/onair?", and an empty path
    // as "/?".
    QT_EXT::QHttpRequestHeader header(QStringLiteral("GET"), (path.isEmpty() ? QStringLiteral("/") : path)
                                                                  + QLatin1Char('?') + url.query(QUrl::FullyEncoded));
    header.setValue(QStringLiteral("Host"), QT_EXT::hostHeader(url));
    header.setValue(QStringLiteral("User-Agent"), kBrowserAgent);
    const int id = m_pageClient.request(header);
    // The finished slot gets only an id, so the address is kept here for choosing the parser; id 0
    // is not recorded.
    if (id != 0)
        m_websiteRequests.insert(id, address);
}

// The page is read in any case, so that no answer is left for the next.
void AppStream::slot_httpWebsiteFinished(int id, bool error)
{
    const QString page = QString::fromUtf8(m_pageClient.readAll());
    if (!m_websiteRequests.contains(id))
        return;
    // Taking the entry out keeps the map to requests still awaiting an answer.
    const QString address = m_websiteRequests.take(id);
    if (error || page.isEmpty())
        return;
    const QVariantMap programme = QT_EXT::parseJson(ParseStationPage(address, page)).toMap();
    if (programme.isEmpty())
        return;
    // The whole programme text goes into the artist field.
    m_websiteSong.SetArtist(cleanTitle(programme.value(QStringLiteral("title")).toString()));
    const QString image = programme.value(QStringLiteral("img")).toString();
    // A non-zero id means the picture is on its way and slot_httpWebsiteReady will show the song;
    // showing it here too would announce it twice.
    if (!image.isEmpty() && m_imageClient.get(image, false) != 0)
        return;
    showWebsiteSong();
}

// A picture that could not be fetched leaves the song as it was.
void AppStream::slot_httpWebsiteReady(const QT_EXT::QHttpExt::httpInfo* info)
{
    if (!info || info->error || info->id == m_ignoredRequestId)
        return;
    m_coverArt = QT_EXT::PictureReader::pixmapFromData(info->data);
    // The picture is stored under the song before showWebsiteSong sends the metadata event, so a
    // cover look-up made from then on can find it.
    m_lookups.setCover(m_websiteSong, m_coverArt);
    showWebsiteSong();
}

void AppStream::showWebsiteSong()
{
    setWebsiteInfoFound(true);
    setSongAndNotify(m_websiteSong);
}

void AppStream::setWebsiteInfoFound(bool found)
{
    m_websiteInfoFound = found;
    // Moves the next refresh to shortly after the hour. At 14:25 this adds 1500 to a counter just
    // reset to 0, so 2501 more playing seconds pass the limit of 4000, at about 15:06:41; from
    // 14:50 it comes out the same. Seconds without playback push it later.
    m_websiteTicks += quint32(m_clock().time().minute() * 60);
}
