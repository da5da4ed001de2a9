#pragma once

#include <QString>

namespace Tags {

struct FileTagValues;

// Writes artist, album, title, genre and year into the APE tag at the end
// of an AAC stream of ADTS frames, replacing the one it has. The audio
// frames and any ID3 tag stay as they are.
class ApeWriter
{
public:
    static bool write(const QString& path, const FileTagValues& values, QString* errorText);
};

} // namespace Tags
