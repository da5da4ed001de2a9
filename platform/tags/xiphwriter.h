#pragma once

#include <QString>

namespace Tags {

struct FileTagValues;

// Writes artist, album, title, genre and year into the Vorbis comments of
// an Ogg Vorbis or a FLAC file (a FLAC file's own comment block; ID3 tags
// it may carry are left as they are).
class XiphWriter
{
public:
    static bool write(const QString& path, int type, const FileTagValues& values, QString* errorText);
};

} // namespace Tags
