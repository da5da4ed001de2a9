// Recording: where a recording goes and what its files are called, the
// Last.fm and track-list chains, stop after the current song, the
// deletion of too short or too small song files, their tag jobs, and the
// side-file entries of continuous recordings.

#include "player/playback/appstream.h"

#include "bassqt/coverart.h"
#include "platform/win/savefile.h"
#include "player/storage/appsettings.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhash.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/workerresult.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

namespace {

const int kLongestName = 128;
const int kShortestTagLyrics = 128;

// Whole or not at all: the same file's cover may be saved twice at once.
bool saveJpeg(const QImage& image, const QString& path)
{
    return Win::saveFileWhole(path, [&image](QIODevice& file) { return image.save(&file, "JPG"); });
}

// Smaller song files of these stream types hold no song worth keeping.
qint64 minimumFileSize(int streamType)
{
    switch (streamType) {
    case 1:
        return 512000;
    case 2:
    case 4:
        return 128000;
    case 3:
        return 51200;
    default:
        return 0;
    }
}

QString withoutLineBreakTags(QString text)
{
    for (const char* tag : {"<br />", "<br/>", "<br>"})
        text.remove(QLatin1String(tag));
    return text;
}

} // namespace

bool AppStream::isTimedOrScheduled()
{
    return m_timedRecordSeconds != 0 || GetStation().HasConnectOption();
}

// ---- starting and stopping ----------------------------------------------------------

// A split's new file is told by the split itself, which may open it later.
bool AppStream::StartRecording(const QString& folder, int encoderType)
{
    if (!IsSplitting())
        m_fileBeganWithSong = m_lastFMRecordOnConnect || m_trackListRecordOnConnect;
    if (isLastFMStation())
        return startLastFMRecording(encoderType);
    if (hasTrackList())
        m_trackListRecordOnConnect = true;
    return Stream::StartRecording(folder, encoderType);
}

bool AppStream::resumeRecording(const QString& folder, int encoderType, int mode)
{
    SetRecordingMode(mode);
    const bool started = Stream::StartRecording(folder, encoderType);
    m_fileBeganWithSong = true;
    return started;
}

// The chain goes on only from a track that did start recording, so a
// failing encoder is reported once rather than at every track.
bool AppStream::startLastFMRecording(int encoderType)
{
    const QString folder = lastFMRecordingFolder();
    if (!QDir().mkpath(folder)) {
        QT_EXT::showErrorWithReason(tr("Failed to create recording path.") + QStringLiteral("<br><b>") + folder
                                    + QStringLiteral("</b>"));
        return false;
    }
    QString name = GetSongCopy().GetArtistTitle(false);
    AppSettings::validFileName(name);
    QString path = folder;
    QT_EXT::addTrailingSlash(path);
    path = QDir::toNativeSeparators(path + name);
    SetRecordingMode(1);
    const bool started = StartRecordingFile(path, 1, encoderType);
    if (started)
        m_lastFMRecordOnConnect = true;
    return started;
}

// Without a music folder of the user's the settings give no sub-folder;
// the default folder then holds it.
QString AppStream::lastFMRecordingFolder()
{
    const AppSettings& settings = AppSettings::instance();
    const QString station = GetStationName(0);
    const QString folder = settings.musicRecordingSubFolder(station);
    if (!folder.isEmpty())
        return folder;
    QString sub = station;
    AppSettings::validFolderName(sub);
    return QDir::toNativeSeparators(QDir(settings.GetMusicRecordingsFolder()).filePath(sub));
}

void AppStream::StopRecording()
{
    m_lastFMRecordOnConnect = false;
    m_trackListRecordOnConnect = false;
    m_timedRecordSeconds = 0;
    Stream::StopRecording();
}

void AppStream::stopTrackRecording()
{
    Stream::StopRecording();
}

// The last song of a recording ends with the stop: it is tagged, or
// indexed in a continuous recording's side file, as the songs before it.
void AppStream::OnRecordingStopped()
{
    m_stopAfterSong = false;
    if (isTrackChain()) {
        m_lastFMRecordOnConnect = false;
        m_trackListRecordOnConnect = false;
    }
    if (!StopEndedAFile())
        return;
    if (isTrackChain()) {
        finishTrackFile(StoppedFileSong(), false);
    } else if (GetRecordingMode() == 2) {
        queueSideFileEntry(StoppedFileSong(), RecMetaDataBin::Position::of(GetRecord()));
        tagWholeRecording();
    } else {
        prepareSongTags(StoppedFileSong(), GetRecordingToResume().mode != 0);
    }
}

void AppStream::OnStopping()
{
    if (isTrackChain() && GetRecord().IsRecording()) {
        const BASS::Song song = GetSong();
        const bool whole = m_fileBeganWithSong;
        FinishSongFile([this, song, whole] { finishTrackFile(song, whole); });
    }
    Stream::OnStopping();
}

bool AppStream::isTrackChain()
{
    return isLastFMStation() || m_isTrack || hasTrackList();
}

void AppStream::finishTrackFile(const BASS::Song& song, bool wholeSong)
{
    const QString path = GetOutputFilePath();
    const int shortest = wholeSong ? 0 : AppSettings::instance().GetCleanUpSmallRecordingsSecs();
    const int seconds = shortest > 0 ? CBass::GetFileSeconds(path) : 0;
    if (seconds >= 1 && seconds < shortest) {
        QT_EXT::deleteToRecycleBin(path, false, true);
        return;
    }
    prepareSongTags(song, wholeSong);
}

void AppStream::GetRecordingFileName(QString& path, int mode)
{
    const BASS::Station& station = GetStationConst();
    const AppSettings& settings = AppSettings::instance();
    QString format = station.GetRecordingFormat();
    if (format.isEmpty())
        format = settings.GetRecordingFormat();
    QString dateFormat = station.GetRecordingDateFormat();
    if (dateFormat.isEmpty())
        dateFormat = settings.GetRecordingDateFormat();
    if (dateFormat.isEmpty())
        dateFormat = AppSettings::kDefaultRecordingDateFormat;
    path += RecordingFileName(mode, format, dateFormat, kLongestName, m_clock());
}

// ---- title changes ----------------------------------------------------------------

void AppStream::OnTrackChanged(const BASS::Song& ended)
{
    if (GetRecordingMode() == 2) {
        queueSideFileEntry(ended, RecMetaDataBin::Position::of(GetRecord()));
        return;
    }
    // The file ends at the song's last sample, not when the window stops the recording.
    const bool whole = m_fileBeganWithSong;
    if (m_stopAfterSong) {
        FinishSongFile([this, ended, whole] { prepareSongTags(ended, whole); });
        emit signal_StopRecording(this);
        return;
    }
    SplitRecording([this, ended, whole] { prepareSongTags(ended, whole); });
    m_fileBeganWithSong = true;
}

// The cover-art search still holds the ended song: the call is posted
// before the event of the new title, which starts the next search.
void AppStream::queueSideFileEntry(const BASS::Song& ended, const RecMetaDataBin::Position& position)
{
    onGuiThread([this, ended, position] {
        PendingEntry entry {nullptr, position, ended, QString()};
        if (BASS::CoverArt* search = GetCoverArt()) {
            entry.album = search->GetAlbumInfo();
            entry.lyrics = search->GetLyrics();
        }
        entry.lyrics.remove(QStringLiteral("<br />"));
        if (entry.lyrics.startsWith(QLatin1Char('\n')))
            entry.lyrics.remove(0, 1);
        m_pendingEntries.enqueue(entry);
        emit signal_WriteMetaBin();
    });
}

// One entry per signal, oldest first, so that a second title change
// cannot overwrite the song of an entry not yet written.
void AppStream::slot_WriteMetaBin()
{
    if (m_pendingEntries.isEmpty())
        return;
    const PendingEntry entry = m_pendingEntries.dequeue();
    m_sideFile.setMetadata(entry.album.data(), entry.position, entry.song, entry.lyrics);
    m_sideFile.writeEntryHeader();
    m_sideFile.WriteCoverArt();
    m_sideFile.writeLyrics();
}

// ---- tag jobs ---------------------------------------------------------------------

void AppStream::PrepareSongTags(const BASS::Song& song)
{
    prepareSongTags(song, false);
}

void AppStream::prepareSongTags(const BASS::Song& song, bool wholeSong)
{
    QString artistTitle = song.GetArtistTitle(false);
    if (artistTitle.isEmpty())
        artistTitle = GetStationName(0);
    QString comment = song.GetComment();
    if (comment.isEmpty())
        comment = GetStationName(0);
    BASS::Song record;
    record.SetFile(QDir::toNativeSeparators(GetOutputFilePath()));
    record.SplitArtistTitle(artistTitle);
    record.SetAlbum(song.GetAlbum());
    record.SetGenre(song.GetGenre());
    record.SetComment(comment);
    onGuiThread([this, record, song, wholeSong] { queueTagJob(record, song, wholeSong); });
}

// The song's own lyrics come first; the look-ups' are kept by the stream.
// A picture that cannot be saved is named nowhere.
void AppStream::queueTagJob(BASS::Song record, const BASS::Song& song, bool wholeSong)
{
    QString lyrics = song.GetLyrics();
    if (lyrics.isEmpty())
        lyrics = m_lookups.lyrics(song);
    lyrics = withoutLineBreakTags(lyrics);
    if (lyrics.length() >= kShortestTagLyrics)
        record.SetLyrics(lyrics);
    const quint64 job = ++m_tagJobCount;
    const QPixmap picture = m_lookups.cover(song);
    m_tagJobs.insert(job, {record, wholeSong, picture.isNull()});
    if (picture.isNull()) {
        sendReadyTagJobs();
        return;
    }
    const QString path = AppSettings::instance().cacheFilePath(
        QStringLiteral("temp_%1.jpg").arg(asciiStringHash101(record.GetFile())));
    const QImage image = picture.toImage();
    QT_EXT::runOnWorker<bool>(
        this, [image, path] { return saveJpeg(image, path); },
        [this, job, path](bool saved) {
            TagJob& waiting = m_tagJobs[job];
            if (saved)
                waiting.record.SetCoverArt(path);
            waiting.ready = true;
            sendReadyTagJobs();
        });
}

void AppStream::sendReadyTagJobs()
{
    while (!m_tagJobs.isEmpty() && m_tagJobs.first().ready) {
        const TagJob job = m_tagJobs.take(m_tagJobs.firstKey());
        tagFinishedFile(job.record, job.wholeSong);
    }
}

void AppStream::setCoverArtPixmap(const QPixmap& picture)
{
    m_coverArt = picture;
    m_lookups.setCover(GetSongCopy(), picture);
}

void AppStream::setSongLyrics(const QString& lyrics)
{
    m_lookups.setLyrics(GetSongCopy(), lyrics);
}

// No size rule: the user asked for this file, however short.
void AppStream::tagWholeRecording()
{
    const QString station = GetStationName(0);
    BASS::Song record;
    record.SetFile(QDir::toNativeSeparators(GetOutputFilePath()));
    record.SetArtist(station);
    record.SetTitle(QFileInfo(record.GetFile()).completeBaseName());
    record.SetGenre(GetStation().GetGenre());
    record.SetComment(station);
    onGuiThread([this, record] { tagFinishedFile(record, true); });
}

void AppStream::TagRecordedFile(const BASS::Song& record)
{
    tagFinishedFile(record, false);
}

// A file that was never made (a start that failed) gets no tag job.
void AppStream::tagFinishedFile(const BASS::Song& record, bool wholeSong)
{
    const QString path = record.GetFile();
    if (!QFileInfo::exists(path))
        return;
    if (!wholeSong && QFileInfo(path).size() < minimumFileSize(GetStreamType())) {
        QFile::remove(path);
        return;
    }
    m_tagQueue.queueSong(record);
    m_tagTicks = 0;
}

void AppStream::onGuiThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}
