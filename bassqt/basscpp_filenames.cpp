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

const int kStationNameLength = 50;
const int kShortestSongName = 6;
const int kLongestName = 120;

// The song this thread names a file after in place of the now-playing one.
thread_local const Song* t_namedSong = nullptr;

} // namespace

void CBass::GetRecordingFileNameFor(const Song& song, QString& path, int mode)
{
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
    const QDateTime now = QDateTime::currentDateTime();
    QString station = GetStationName(kStationNameLength);
    if (station.isEmpty())
        station = QCoreApplication::translate("QObject", "Unknown Station");
    const Song& song = GetRecordingSong();
    QString name;
    if (mode == 1 && !song.HasNoArtistTitle()) {
        name = song.GetArtist();
        if (!song.GetTitle(false).isEmpty())
            name += QStringLiteral(" - ") + song.GetTitle(false);
    }
    if (name.length() < kShortestSongName) {
        const QLocale locale = QLocale::system();
        name = QStringLiteral("%1 - %2_%3")
                   .arg(station, locale.toString(now.date(), QStringLiteral("dd.MMM.yyyy")),
                        now.time().toString(QStringLiteral("hh.mm")));
    }
    name.truncate(kLongestName);
    QT_EXT::makeValidFileName(name);
    path += name;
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

QString CBass::UniqueRecordingPath(const QString& path)
{
    const QString extension = GetRecordingFileExtension(true);
    QString candidate = path + extension;
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(" (%1)").arg(n) + extension;
    return candidate;
}

} // namespace BASS
