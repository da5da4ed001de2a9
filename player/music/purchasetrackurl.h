#pragma once

#include <QString>

// The music shop's search for a track to buy: "artist - title" or
// "artist - album", percent-encoded; empty for an empty text.
QString purchaseTrackUrl(const QString& text);
