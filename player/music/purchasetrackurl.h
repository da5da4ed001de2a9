#pragma once

#include <QString>

// The music shop's search for a track to buy, for "artist - title" or
// "artist - album": "&" becomes "and", "?" and "/" go, blanks become "+"
// and the rest is percent-encoded, so that a "+" or "#" of the text stays
// text. Empty for an empty text.
QString purchaseTrackUrl(const QString& text);
