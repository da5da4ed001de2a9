#pragma once

#include <QString>

namespace Tags {

struct FileTagValues;

// Writes a song into the ID3v2 tag of an MPEG audio file: artist, album,
// title, genre, year, the comment and lyrics (language "eng", no
// description) and the front cover. Each replaces the frames it had, so a
// second write gives the same tag; an ID3v1 tag the file has gets the same
// texts.
class Id3v2Writer
{
public:
    static bool write(const QString& path, const FileTagValues& values, QString* errorText);
};

} // namespace Tags
