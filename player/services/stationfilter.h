#pragma once

#include <QString>

// The criteria of a directory search by fields; empty texts and zero
// numbers ask for anything.
struct StationFilter
{
    QString country;
    QString countryState;
    QString genre;
    QString tags;
    QString network;
    int streamType = 0;
    // 0 any, 64 below 64, 128 from 64 to 128, 256 above 128 kbit/s.
    int bitrateClass = 0;
    // 0 any, else the stream's metadata flag plus 1.
    int metadataChoice = 0;
};
