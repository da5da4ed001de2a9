/*
 * Moves song details between audio files and the tag writer. In one direction it reads a file's
 * tags into a song; in the other it copies songs into a queue, and a later flush turns each copy
 * into a JSON job for the main window to pass on. The two directions share no state: reading is
 * static, and the queue belongs to the object.
 */
#include "player/music/cmediatags.h"

#include "platform/tags/filetags.h"
#include "player/music/musicwindow.h"
#include "player/storage/appsettings.h"
#include "qtextlib/json.h"
#include "qtextlib/picturereader.h"

#include <QImage>
#include <QVariantMap>

namespace {

// The tag kind a song records for the type of file it was read from.
int tagKindOf(int type)
{
    // Zero doubles as "no known type", which readFileTags tests for, so a new type needs a number
    // other than 0.
    switch (type) {
    case Tags::FileTags::Mpeg:
        return 1;
    case Tags::FileTags::WindowsMedia:
        return 2;
    case Tags::FileTags::Aac:
        return 3;
    case Tags::FileTags::OggVorbis:
        return 4;
    case Tags::FileTags::Flac:
        return 6;
    default:
        return 0;
    }
}

} // namespace

// The assignment a class gets by default takes its own type and hides the base's, so queueSong
// could not assign a plain Song without this one.
CMediaTags::SongTags& CMediaTags::SongTags::operator=(const BASS::Song& song)
{
    BASS::Song::operator=(song);
    return *this;
}

CMediaTags::CMediaTags() = default;

CMediaTags::~CMediaTags() = default;

void CMediaTags::queueSong(const BASS::Song& song)
{
    // The setting counts when a song is queued, not when it is sent: songs already waiting still
    // go out after it is switched off.
    if (!AppSettings::instance().GetSaveAudioTags())
        return;
    auto queued = QSharedPointer<SongTags>::create();
    *queued = song;
    m_queue.append(queued);
}

void CMediaTags::sendQueuedSongs()
{
    // Each song leaves the queue before its job is sent, so a song queued during the sending joins
    // the end and goes out in the same run.
    while (!m_queue.isEmpty()) {
        const QSharedPointer<SongTags> song = m_queue.takeFirst();
        if (song)
            sendTagJob(*song);
    }
}

// Without a main window the job has nobody to deliver it and is dropped.
void CMediaTags::sendTagJob(const BASS::Song& song)
{
    if (MusicWindow* window = MusicWindow::instance())
        window->sendTagJob(tagJobText(song));
}

void CMediaTags::readFileTags(BASS::Song& song, bool withPictureAndLyrics)
{
    const QString file = song.GetFile();
    const int type = Tags::FileTags::fileType(file);
    Tags::FileTagValues values;
    // The type is tested first, so a file of unknown type is never read. A failed read also
    // returns here, before the first setter, and leaves the song untouched.
    if (!tagKindOf(type) || !Tags::FileTags::read(file, type, withPictureAndLyrics, &values))
        return;
    song.SetArtist(values.artist);
    song.SetAlbum(values.album);
    song.SetTitle(values.title);
    song.SetComment(values.comment);
    song.SetBitrate(values.bitrate);
    song.SetDuration(values.duration);
    if (type == Tags::FileTags::WindowsMedia) {
        song.SetGenre(values.genre);
        song.SetYearText(values.year);
        song.SetHasEmbeddedPicture(values.hasEmbeddedPicture);
    }
    // Lyrics and a picture the file lacks keep those the song has.
    if (!values.lyrics.isEmpty())
        song.SetLyrics(values.lyrics);
    const QImage picture = QT_EXT::PictureReader::imageFromData(values.picture);
    if (!picture.isNull())
        song.SetPicture(picture);
    song.SetTagKind(tagKindOf(type));
}

QString CMediaTags::tagJobText(const BASS::Song& song)
{
    QVariantMap job;
    job.insert(QStringLiteral("Artist"), song.GetArtist());
    job.insert(QStringLiteral("SongTitle"), song.GetTitle());
    job.insert(QStringLiteral("Album"), song.GetAlbum());
    job.insert(QStringLiteral("CoverArt"), song.GetCoverArt());
    job.insert(QStringLiteral("Lyrics"), song.GetLyrics());
    job.insert(QStringLiteral("Comment"), song.GetComment());
    job.insert(QStringLiteral("File"), song.GetFile());
    return QT_EXT::serializeJson(job);
}
