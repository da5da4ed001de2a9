#pragma once

#include <QString>

// The artist's information page on the Last.fm site, the artist
// percent-encoded, so that "AC/DC" or "#" stay part of the name.
QString artistPageUrl(const QString& artist);
