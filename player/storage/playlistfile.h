#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace BASS {
class TrackInfo;
}

// The playlist file: UTF-8 text, one entry a line. A song is its
// "artist - title" text; a video adds "|" and its video id, or "V" without
// one; an entry that plays a file or a stream address adds "|", its video
// field (empty for a song), "|" and that file or address. A line that is a
// stream address alone is an entry that plays it; other lines without
// " - " after their first character (headings, empty lines) are skipped.
// Every function may run on any thread: a worker reads and writes the files,
// and the entries it makes take no events, so they pass to the GUI thread
// as they are.
namespace PlaylistFile {

using TrackPtr = QSharedPointer<BASS::TrackInfo>;

// What a line keeps of an entry: copied from the entry on the GUI thread,
// so that a worker writes the line.
struct Line
{
    QString text;
    bool video = false;
    QString videoId;
    QString file;
};

Line lineOf(const BASS::TrackInfo& entry);
// The lines, each ended by a line feed; asVideo gives every entry its video
// field. An entry whose line would be empty is left out.
QByteArray text(const QVector<Line>& lines, bool asVideo);
// The entries of the text's lines, in order, each with the id its text
// gives. A file field is kept only when it is a stream address or the
// absolute path of a regular file.
QList<TrackPtr> parse(const QString& text);
// A stream address the playlist plays as it is: http, https, mms or mmsh.
bool isStreamAddress(const QString& text);

// The file's text; false when it cannot be opened.
bool read(const QString& path, QString* text);
// Written beside the file and put in its place once complete, so that a
// failed write (a full disk) leaves the old file whole; false with the
// reason in error.
bool write(const QString& path, const QByteArray& bytes, QString* error);

} // namespace PlaylistFile
