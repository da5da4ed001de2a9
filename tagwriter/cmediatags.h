#pragma once

#include "bassqt/song.h"

#include <QByteArray>
#include <QString>

namespace Tags {
struct FileTagValues;
}

class CoverPicture;

// The tag writer's engine: writes one song's fields into the file the song
// names, in the tag kind of the file's format. A file whose contents are of
// no known format is never written. Worker thread only, one song at a time.
class CMediaTags
{
public:
    CMediaTags() = default;
    virtual ~CMediaTags() = default;
    CMediaTags(const CMediaTags&) = delete;
    CMediaTags& operator=(const CMediaTags&) = delete;

    // True when the file now carries the song's tags. Velmora's temporary
    // cover goes once the file is written.
    virtual bool DoSaveTags(BASS::Song* song);

    virtual bool writeWmaTags(const BASS::Song& song);
    virtual bool writeApeTags(const BASS::Song& song);
    virtual bool writeId3v2Tags(const BASS::Song& song);
    virtual bool writeOggTags(const BASS::Song& song);
    virtual bool writeFlacTags(const BASS::Song& song);
    // The format the contents show, else the one the name ends with (the
    // tag layer's codes); 0 when unknown.
    virtual int fileType(const QString& path);

    // Replaces bytes with the whole file; false (bytes left alone) when it
    // cannot be opened.
    static bool readFileBytes(const QString& path, QByteArray& bytes);

private:
    // Artist, album, title and genre: what every format gets.
    static Tags::FileTagValues commonValues(const BASS::Song& song);
    // With year, comment, lyrics and cover; a web cover only when fetched.
    static Tags::FileTagValues allValues(const BASS::Song& song, bool fetchWebCover);
    static bool save(const QString& path, const Tags::FileTagValues& values);
};
