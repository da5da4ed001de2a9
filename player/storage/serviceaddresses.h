#pragma once

#include "qtextlib/constants.h"

#include <QString>
#include <QStringList>

// Addresses of the web services the player knows stations by. The
// directory host is where logos and station lists come from, the station
// report host where failed stations are reported; [Services] Directory and
// StationReports in the settings replace them. The Live365 site is asked for
// the song on the air; the other texts are only looked for inside station
// addresses, never contacted.

// The maker's station directory.
inline const QString kDirectoryHost = QStringLiteral("radio.ondrel.com");
// The maker's backup service, which takes the online backup's archive;
// [Services] Backup in the settings replaces it.
inline const QString kBackupHost = QStringLiteral("backup.ondrel.com");
// The maker's second web site, which takes reports of failed stations.
inline const QString kStationReportHost = QStringLiteral("stations.ondrel.net");
// Station addresses of these services mark where a station comes from.
inline const QString kLastFMScheme = QStringLiteral("lastfm://");
// A Last.fm station of an artist's music: the artist follows.
inline const QString kLastFMArtistStation = QStringLiteral("lastfm://artist/");
inline const QString kLastFMDomain = QStringLiteral("last.fm");
inline const QString kLive365Domain = QStringLiteral("live365.com");
// The Last.fm stations every user has, "%USERNAME%" standing for the
// user's Last.fm name.
inline const QStringList kLastFMUserStations = {
    QStringLiteral("lastfm://user/%USERNAME%/personal"), QStringLiteral("lastfm://user/%USERNAME%/neighbours"),
    QStringLiteral("lastfm://user/%USERNAME%/recommended"), QStringLiteral("lastfm://user/%USERNAME%/library/loved")};
inline const QString kShoutcastBaseUrl = QStringLiteral("http://yp.shoutcast.com/");
// The video site whose videos VLC is asked to play.
inline const QString kYouTubeSite = QStringLiteral("https://www.youtube.com");
// The web, video, blog and image search of the Websites pane's Google page,
// by default the image search's service; [Services] AllInOneSearch replaces it.
inline const QString kAllInOneSearchUrl = QStringLiteral("http://") + QLatin1String(QT_EXT::kImageSearchHost);
// The Live365 site, ending in "/"; the default of the setting Live365SiteUrl.
inline const QString kLive365SiteUrl = QStringLiteral("http://www.live365.com/");

// The links of a station's flag: a web search for the place of a station
// whose location names no country (its "search?query=" page), and the
// encyclopedia's article on the station's country, "%1" standing for the
// language code. The window appends the paths "/search" and "/wiki/".
// [Services] PlaceSearch and Encyclopedia replace them.
inline const QString kPlaceSearchUrl = QStringLiteral("https://www.startpage.com");
inline const QString kEncyclopediaUrl = QStringLiteral("https://%1.wikipedia.org");

// Last.fm radio: the radio service (sign-in, tuning, playlists, tracks)
// and the scrobbler's handshake. [Services] LastFMRadio and LastFMHandshake
// in the settings replace them.
inline const QString kLastFMRadioHost = QStringLiteral("ws.audioscrobbler.com");
inline const QString kLastFMHandshakeHost = QStringLiteral("post.audioscrobbler.com");
// The Last.fm XML-RPC endpoint of the track actions (the path
// "/1.0/rw/xmlrpc.php" follows); [Services] LastFMXmlRpc replaces it.
inline const QString kLastFMXmlRpcHost = QStringLiteral("ws.audioscrobbler.com");

// The music search service that lists playable files of a song;
// [Services] TrackSearch replaces it.
inline const QString kTrackSearchHost = QStringLiteral("api.tracksearch.ondrel.net");
// Its application credentials, one "user id:application id:secret" each,
// tried in turn while the service rejects them; [Services]
// TrackSearchCredentials replaces the list.
inline const QStringList kTrackSearchCredentials = {
    QStringLiteral("4810237:2017461:Kq7Rm2Xa9B"),  QStringLiteral("90215533:2038114:pL4wZ8cN1d"),
    QStringLiteral("173620:2091357:Tg5hV3sJ0q"),   QStringLiteral("55102984:2104880:Wm2Yb7fK4r"),
    QStringLiteral("628431:2119043:Hd9Qx1cL6v"),   QStringLiteral("309917460:2125577:Zs3Nj8pR2e"),
    QStringLiteral("7482019:2130168:Uf6Ka4tM9w"),  QStringLiteral("84402371:2146652:Cb1Gy5oD7x"),
    QStringLiteral("251608:2151239:Ej8Vr3nS0k"),   QStringLiteral("66037195:2163704:Oa4Ih9uF2m"),
    QStringLiteral("902571:2178316:Yn7Lc2wB5j"),   QStringLiteral("138840552:2185923:Rx0Pe6qT3h"),
};

// Music discovery: the program's key of the Last.fm web service's
// discovery requests, and the Echo Nest service (playlists, artist name
// suggestions) with its key. [Services] DiscoveryApiKey, EchoNest and
// EchoNestKey replace them.
inline const QString kDiscoveryApiKey = QStringLiteral("9f06d2e4b71a3c85f209e6d1a4c73b58");
inline const QString kEchoNestHost = QStringLiteral("developer.echonest.com");
inline const QString kEchoNestKey = QStringLiteral("KQ7MDPUHNC2FTGSJE");

// Station websites whose programme on air becomes the song: the public
// broadcaster's networks (its site followed by the network's name) through
// a radio directory's JSON service, and the talk station's own home page,
// whose picture addresses hang off its root address. [Services]
// RadioDirectoryJson and TalkStationRoot replace the two contacted
// addresses; [Services] PublicBroadcasterName, PublicBroadcasterSite,
// TalkStationName and TalkStationSite the texts that recognise the sites.
inline const QString kPublicBroadcasterName = QStringLiteral("bbc");
inline const QString kPublicBroadcasterSite = QStringLiteral("bbc.co.uk/");
inline const QString kTalkStationName = QStringLiteral("lbc");
inline const QString kTalkStationSite = QStringLiteral("lbc.co.uk");
inline const QString kTalkStationRootUrl = QStringLiteral("http://www.lbc.co.uk");
inline const QString kRadioDirectoryJsonUrl = QStringLiteral("http://json.radiodirectory.ondrel.net");

// The country weather page: the geocoding service that finds a capital
// ("/geocode" follows), the weather service ("/get...RSS.aspx" follows),
// the web map the forecast heading links to ("/maps" follows), the
// program's application id of the first and its access code of the second.
// [Services] Geocoding, Weather, WebMap, WeatherAppId and WeatherAccessCode
// replace them.
inline const QString kGeocodingUrl = QStringLiteral("http://geocode.ondrel.net");
inline const QString kWeatherUrl = QStringLiteral("http://weather.ondrel.net");
inline const QString kWebMapUrl = QStringLiteral("https://maps.google.com");
inline const QString kWeatherAppId =
    QStringLiteral("tP3xw9Lk.Qe2Rn7Ub0Jz4Hm6-Yc1Vd8Fg5Ks3Nq7Wb2Xo9Ej4Ri6Tl0Gu8_Ha1Iy");
inline const QString kWeatherAccessCode = QStringLiteral("A8106572819");

// The kind of a station address; case-sensitive substring tests.
inline bool isLastFMUrl(const QString& url)
{
    return url.contains(kLastFMScheme) || url.contains(kLastFMDomain);
}
inline bool isLive365Url(const QString& url)
{
    return url.contains(kLive365Domain);
}

// The Shoutcast searches: the maker's keyword search page ("shoutcast.php")
// and the Shoutcast directory's genre search, each ending in "/", and the
// program's developer key of the directory. Stations found tune in through
// the tune-in host, kShoutcastBaseUrl unless [Services] ShoutcastTuneIn
// names another.
inline const QString kShoutcastKeywordSearchUrl = QStringLiteral("http://www.ondrel.com/");
inline const QString kShoutcastGenreSearchUrl = QStringLiteral("http://api.shoutcast.com/");
inline const QString kShoutcastDeveloperKey = QStringLiteral("Qw4pr2TzkVbH_r7e");

// The link host of the program's own HTML station views: their links to
// it are commands, not web pages.
inline const QString kInternalLinkAddress = QStringLiteral("http://velmora.local/");
// The video site's domain, as dropped links name it.
inline const QString kYouTubeDomain = QStringLiteral("youtube.com");
// The music service's track look-up; a dropped "spotify:track:" link
// follows "?uri=". [Services] SpotifyLookup replaces it.
inline const QString kSpotifyLookupUrl = QStringLiteral("http://ws.spotify.com/lookup/1/?uri=");
// The music shop's search for a track to buy, the search text appended;
// [Services] MusicShopSearch replaces it.
inline const QString kMusicShopSearchUrl = QStringLiteral("https://bandcamp.com/search?q=");
// The playlist-sharing site whose links the track pages open in place,
// without the link menu; none by default. [Services] PlaylistSite names its
// host.
inline const QString kPlaylistSiteHost;
// The music service's web domain: dropped text naming it holds track links.
inline const QString kSpotifyWebDomain = QStringLiteral("open.spotify.com");
// The maker's like and share-page service, which takes the likes of
// stations ("likestation.aspx") and shows the page a Facebook share links
// to ("facebook_sharer_vl.php"); [Services] LikeService replaces it.
inline const QString kLikeServiceUrl = QStringLiteral("http://www.ondrel.com");
// The share pages of the two social networks ("/sharer/sharer.php" and
// "/intent/tweet"); [Services] FacebookShare and TwitterShare replace them.
inline const QString kFacebookShareUrl = QStringLiteral("https://www.facebook.com");
inline const QString kTwitterShareUrl = QStringLiteral("https://twitter.com");
// The maker's support address, which the report-a-problem mail goes to;
// [Services] SupportMail replaces it.
inline const QString kSupportMailAddress = QStringLiteral("support@ondrel.com");
// The web translation service that the help window hands its page to;
// [Services] Translation replaces it.
inline const QString kTranslationServiceUrl = QStringLiteral("https://translate.ondrel.net");
// The video site's search feed and the TuneIn site. They, and the video
// site above (watch and results pages, video information), are replaced by
// [Services] VideoFeed, TuneIn and YouTube. The window appends the paths
// ("/feeds/api/videos/", "/Search.aspx", "/watch", "/results", "/oembed").
inline const QString kVideoFeedUrl = QStringLiteral("http://gdata.youtube.com");
inline const QString kTuneInSiteUrl = QStringLiteral("http://radiotime.com");
// The podcast series page the administrator's Featured Stations pane
// opens in the companion browser; [Services] PodcastDirectory replaces it.
inline const QString kPodcastDirectoryUrl = QStringLiteral("http://www.bbc.co.uk/podcasts");
// The two outside station directories the administrator's Websites pane
// opens, scheme and host; [Services] MikesRadioWorld and VTuner replace
// them. The pane opens the first's home page and the second's station
// guide below it.
inline const QString kMikesRadioWorldUrl = QStringLiteral("http://www.mikesradioworld.com");
inline const QString kVTunerUrl = QStringLiteral("http://vtuner.com");
// The world-time service whose page per country shows its local time, the
// page path appended with the country's two-letter code; [Services]
// WorldTime replaces the address.
inline const QString kWorldTimeUrl = QStringLiteral("http://worldtime.ondrel.net/");
inline const QString kWorldTimePagePath = QStringLiteral("mobile/mobile_time_in_%1.aspx");
// The station-information service behind the TuneIn site; [Services]
// RadioTime replaces it. Scheme and host, the paths begin with "/".
inline const QString kRadioTimeUrl = QStringLiteral("http://opml.radiotime.com");
// An outside portal's web player page, whose station pages name their
// stream in "g_mmsURL"; [Services] WebPlayerPage replaces it.
inline const QString kWebPlayerPageUrl = QStringLiteral("http://webplayer.ondrel.net/player");
// The maker's lyrics search service, ending in "/" ("lyricssearch.aspx"
// follows); the web search a song's lyrics link opens ("/search" follows);
// the public lyrics wiki ("/api.php" follows). [Services] LyricsSearch,
// LyricsWebSearch and LyricsWiki replace them.
inline const QString kLyricsSearchUrl = QStringLiteral("http://lyrics.ondrel.com/");
inline const QString kLyricsWebSearchUrl = QStringLiteral("https://www.google.com");
inline const QString kLyricsWikiUrl = QStringLiteral("https://lyrics.fandom.com");
