#pragma once

#include <QString>

// Addresses of the web services the player knows stations by. The
// directory host is where logos and station lists come from, the station
// report host where failed stations are reported; [Services] Directory and
// StationReports in the settings replace them. The Live365 site is asked for
// the song on the air; the other texts are only looked for inside station
// addresses, never contacted.

// The maker's station directory.
inline const QString kDirectoryHost = QStringLiteral("radio.ondrel.com");
// The maker's second web site, which takes reports of failed stations.
inline const QString kStationReportHost = QStringLiteral("stations.ondrel.net");
// Station addresses of these services mark where a station comes from.
inline const QString kLastFMScheme = QStringLiteral("lastfm://");
inline const QString kLastFMDomain = QStringLiteral("last.fm");
inline const QString kLive365Domain = QStringLiteral("live365.com");
inline const QString kShoutcastBaseUrl = QStringLiteral("http://yp.shoutcast.com/");
// The Live365 site, ending in "/"; the default of the setting Live365SiteUrl.
inline const QString kLive365SiteUrl = QStringLiteral("http://www.live365.com/");

// The kind of a station address; case-sensitive substring tests.
inline bool isLastFMUrl(const QString& url)
{
    return url.contains(kLastFMScheme) || url.contains(kLastFMDomain);
}
inline bool isLive365Url(const QString& url)
{
    return url.contains(kLive365Domain);
}
inline bool isShoutcastYpUrl(const QString& url)
{
    return url.contains(kShoutcastBaseUrl);
}
