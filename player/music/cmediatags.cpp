#include "player/music/cmediatags.h"

#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "qtextlib/json.h"

#include <QVariantMap>

CMediaTags::SongTags& CMediaTags::SongTags::operator=(const BASS::Song& song)
{
    BASS::Song::operator=(song);
    return *this;
}

CMediaTags::CMediaTags() = default;

CMediaTags::~CMediaTags() = default;

void CMediaTags::queueSong(const BASS::Song& song)
{
    if (!AppSettings::instance().GetSaveAudioTags())
        return;
    auto queued = QSharedPointer<SongTags>::create();
    *queued = song;
    m_queue.append(queued);
}

void CMediaTags::sendQueuedSongs()
{
    while (!m_queue.isEmpty()) {
        const QSharedPointer<SongTags> song = m_queue.takeFirst();
        if (song)
            sendTagJob(*song);
    }
}

// Without a main window the job has nobody to deliver it and is dropped.
void CMediaTags::sendTagJob(const BASS::Song& song)
{
    if (g_mainWindow)
        g_mainWindow->sendTagJob(tagJobText(song));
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
