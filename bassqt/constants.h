#pragma once

// Fixed values of the radio library. The service addresses and the key are
// defaults: the settings store may replace them at start-up
// (BASS::BaseRadioAPI::setLookupServices).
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

} // namespace BASS
