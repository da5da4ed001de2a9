#pragma once

#include <QByteArray>
#include <QString>

namespace Tags {

// What a reader takes from one audio file, and what a writer puts in.
struct FileTagValues
{
    QString artist;
    QString album;
    QString title;
    QString comment;
    QString lyrics;
    int bitrate = 0;
    int duration = 0;
    // The encoded bytes of the front cover (or the first picture) and
    // their MIME type; a writer that is given no type takes the bytes'.
    QByteArray picture;
    QString pictureMime;
    // Read from Windows Media files only: genre, year as written in the
    // file, and whether the file says it holds a picture.
    QString genre;
    QString year;
    bool hasEmbeddedPicture = false;
};

// Reads and writes the tags of audio files. File types: 1 MPEG, 2 Windows
// Media, 4 FLAC, 6 Ogg Vorbis, 8 AAC (ADTS frames); Other for audio of
// other kinds, whose tags are neither read nor written; 0 for anything else.
class FileTags
{
public:
    enum FileType { Unknown = 0, Mpeg = 1, WindowsMedia = 2, Flac = 4, OggVorbis = 6, Aac = 8, Other = 255 };

    // The type the file's contents show; when they show nothing known, the
    // type its name ends with (".mp3", ".aac", ".wma", ".ogg", ".flac" in
    // any case), else Unknown.
    static int fileType(const QString& path);
    // Reads the file as the given type; false when it cannot be read so.
    // The picture and the lyrics are read only when asked for; a Windows
    // Media file gives its picture only when it says it holds one.
    static bool read(const QString& path, int type, bool withPictureAndLyrics, FileTagValues* values);
    // Writes artist, album, title and comment into the file's own tag.
    static bool write(const QString& path, const FileTagValues& values);

    // Writes a song into the regular file (not a link) at path: an MPEG
    // audio file gets an ID3v2 tag (version 2.3) and a Windows Media file
    // its attributes, with artist, title, album, genre, year, comment,
    // lyrics and the picture as front cover (with pictureMime); Ogg Vorbis
    // and FLAC files get Vorbis comments and ADTS AAC files an APE tag at
    // their end, with artist, title, album, genre and year. Each field
    // replaces what the file had, an empty one clears it, except that a
    // Windows Media file keeps its own comment and lyrics when none come and
    // every file its picture when none comes; so writing twice equals
    // writing once. The tags go into a copy beside the file (see
    // removeStaleCopies), which is read back (tags, length, rate, channels)
    // and renamed over the file. False, with a readable reason naming the
    // file, when its contents are not audio of one of these kinds or
    // anything fails; the file is then as it was and no copy is left.
    static bool writeSong(const QString& path, const FileTagValues& values, QString* errorText);
    // Removes from the folder the copies that writeSong makes and a killed
    // process leaves behind: hidden files ".<name>.lumaset-XXXXXX". Call it
    // while no write runs into that folder.
    static void removeStaleCopies(const QString& folder);
};

} // namespace Tags
