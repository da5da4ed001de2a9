// The addresses and keys of the web services: the built-in ones, or those
// of [Services] in the shared settings file. The program's own clients read
// them; the libraries below get theirs at start, before any request.

#include "player/storage/appsettings.h"

#include "bassqt/baseradioapi.h"
#include "bassqt/constants.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/constants.h"
#include "qtextlib/googleimages.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/settings.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"

#include <QCoreApplication>
#include <QMap>
#include <QUrl>

namespace {

const QString kServicesGroup = QStringLiteral("Services");
// The maker's web site.
const QString kWebSiteKey = QStringLiteral("Services/WebSite");
// Base URLs of the station directory and of the site that takes station
// reports; the defaults are in serviceaddresses.h.
const QString kDirectoryKey = QStringLiteral("Services/Directory");
const QString kStationReportsKey = QStringLiteral("Services/StationReports");
// The like and share-page service and the social networks' share pages.
const QString kLikeServiceKey = QStringLiteral("Services/LikeService");
const QString kFacebookShareKey = QStringLiteral("Services/FacebookShare");
const QString kTwitterShareKey = QStringLiteral("Services/TwitterShare");
// Base URL of the backup service.
const QString kBackupKey = QStringLiteral("Services/Backup");
// Milliseconds; a request gives up when connecting or a silence takes longer.
const QString kHttpConnectTimeoutKey = QStringLiteral("Services/HttpConnectTimeout");
const QString kHttpSilenceTimeoutKey = QStringLiteral("Services/HttpSilenceTimeout");
// Milliseconds; a request gives up when its whole reply takes longer.
const QString kHttpRequestDeadlineKey = QStringLiteral("Services/HttpRequestDeadline");
// Milliseconds; a request of the shared network manager fails when no byte moves that long
// (built in: NetworkAccessManager::kDefaultTransferTimeoutMs).
const QString kHttpTransferTimeoutKey = QStringLiteral("Services/HttpTransferTimeout");
// Host (and port) of the image search.
const QString kImageSearchKey = QStringLiteral("Services/ImageSearch");
// Scheme and host of the look-up services, and the location service's key.
const QString kPublicIpKey = QStringLiteral("Services/PublicIp");
const QString kIpLocationKey = QStringLiteral("Services/IpLocation");
const QString kIpLocationKeyKey = QStringLiteral("Services/IpLocationKey");
const QString kDomainIpKey = QStringLiteral("Services/DomainIp");
// Scheme and host of the Last.fm web service and site; the program's key pair.
const QString kLastFMServiceKey = QStringLiteral("Services/LastFM");
const QString kLastFMSiteKey = QStringLiteral("Services/LastFMSite");
const QString kLastFMApiKeyKey = QStringLiteral("Services/LastFMApiKey");
const QString kLastFMSecretKey = QStringLiteral("Services/LastFMSecret");
// Scheme and host of the web search; the Last.fm key of the cover-art look-up.
const QString kWebSearchKey = QStringLiteral("Services/WebSearch");
const QString kCoverArtLastFMKeyKey = QStringLiteral("Services/CoverArtLastFMKey");
// Scheme and host of the flag's place search and of the encyclopedia.
const QString kPlaceSearchKey = QStringLiteral("Services/PlaceSearch");
const QString kEncyclopediaKey = QStringLiteral("Services/Encyclopedia");
// Scheme and host of the video site, its search feed and the TuneIn site.
const QString kYouTubeKey = QStringLiteral("Services/YouTube");
const QString kVideoFeedKey = QStringLiteral("Services/VideoFeed");
// Scheme and host of the Google page's web, video, blog and image search.
const QString kAllInOneSearchKey = QStringLiteral("Services/AllInOneSearch");
// Address templates of the video site's pages; the built-in ones are its
// paths after the video site above.
const QString kVideoOEmbedKey = QStringLiteral("Services/VideoOEmbed");
const QString kVideoOEmbedPath = QStringLiteral("/oembed?url={URL}&format=xml");
const QString kVideoWatchKey = QStringLiteral("Services/VideoWatch");
const QString kVideoWatchPath = QStringLiteral("/watch?v={VIDEO_ID}");
const QString kVideoDownloadKey = QStringLiteral("Services/VideoDownload");
const QString kVideoDownloadPath = QStringLiteral("/get_video?asv=&fmt=18&video_id={ID}&t={SIG}");
const QString kTuneInKey = QStringLiteral("Services/TuneIn");
const QString kPodcastDirectoryKey = QStringLiteral("Services/PodcastDirectory");
const QString kMikesRadioWorldKey = QStringLiteral("Services/MikesRadioWorld");
const QString kVTunerKey = QStringLiteral("Services/VTuner");
const QString kRadioTimeKey = QStringLiteral("Services/RadioTime");
const QString kWorldTimeKey = QStringLiteral("Services/WorldTime");
const QString kWebPlayerPageKey = QStringLiteral("Services/WebPlayerPage");
const QString kSpotifyLookupKey = QStringLiteral("Services/SpotifyLookup");
const QString kMusicShopSearchKey = QStringLiteral("Services/MusicShopSearch");
const QString kPlaylistSiteKey = QStringLiteral("Services/PlaylistSite");
// Scheme and host of the Shoutcast searches and tune-in host; the
// program's developer key of the Shoutcast directory.
const QString kShoutcastKeywordSearchKey = QStringLiteral("Services/ShoutcastKeywordSearch");
const QString kShoutcastGenreSearchKey = QStringLiteral("Services/ShoutcastGenreSearch");
const QString kShoutcastTuneInKey = QStringLiteral("Services/ShoutcastTuneIn");
const QString kShoutcastKeyKey = QStringLiteral("Services/ShoutcastKey");
// The now-playing services: Last.fm radio, the track-file search and the
// station websites whose programme on air becomes the song.
const QString kLastFMRadioKey = QStringLiteral("Services/LastFMRadio");
const QString kLastFMHandshakeKey = QStringLiteral("Services/LastFMHandshake");
const QString kLastFMXmlRpcKey = QStringLiteral("Services/LastFMXmlRpc");
const QString kTrackSearchKey = QStringLiteral("Services/TrackSearch");
const QString kTrackSearchCredentialsKey = QStringLiteral("Services/TrackSearchCredentials");
// Music discovery: the Last.fm key of its requests, the Echo Nest service and its key.
const QString kDiscoveryApiKeyKey = QStringLiteral("Services/DiscoveryApiKey");
const QString kEchoNestUrlKey = QStringLiteral("Services/EchoNest");
const QString kEchoNestKeyKey = QStringLiteral("Services/EchoNestKey");
// The country weather page's geocoding, weather and map services and keys.
const QString kGeocodingKey = QStringLiteral("Services/Geocoding");
const QString kWeatherKey = QStringLiteral("Services/Weather");
const QString kWebMapKey = QStringLiteral("Services/WebMap");
const QString kWeatherAppIdKey = QStringLiteral("Services/WeatherAppId");
const QString kWeatherAccessCodeKey = QStringLiteral("Services/WeatherAccessCode");
const QString kRadioDirectoryJsonKey = QStringLiteral("Services/RadioDirectoryJson");
const QString kTalkStationRootKey = QStringLiteral("Services/TalkStationRoot");
const QString kPublicBroadcasterNameKey = QStringLiteral("Services/PublicBroadcasterName");
const QString kPublicBroadcasterSiteKey = QStringLiteral("Services/PublicBroadcasterSite");
const QString kTalkStationNameKey = QStringLiteral("Services/TalkStationName");
const QString kTalkStationSiteKey = QStringLiteral("Services/TalkStationSite");
// The report-a-problem mail's address and the help window's translation service.
const QString kSupportMailKey = QStringLiteral("Services/SupportMail");
const QString kTranslationKey = QStringLiteral("Services/Translation");
// The lyrics search service, the web search of a song's lyrics and the lyrics wiki.
const QString kLyricsSearchKey = QStringLiteral("Services/LyricsSearch");
const QString kLyricsWebSearchKey = QStringLiteral("Services/LyricsWebSearch");
const QString kLyricsWikiKey = QStringLiteral("Services/LyricsWiki");

struct Directory
{
    QString url = QStringLiteral("http://") + kDirectoryHost;
    // By station id, for the url above; a map, so that a list of 100,000
    // new stations never rehashes it in one step on the GUI thread.
    QMap<QString, QString> logoUrls;
};

Directory& directory()
{
    static Directory theDirectory;
    return theDirectory;
}

// The callers append paths that begin with "/".
QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// A web address, or a host that the clients make one with "http://"; else
// empty. Another scheme (javascript:, file:, data:) would reach the
// browser, or a client that opens it. A bare host has to make an address;
// a web address that does not read is its client's to report.
QString webAddress(const QString& key, const QString& value)
{
    const QString address = QT_EXT::withHttpScheme(value);
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    const bool bare = address != value.trimmed();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && (!bare || url.isValid()))
        return address;
    qCWarning(QT_EXT::lcSettings) << "Ignored" << key << "- not an http or https address";
    return QString();
}

// 0 for a value that is no number above 0: the built-in one stands.
int positiveNumber(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number > 0 ? number : 0;
}

} // namespace

bool AppSettings::isServiceKey(const QString& key)
{
    return key.startsWith(kServicesGroup + QLatin1Char('/'));
}

QString AppSettings::serviceValue(const QString& key, const QString& builtIn) const
{
    const QString value = readShared(key).toString();
    return value.isEmpty() ? builtIn : value;
}

QString AppSettings::serviceAddress(const QString& key, const QString& builtIn) const
{
    const QString value = readShared(key).toString();
    const QString address = value.isEmpty() ? QString() : webAddress(key, value);
    return address.isEmpty() ? builtIn : address;
}

QString AppSettings::serviceFolderUrl(const QString& key, const QString& builtIn) const
{
    QString url = serviceAddress(key, builtIn);
    QT_EXT::addTrailingSlash(url);
    return url;
}

QString AppSettings::lastFMApiKey() const
{
    return serviceValue(kLastFMApiKeyKey, QString::fromLatin1(BASS::kLastFmApiKey));
}

QString AppSettings::lastFMSecret() const
{
    return serviceValue(kLastFMSecretKey, QString::fromLatin1(BASS::kLastFmSecret));
}

QString AppSettings::placeSearchUrl() const
{
    return serviceAddress(kPlaceSearchKey, kPlaceSearchUrl);
}

QString AppSettings::encyclopediaUrl(const QString& language) const
{
    return serviceAddress(kEncyclopediaKey, kEncyclopediaUrl).replace(QStringLiteral("%1"), language);
}

QString AppSettings::supportMailAddress() const
{
    return serviceValue(kSupportMailKey, kSupportMailAddress);
}

QString AppSettings::translationServiceUrl() const
{
    return serviceAddress(kTranslationKey, kTranslationServiceUrl);
}

QString AppSettings::youTubeSiteUrl() const
{
    return withoutTrailingSlash(serviceAddress(kYouTubeKey, kYouTubeSite));
}

QString AppSettings::youTubeResultsUrl(const QString& text) const
{
    return youTubeSiteUrl() + QStringLiteral("/results?search_query=") + QT_EXT::percentEncode(text);
}

QString AppSettings::allInOneSearchUrl() const
{
    return withoutTrailingSlash(serviceAddress(kAllInOneSearchKey, kAllInOneSearchUrl));
}

QString AppSettings::videoOEmbedTemplate() const
{
    return serviceAddress(kVideoOEmbedKey, youTubeSiteUrl() + kVideoOEmbedPath);
}

QString AppSettings::videoWatchTemplate() const
{
    return serviceAddress(kVideoWatchKey, youTubeSiteUrl() + kVideoWatchPath);
}

QString AppSettings::videoDownloadTemplate() const
{
    return serviceAddress(kVideoDownloadKey, youTubeSiteUrl() + kVideoDownloadPath);
}

QString AppSettings::videoFeedUrl() const
{
    return withoutTrailingSlash(serviceAddress(kVideoFeedKey, kVideoFeedUrl));
}

QString AppSettings::tuneInSiteUrl() const
{
    return withoutTrailingSlash(serviceAddress(kTuneInKey, kTuneInSiteUrl));
}

QString AppSettings::podcastDirectoryUrl() const
{
    return serviceAddress(kPodcastDirectoryKey, kPodcastDirectoryUrl);
}

QString AppSettings::mikesRadioWorldUrl() const
{
    return withoutTrailingSlash(serviceAddress(kMikesRadioWorldKey, kMikesRadioWorldUrl));
}

QString AppSettings::vTunerUrl() const
{
    return withoutTrailingSlash(serviceAddress(kVTunerKey, kVTunerUrl));
}

QString AppSettings::worldTimePageUrl(const QString& countryCode) const
{
    return serviceFolderUrl(kWorldTimeKey, kWorldTimeUrl) + kWorldTimePagePath.arg(countryCode);
}

QString AppSettings::radioTimeUrl() const
{
    return withoutTrailingSlash(serviceAddress(kRadioTimeKey, kRadioTimeUrl));
}

QString AppSettings::webPlayerPageUrl() const
{
    return serviceAddress(kWebPlayerPageKey, kWebPlayerPageUrl);
}

QString AppSettings::spotifyLookupUrl() const
{
    return serviceAddress(kSpotifyLookupKey, kSpotifyLookupUrl);
}

QString AppSettings::musicShopSearchUrl() const
{
    return serviceAddress(kMusicShopSearchKey, kMusicShopSearchUrl);
}

QString AppSettings::playlistSiteHost() const
{
    return serviceValue(kPlaylistSiteKey, kPlaylistSiteHost).trimmed().toLower();
}

QString AppSettings::shoutcastKeywordSearchUrl() const
{
    return serviceFolderUrl(kShoutcastKeywordSearchKey, kShoutcastKeywordSearchUrl);
}

QString AppSettings::shoutcastGenreSearchUrl() const
{
    return serviceFolderUrl(kShoutcastGenreSearchKey, kShoutcastGenreSearchUrl);
}

QString AppSettings::shoutcastTuneInUrl() const
{
    return serviceFolderUrl(kShoutcastTuneInKey, kShoutcastBaseUrl);
}

bool AppSettings::isShoutcastTuneInUrl(const QString& url) const
{
    return url.contains(shoutcastTuneInUrl());
}

QString AppSettings::shoutcastDeveloperKey() const
{
    return serviceValue(kShoutcastKeyKey, kShoutcastDeveloperKey);
}

QString AppSettings::stationReportsUrl() const
{
    return serviceAddress(kStationReportsKey, QStringLiteral("http://") + kStationReportHost);
}

QString AppSettings::likeServiceUrl() const
{
    return withoutTrailingSlash(serviceAddress(kLikeServiceKey, kLikeServiceUrl));
}

QString AppSettings::facebookShareUrl() const
{
    return withoutTrailingSlash(serviceAddress(kFacebookShareKey, kFacebookShareUrl));
}

QString AppSettings::twitterShareUrl() const
{
    return withoutTrailingSlash(serviceAddress(kTwitterShareKey, kTwitterShareUrl));
}

QString AppSettings::backupUrl() const
{
    return serviceAddress(kBackupKey, QStringLiteral("http://") + kBackupHost);
}

QString AppSettings::lastFMRadioUrl() const
{
    return serviceAddress(kLastFMRadioKey, QStringLiteral("http://") + kLastFMRadioHost);
}

QString AppSettings::lastFMHandshakeUrl() const
{
    return serviceAddress(kLastFMHandshakeKey, QStringLiteral("http://") + kLastFMHandshakeHost);
}

QString AppSettings::lastFMXmlRpcUrl() const
{
    return serviceAddress(kLastFMXmlRpcKey, QStringLiteral("http://") + kLastFMXmlRpcHost);
}

QString AppSettings::trackSearchUrl() const
{
    return serviceAddress(kTrackSearchKey, QStringLiteral("http://") + kTrackSearchHost);
}

QStringList AppSettings::trackSearchCredentials() const
{
    QStringList credentials = readShared(kTrackSearchCredentialsKey).toStringList();
    credentials.removeAll(QString());
    return credentials.isEmpty() ? kTrackSearchCredentials : credentials;
}

QString AppSettings::discoveryApiKey() const
{
    return serviceValue(kDiscoveryApiKeyKey, kDiscoveryApiKey);
}

QString AppSettings::echoNestUrl() const
{
    return withoutTrailingSlash(serviceAddress(kEchoNestUrlKey, QStringLiteral("http://") + kEchoNestHost));
}

QString AppSettings::echoNestKey() const
{
    return serviceValue(kEchoNestKeyKey, kEchoNestKey);
}

QString AppSettings::geocodingUrl() const
{
    return withoutTrailingSlash(serviceAddress(kGeocodingKey, kGeocodingUrl));
}

QString AppSettings::weatherUrl() const
{
    return withoutTrailingSlash(serviceAddress(kWeatherKey, kWeatherUrl));
}

QString AppSettings::webMapUrl() const
{
    return withoutTrailingSlash(serviceAddress(kWebMapKey, kWebMapUrl));
}

QString AppSettings::weatherAppId() const
{
    return serviceValue(kWeatherAppIdKey, kWeatherAppId);
}

QString AppSettings::weatherAccessCode() const
{
    return serviceValue(kWeatherAccessCodeKey, kWeatherAccessCode);
}

QString AppSettings::radioDirectoryJsonUrl() const
{
    return serviceAddress(kRadioDirectoryJsonKey, kRadioDirectoryJsonUrl);
}

QString AppSettings::talkStationRootUrl() const
{
    return serviceAddress(kTalkStationRootKey, kTalkStationRootUrl);
}

QString AppSettings::publicBroadcasterName() const
{
    return serviceValue(kPublicBroadcasterNameKey, kPublicBroadcasterName);
}

QString AppSettings::publicBroadcasterSite() const
{
    return serviceValue(kPublicBroadcasterSiteKey, kPublicBroadcasterSite);
}

QString AppSettings::talkStationName() const
{
    return serviceValue(kTalkStationNameKey, kTalkStationName);
}

QString AppSettings::talkStationSite() const
{
    return serviceValue(kTalkStationSiteKey, kTalkStationSite);
}

QString AppSettings::lyricsSearchUrl() const
{
    return serviceFolderUrl(kLyricsSearchKey, kLyricsSearchUrl);
}

QString AppSettings::lyricsWebSearchUrl() const
{
    return withoutTrailingSlash(serviceAddress(kLyricsWebSearchKey, kLyricsWebSearchUrl));
}

QString AppSettings::lyricsWikiUrl() const
{
    return withoutTrailingSlash(serviceAddress(kLyricsWikiKey, kLyricsWikiUrl));
}

// ---- the station directory's addresses -------------------------------------------

QString AppSettings::directoryBaseUrl()
{
    QString url = directory().url;
    QT_EXT::addTrailingSlash(url);
    return url;
}

// The radio library sends the directory's own requests in its form.
void AppSettings::setDirectoryUrl(const QString& url)
{
    directory().url = QT_EXT::withHttpScheme(url);
    directory().logoUrls.clear();
    BASS::BaseRadioAPI::setServiceDomain(QUrl(directory().url).host());
}

QString AppSettings::imagesBaseUrl()
{
    return directoryBaseUrl() + QStringLiteral("images/");
}

QString AppSettings::stationLogoUrl(const QString& stationId)
{
    QMap<QString, QString>& logoUrls = directory().logoUrls;
    // The place found serves the insert too: a new id costs one search.
    auto known = logoUrls.lowerBound(stationId);
    if (known == logoUrls.end() || known.key() != stationId)
        known = logoUrls.insert(known, stationId,
                                imagesBaseUrl() + QStringLiteral("logos/") + QT_EXT::percentEncode(stationId)
                                    + QStringLiteral(".jpg"));
    return known.value();
}

void AppSettings::applyServiceOverrides()
{
    m_webSite = serviceAddress(kWebSiteKey, m_webSite);
    QCoreApplication::setOrganizationDomain(QUrl(m_webSite).host());
    const QString directory = readShared(kDirectoryKey).toString();
    if (!directory.isEmpty() && !webAddress(kDirectoryKey, directory).isEmpty())
        setDirectoryUrl(directory);
    if (const int connectTimeout = positiveNumber(readShared(kHttpConnectTimeoutKey)))
        QT_EXT::QHttp::setConnectTimeout(connectTimeout);
    if (const int silenceTimeout = positiveNumber(readShared(kHttpSilenceTimeoutKey)))
        QT_EXT::QHttp::setSilenceTimeout(silenceTimeout);
    if (const int deadline = positiveNumber(readShared(kHttpRequestDeadlineKey)))
        QT_EXT::QHttp::setRequestDeadline(deadline);
    if (const int transferTimeout = positiveNumber(readShared(kHttpTransferTimeoutKey)))
        QT_EXT::Settings::networkAccessManager()->setTransferTimeout(transferTimeout);

    QT_EXT::GoogleImages::setServiceUrl(withoutTrailingSlash(serviceAddress(kImageSearchKey, kAllInOneSearchUrl)));
    BASS::BaseRadioAPI::LookupServices lookups;
    lookups.publicIpUrl = serviceAddress(kPublicIpKey, QString::fromLatin1(BASS::kPublicIpServiceUrl));
    lookups.ipLocationUrl = serviceAddress(kIpLocationKey, QString::fromLatin1(BASS::kIpLocationServiceUrl));
    lookups.ipLocationKey = serviceValue(kIpLocationKeyKey, QString::fromLatin1(BASS::kIpLocationServiceKey));
    lookups.domainIpUrl = serviceAddress(kDomainIpKey, QString::fromLatin1(BASS::kDomainIpServiceUrl));
    BASS::BaseRadioAPI::setLookupServices(lookups);
    BASS::BaseRadioAPI::setUseNetworkManager(!GetUseOldNetworkManager());
    BASS::LastFM::setServiceUrls(serviceAddress(kLastFMServiceKey, QString::fromLatin1(BASS::kLastFmServiceUrl)),
                                 serviceAddress(kLastFMSiteKey, QString::fromLatin1(BASS::kLastFmSiteUrl)));
    BASS::CoverArt::Services coverArt;
    coverArt.webSearchUrl = serviceAddress(kWebSearchKey, QString::fromLatin1(BASS::kWebSearchUrl));
    coverArt.lastFmApiKey = serviceValue(kCoverArtLastFMKeyKey, QString::fromLatin1(BASS::kCoverArtLastFmApiKey));
    BASS::CoverArt::setServices(coverArt);
}
