#pragma once

#include <QString>

namespace Tags {

// What a file's audio measures. Writing tags must leave it alike, which is
// how a written copy shows that its audio survived.
struct AudioShape
{
    int milliseconds = 0;
    int sampleRate = 0;
    int channels = 0;

    bool isValid() const { return milliseconds > 0 && sampleRate > 0 && channels > 0; }
    bool matches(const AudioShape& other) const;

    // The shape of the file read as the type; not valid when it has no
    // audio of that type.
    static AudioShape of(const QString& path, int type);
};

} // namespace Tags
