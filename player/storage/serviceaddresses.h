#pragma once

#include <QString>

// Addresses of the web services the player knows stations by. The
// directory host is where logos and station lists come from; the other
// three are only looked for inside station addresses, never contacted.

// The maker's station directory.
inline const QString kDirectoryHost = QStringLiteral("radio.ondrel.com");
// Station addresses of these services mark where a station comes from.
inline const QString kLastFMDomain = QStringLiteral("last.fm");
inline const QString kLive365Domain = QStringLiteral("live365.com");
inline const QString kShoutcastBaseUrl = QStringLiteral("http://yp.shoutcast.com/");
