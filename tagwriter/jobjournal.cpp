/*
 * Converts songs to the text records the journal stores and back, with TrackInfo's field numbers
 * as list positions.
 */
#include "tagwriter/jobjournal.h"

#include "tagwriter/logcategories.h"
#include "tagwriter/trackinfo.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kJournalName = QStringLiteral("tagjobs.json");

} // namespace

JobJournal::JobJournal(const QString& path)
    : m_journal(path, TrackInfo::FieldCount, &lcTagJobs)
{
}

// The folder contains the application name, so main sets that name before it creates the window.
QString JobJournal::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(kJournalName);
}

QStringList JobJournal::recordOf(const BASS::Song& song)
{
    // The fields are assigned by index, which needs a list that already has its entries.
    QStringList record = TrackInfo::emptyRecord();
    record[TrackInfo::Artist] = song.GetArtist();
    record[TrackInfo::Title] = song.GetTitle(false);
    record[TrackInfo::Album] = song.GetAlbum();
    record[TrackInfo::CoverArt] = song.GetCoverArt();
    record[TrackInfo::Comment] = song.GetComment();
    record[TrackInfo::Lyrics] = song.GetLyrics();
    record[TrackInfo::File] = song.GetFile();
    return record;
}

// Goes through TrackInfo like TagManager::addSong, so a resumed job is built the same way as a new
// one.
BASS::Song JobJournal::songOf(const QStringList& record)
{
    TrackInfo job;
    job.setRecord(record);
    return job.toSong();
}
