#pragma once

#include <taglib/tfile.h>
#include <taglib/tstring.h>

#include <QString>

#include <memory>

namespace Tags {

struct FileTagValues;

// Opening a file with the tag library as one of the types FileTags names,
// and the text conversions every reader and writer needs. The library takes
// a file name as a pointer to its bytes: an encoded name must live until
// the library's call returns (pass QFile::encodeName(path).constData()
// within the call).
class TagFile
{
public:
    // The file opened as the type, or null for a type the library has no
    // class for. MPEG and AAC files are both opened by the MPEG reader,
    // which also finds the APE or ID3v2 tag an AAC stream may carry.
    static std::unique_ptr<TagLib::File> open(const QString& path, int type, bool readProperties = true);

    static QString toQString(const TagLib::String& text);
    static TagLib::String toTagString(const QString& text);
    // The picture's MIME type: the one given, else the one its bytes show.
    static QString pictureMime(const FileTagValues& values);
};

} // namespace Tags
