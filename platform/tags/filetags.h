#pragma once

#include <QByteArray>
#include <QString>

namespace Tags {

// What a reader takes from one audio file.
struct FileTagValues
{
    QString artist;
    QString album;
    QString title;
    QString comment;
    QString lyrics;
    int bitrate = 0;
    int duration = 0;
    // The encoded bytes of the front cover (or the first picture).
    QByteArray picture;
    // Windows Media files only: genre, year as written in the file, and
    // whether the file says it holds a picture.
    QString genre;
    QString year;
    bool hasEmbeddedPicture = false;
};

// Reads and writes the tags of audio files. File types: 1 MPEG, 2 Windows
// Media, 4 FLAC, 6 Ogg Vorbis, 8 AAC; 0 for anything else.
class FileTags
{
public:
    enum FileType { Unknown = 0, Mpeg = 1, WindowsMedia = 2, Flac = 4, OggVorbis = 6, Aac = 8 };

    // The type the file's contents show, or Unknown.
    static int analyse(const QString& path);
    // Reads the file as the given type; false when it cannot be read so.
    // The picture and the lyrics are read only when asked for; a Windows
    // Media file gives its picture only when it says it holds one.
    static bool read(const QString& path, int type, bool withPictureAndLyrics, FileTagValues* values);
    // Writes artist, album, title and comment into the file's own tag.
    static bool write(const QString& path, const FileTagValues& values);
};

} // namespace Tags
