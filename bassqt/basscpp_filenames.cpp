// The names of recording files: the song or the station with the start
// time, the extension by recording type, and a number against overwriting.

#include "bassqt/basscpp.h"

#include "qtextlib/stringhelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace BASS {

namespace {

// Builds a recording's path in two steps. StartRecording hands in a folder path and gets a base
// name appended, without extension, taken from a song or from the format filled with station, date
// and time. UniqueRecordingPath then adds the extension and, where needed, a number. The extension
// follows m_recordingType, so StartRecordingFile sets that before it asks for the path.
const int kStationNameLength = 50;
const int kShortestSongName = 6;
const int kLongestName = 120;
const QString kDefaultFormat = QStringLiteral("%StationName% - %Date%_%Time%");
const QString kDefaultDateFormat = QStringLiteral("dd.MMM.yyyy");

// The song this thread names a file after in place of the now-playing one.
thread_local const Song* t_namedSong = nullptr;

} // namespace

void CBass::GetRecordingFileNameFor(const Song& song, QString& path, int mode)
{
    // The pointer refers to the caller's song, so it is reset before returning; other threads have
    // their own and still name files after m_song.
    t_namedSong = &song;
    GetRecordingFileName(path, mode);
    t_namedSong = nullptr;
}

const Song& CBass::GetRecordingSong() const
{
    return t_namedSong ? *t_namedSong : m_song;
}

void CBass::GetRecordingFileName(QString& path, int mode)
{
    path += RecordingFileName(mode, kDefaultFormat, kDefaultDateFormat, kLongestName, QDateTime::currentDateTime());
}

QString CBass::RecordingFileName(int mode, const QString& format, const QString& dateFormat, int maxLength,
                                 const QDateTime& now)
{
    QString station = GetStationName(kStationNameLength);
    if (station.isEmpty())
        station = QCoreApplication::translate("QObject", "Unknown Station");
    const Song& song = GetRecordingSong();
    QString name;
    // In modes other than 1 the name stays empty here, and the length check below fills it from
    // the format.
    if (mode == 1 && !song.HasNoArtistTitle()) {
        name = song.GetArtist();
        if (!song.GetTitle(false).isEmpty())
            name += QStringLiteral(" - ") + song.GetTitle(false);
    }
    // Catches an empty name as well as a tiny one: artist "A" with title "B" gives "A - B", 5
    // characters, so the format is used.
    if (name.length() < kShortestSongName)
        name = FillRecordingFormat(format, station, dateFormat, now);
    // The limit covers the base name alone; the folder, number and extension come on top.
    name.truncate(maxLength);
    QT_EXT::makeValidFileName(name);
    return name;
}

QString CBass::FillRecordingFormat(const QString& format, const QString& station, const QString& dateFormat,
                                   const QDateTime& now)
{
    QString name = format;
    name.replace(QStringLiteral("%StationName%"), station, Qt::CaseInsensitive);
    name.replace(QStringLiteral("%Date%"), QLocale::system().toString(now.date(), dateFormat), Qt::CaseInsensitive);
    // A dot parts hours from minutes, as a Windows file name can't hold a colon: 14:07 becomes
    // 14.07.
    name.replace(QStringLiteral("%Time%"), now.time().toString(QStringLiteral("hh.mm")), Qt::CaseInsensitive);
    return name;
}

QString CBass::GetRecordingFileExtension(bool withDot)
{
    const QString extension = m_recordingType == 0 ? GetChannelInfo().RecordingExtension()
                                                   : ExtensionForStreamType(m_recordingType);
    return withDot ? QLatin1Char('.') + extension : extension;
}

QString CBass::ExtensionForStreamType(int type)
{
    switch (type) {
    case 2:
        return QStringLiteral("wma");
    case 3:
    case 8:
        // Both AAC kinds write ADTS, which players know by this name.
        return QStringLiteral("aac");
    case 4:
        return QStringLiteral("ogg");
    case 6:
        return QStringLiteral("flac");
    default:
        return QStringLiteral("mp3");
    }
}

QString CBass::UniqueRecordingPath(const QString& path, const QSet<QString>& opening)
{
    const QString extension = GetRecordingFileExtension(true);
    QString candidate = path + extension;
    // A path reserved by a recording that is still opening counts as taken: with "x.mp3" on disk
    // and "x (1).mp3" in the set, the result is "x (2).mp3".
    for (int n = 1; QFileInfo::exists(candidate) || opening.contains(candidate); ++n)
        candidate = path + QStringLiteral(" (%1)").arg(n) + extension;
    return candidate;
}

} // namespace BASS
