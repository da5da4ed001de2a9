#pragma once

#include "bassqt/trackinfo.h"
#include "player/dialogs/backupdlg.h"
#include "player/storage/video.h"

#include <QListWidget>
#include <QStringList>

#include <memory>

// Songs, videos and the status lines of the bookmark backup dialog, as the
// bookmark tests make and read them.
namespace BookmarkTesting {

inline BASS::TrackInfo bookmarkSong(const QString& id, const QString& artist, const QString& title)
{
    BASS::TrackInfo track;
    track.SetID(id);
    track.SetArtist(artist);
    track.SetTitle(title);
    return track;
}

inline std::unique_ptr<Video> bookmarkVideo(const QString& id, const QString& title)
{
    DownloadVideo record;
    record.id = id;
    record.title = title;
    record.url = "https://v.test/watch?v=" + id;
    auto result = std::make_unique<Video>();
    result->setRecord(record);
    return result;
}

inline QStringList backupStatusLines(const BackupDlg& dialog)
{
    QStringList lines;
    for (int i = 0; i < dialog.statusList()->count(); ++i)
        lines << dialog.statusList()->item(i)->text();
    return lines;
}

} // namespace BookmarkTesting
