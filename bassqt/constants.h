#pragma once

// Fixed values of the radio library. The service addresses and the keys are
// defaults: the settings store may replace them at start-up
// (BASS::BaseRadioAPI::setLookupServices, BASS::CoverArt::setServices,
// BASS::LastFM::setServiceUrls and BASS::LastFM::setKeys).
namespace BASS {

// The browser identification of the directory clients' requests.
inline constexpr char kRadioApiUserAgent[] =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.0.7) Gecko/20060909 Firefox/1.5.0.7";

// Scheme and host of the what-is-my-IP page ("/ip.shtml").
inline constexpr char kPublicIpServiceUrl[] = "http://ip.ondrel.com";
// Scheme and host of the IP-location service ("/v2/ip_query.php").
inline constexpr char kIpLocationServiceUrl[] = "http://geoip.ondrel.com";
inline constexpr char kIpLocationServiceKey[] = "3e7c09a1d5f28b46c0e93a7d15b2f84e6a0c3d9f71e52b8a4c06d3e9f2a7b150";
// Scheme and host of the domain-to-IP page ("/ip.php").
inline constexpr char kDomainIpServiceUrl[] = "http://dns.ondrel.com";

// Scheme and host of the Last.fm web service ("/2.0") and of its web site.
inline constexpr char kLastFmServiceUrl[] = "https://ws.audioscrobbler.com";
inline constexpr char kLastFmSiteUrl[] = "https://www.last.fm";
// The program's Last.fm key pair, and the key of the cover-art look-up.
inline constexpr char kLastFmApiKey[] = "7c1e0a5d3f9b28e64d0c7a1f5e3b9d26";
inline constexpr char kLastFmSecret[] = "4d8b1f70c3a95e26b8d04f1a7c52e90b";
inline constexpr char kCoverArtLastFmApiKey[] = "9f06d2e4b71a3c85f209e6d1a4c73b58";
// Scheme and host of the web search page ("/search?q=") offered when no
// artist information was found.
inline constexpr char kWebSearchUrl[] = "https://www.google.com";

} // namespace BASS
