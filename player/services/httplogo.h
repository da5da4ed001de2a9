#pragma once

#include <QString>

class QUrl;

// Finds station logos in the Logos folder of the data folder, where every
// downloaded logo is cached. GUI thread only.
class HttpLogo
{
public:
    // The cache file of a logo location: empty for an empty text, a
    // resource image of the program unchanged.
    static QString localLogoPath(const QString& url);
    // The Logos folder's file named by the last segment of the address's
    // path; the folder itself when the path ends in "/".
    static QString cacheFilePath(const QUrl& url);
};
