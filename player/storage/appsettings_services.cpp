// The addresses and keys of the web services: the built-in ones, or those
// of [Services] in the shared settings file, applied before any request.

#include "player/storage/appsettings.h"

#include "bassqt/baseradioapi.h"
#include "bassqt/constants.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "player/music/lastfmparser.h"
#include "player/music/lastfmtracks.h"
#include "player/playback/appstream.h"
#include "player/services/brontalradioapi.h"
#include "player/services/uploadfile.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/constants.h"
#include "qtextlib/googleimages.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/settings.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// The maker's web site.
const QString kWebSiteKey = QStringLiteral("Services/WebSite");
// Base URLs of the station directory and of the site that takes station
// reports; the defaults are in serviceaddresses.h.
const QString kDirectoryKey = QStringLiteral("Services/Directory");
const QString kStationReportsKey = QStringLiteral("Services/StationReports");
// Base URL of the backup service.
const QString kBackupKey = QStringLiteral("Services/Backup");
// Milliseconds; a request gives up when connecting or a silence takes longer.
const QString kHttpConnectTimeoutKey = QStringLiteral("Services/HttpConnectTimeout");
const QString kHttpSilenceTimeoutKey = QStringLiteral("Services/HttpSilenceTimeout");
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
const QString kTuneInKey = QStringLiteral("Services/TuneIn");
// The now-playing services: Last.fm radio, the track-file search and the
// station websites whose programme on air becomes the song.
const QString kLastFMRadioKey = QStringLiteral("Services/LastFMRadio");
const QString kLastFMHandshakeKey = QStringLiteral("Services/LastFMHandshake");
const QString kTrackSearchKey = QStringLiteral("Services/TrackSearch");
const QString kTrackSearchCredentialsKey = QStringLiteral("Services/TrackSearchCredentials");
const QString kRadioDirectoryJsonKey = QStringLiteral("Services/RadioDirectoryJson");
const QString kTalkStationRootKey = QStringLiteral("Services/TalkStationRoot");
const QString kPublicBroadcasterNameKey = QStringLiteral("Services/PublicBroadcasterName");
const QString kPublicBroadcasterSiteKey = QStringLiteral("Services/PublicBroadcasterSite");
const QString kTalkStationNameKey = QStringLiteral("Services/TalkStationName");
const QString kTalkStationSiteKey = QStringLiteral("Services/TalkStationSite");
// The report-a-problem mail's address and the help window's translation service.
const QString kSupportMailKey = QStringLiteral("Services/SupportMail");
const QString kTranslationKey = QStringLiteral("Services/Translation");

// The callers append paths that begin with "/".
QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// 0 for a value that is no number above 0: the built-in one stands.
int positiveNumber(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number > 0 ? number : 0;
}

} // namespace

QString AppSettings::serviceValue(const QString& key, const QString& builtIn) const
{
    const QString value = readShared(key).toString();
    return value.isEmpty() ? builtIn : value;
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
    return serviceValue(kPlaceSearchKey, kPlaceSearchUrl);
}

QString AppSettings::encyclopediaUrl(const QString& language) const
{
    return serviceValue(kEncyclopediaKey, kEncyclopediaUrl).replace(QStringLiteral("%1"), language);
}

QString AppSettings::supportMailAddress() const
{
    return serviceValue(kSupportMailKey, kSupportMailAddress);
}

QString AppSettings::translationServiceUrl() const
{
    return serviceValue(kTranslationKey, kTranslationServiceUrl);
}

QString AppSettings::youTubeSiteUrl() const
{
    return withoutTrailingSlash(serviceValue(kYouTubeKey, kYouTubeSite));
}

QString AppSettings::videoFeedUrl() const
{
    return withoutTrailingSlash(serviceValue(kVideoFeedKey, kVideoFeedUrl));
}

QString AppSettings::tuneInSiteUrl() const
{
    return withoutTrailingSlash(serviceValue(kTuneInKey, kTuneInSiteUrl));
}

void AppSettings::applyServiceOverrides()
{
    m_webSite = serviceValue(kWebSiteKey, m_webSite);
    QCoreApplication::setOrganizationDomain(QUrl(m_webSite).host());
    const QString directory = readShared(kDirectoryKey).toString();
    if (!directory.isEmpty())
        BrontalRadioAPI::setDirectoryUrl(directory);
    const QString stationReports = readShared(kStationReportsKey).toString();
    if (!stationReports.isEmpty())
        BrontalRadioAPI::setStationReportUrl(stationReports);
    const QString backup = readShared(kBackupKey).toString();
    if (!backup.isEmpty())
        UploadFile::setServiceUrl(backup);
    if (const int connectTimeout = positiveNumber(readShared(kHttpConnectTimeoutKey)))
        QT_EXT::QHttp::setConnectTimeout(connectTimeout);
    if (const int silenceTimeout = positiveNumber(readShared(kHttpSilenceTimeoutKey)))
        QT_EXT::QHttp::setSilenceTimeout(silenceTimeout);
    if (const int transferTimeout = positiveNumber(readShared(kHttpTransferTimeoutKey)))
        QT_EXT::Settings::networkAccessManager()->setTransferTimeout(transferTimeout);

    QT_EXT::GoogleImages::setHost(serviceValue(kImageSearchKey, QString::fromLatin1(QT_EXT::kImageSearchHost)));
    BASS::BaseRadioAPI::LookupServices lookups;
    lookups.publicIpUrl = serviceValue(kPublicIpKey, QString::fromLatin1(BASS::kPublicIpServiceUrl));
    lookups.ipLocationUrl = serviceValue(kIpLocationKey, QString::fromLatin1(BASS::kIpLocationServiceUrl));
    lookups.ipLocationKey = serviceValue(kIpLocationKeyKey, QString::fromLatin1(BASS::kIpLocationServiceKey));
    lookups.domainIpUrl = serviceValue(kDomainIpKey, QString::fromLatin1(BASS::kDomainIpServiceUrl));
    BASS::BaseRadioAPI::setLookupServices(lookups);
    BASS::BaseRadioAPI::setUseNetworkManager(!GetUseOldNetworkManager());
    BASS::LastFM::setServiceUrls(serviceValue(kLastFMServiceKey, QString::fromLatin1(BASS::kLastFmServiceUrl)),
                                 serviceValue(kLastFMSiteKey, QString::fromLatin1(BASS::kLastFmSiteUrl)));
    BASS::CoverArt::Services coverArt;
    coverArt.webSearchUrl = serviceValue(kWebSearchKey, QString::fromLatin1(BASS::kWebSearchUrl));
    coverArt.lastFmApiKey = serviceValue(kCoverArtLastFMKeyKey, QString::fromLatin1(BASS::kCoverArtLastFmApiKey));
    BASS::CoverArt::setServices(coverArt);
    applyNowPlayingServices();
}

void AppSettings::applyNowPlayingServices()
{
    LastFMParser::setServiceUrls(serviceValue(kLastFMRadioKey, LastFMParser::radioUrl()),
                                 serviceValue(kLastFMHandshakeKey, LastFMParser::handshakeUrl()));
    QStringList credentials = readShared(kTrackSearchCredentialsKey).toStringList();
    credentials.removeAll(QString());
    LastFMTracks::setTrackSearchService(serviceValue(kTrackSearchKey, LastFMTracks::trackSearchUrl()),
                                        credentials.isEmpty() ? kTrackSearchCredentials : credentials);
    AppStream::StationWebsites websites = AppStream::stationWebsites();
    websites.directoryJsonUrl = serviceValue(kRadioDirectoryJsonKey, websites.directoryJsonUrl);
    websites.talkRootUrl = serviceValue(kTalkStationRootKey, websites.talkRootUrl);
    websites.broadcasterName = serviceValue(kPublicBroadcasterNameKey, websites.broadcasterName);
    websites.broadcasterSite = serviceValue(kPublicBroadcasterSiteKey, websites.broadcasterSite);
    websites.talkName = serviceValue(kTalkStationNameKey, websites.talkName);
    websites.talkSite = serviceValue(kTalkStationSiteKey, websites.talkSite);
    AppStream::setStationWebsites(websites);
}
