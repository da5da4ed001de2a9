#pragma once

#include <QString>

namespace Tags {

// Tells a file's type (FileTags::FileType) from its contents or its name.
class FileTypeProbe
{
public:
    // The type the first bytes show: Other for audio of a kind FileTags
    // neither reads nor writes, Unknown when nothing is recognised.
    static int byContents(const QString& path);
    // The type the name's ending gives, in any case; Unknown for others.
    static int byName(const QString& path);
};

} // namespace Tags
