#pragma once

#include <QString>

namespace TestSupport {

// The station's own bytes in the MP3 files the program recorded: the tags
// it writes into a file when the file ends are left out.
class RecordedAudio
{
public:
    static qint64 fileBytes(const QString& path);
    // Over the folder and its sub-folders; `files` gets their number.
    static qint64 folderBytes(const QString& folder, int* files);
};

} // namespace TestSupport
