#pragma once

#include <QString>

namespace Tags {

struct FileTagValues;

// Writes a song into the attributes of a Windows Media file: artist,
// album, title, year and genre always; the comment and lyrics only when
// there are some, so that the file keeps its own otherwise; the picture as
// the new front cover in place of the first old one.
class WmaWriter
{
public:
    static bool write(const QString& path, const FileTagValues& values, QString* errorText);
};

} // namespace Tags
