#pragma once

#include <QString>

namespace Tags {

struct AudioShape;
struct FileTagValues;

// Writes a song's tags into a file all at once or not at all: into a staged
// copy, read back, then renamed over the file.
class SongWriter
{
public:
    static bool write(const QString& path, const FileTagValues& values, QString* errorText);

private:
    static bool writeTags(const QString& path, int type, const FileTagValues& values, QString* errorText);
    // Whether the written copy holds the values and the audio it had before.
    static bool readBack(const QString& path, int type, const FileTagValues& values, const AudioShape& before,
                         QString* errorText);
};

} // namespace Tags
