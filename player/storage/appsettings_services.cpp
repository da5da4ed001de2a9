// The addresses of the now-playing services that [Services] in the shared
// settings may replace: Last.fm radio, the track-file search and the station
// websites whose programme on air becomes the song.
#include "player/storage/appsettings.h"

#include "player/music/lastfmparser.h"
#include "player/music/lastfmtracks.h"
#include "player/playback/appstream.h"
#include "player/storage/serviceaddresses.h"

namespace {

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

} // namespace

// A key that is missing or empty keeps the built-in value.
void AppSettings::applyNowPlayingServices()
{
    const auto shared = [this](const QString& key, const QString& builtIn) {
        const QString value = readShared(key).toString();
        return value.isEmpty() ? builtIn : value;
    };
    LastFMParser::setServiceUrls(shared(kLastFMRadioKey, LastFMParser::radioUrl()),
                                 shared(kLastFMHandshakeKey, LastFMParser::handshakeUrl()));
    QStringList credentials = readShared(kTrackSearchCredentialsKey).toStringList();
    credentials.removeAll(QString());
    LastFMTracks::setTrackSearchService(shared(kTrackSearchKey, LastFMTracks::trackSearchUrl()),
                                        credentials.isEmpty() ? kTrackSearchCredentials : credentials);
    AppStream::StationWebsites websites = AppStream::stationWebsites();
    websites.directoryJsonUrl = shared(kRadioDirectoryJsonKey, websites.directoryJsonUrl);
    websites.talkRootUrl = shared(kTalkStationRootKey, websites.talkRootUrl);
    websites.broadcasterName = shared(kPublicBroadcasterNameKey, websites.broadcasterName);
    websites.broadcasterSite = shared(kPublicBroadcasterSiteKey, websites.broadcasterSite);
    websites.talkName = shared(kTalkStationNameKey, websites.talkName);
    websites.talkSite = shared(kTalkStationSiteKey, websites.talkSite);
    AppStream::setStationWebsites(websites);
}
