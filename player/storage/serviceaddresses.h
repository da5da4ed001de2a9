#pragma once

#include <QString>

// Addresses of the web services the player knows stations by. The
// directory host is where logos and station lists come from, the station
// report host where failed stations are reported; [Services] Directory and
// StationReports in the settings replace them. The other three are only
// looked for inside station addresses, never contacted.

// The maker's station directory.
inline const QString kDirectoryHost = QStringLiteral("radio.ondrel.com");
// The maker's second web site, which takes reports of failed stations.
inline const QString kStationReportHost = QStringLiteral("stations.ondrel.net");
// Station addresses of these services mark where a station comes from.
inline const QString kLastFMDomain = QStringLiteral("last.fm");
inline const QString kLive365Domain = QStringLiteral("live365.com");
inline const QString kShoutcastBaseUrl = QStringLiteral("http://yp.shoutcast.com/");
