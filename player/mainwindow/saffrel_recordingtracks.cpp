// A played recording with a song index: one song at a time on the seek
// slider, and the song display following the playing position.

#include "player/mainwindow/saffrel.h"

#include "bassqt/song.h"
#include "player/playback/appstream.h"
#include "qtextlib/timetexts.h"

#include <QLabel>

// Picks between a seek and a fresh start. If the listed file is already open as a local file, only
// the position moves, to the entry's start or to 0 without an entry, and updateCurrentTrack
// changes the display later. Otherwise the track list is replaced and playTrackEntry opens the
// file, which fails for a null entry.
bool Saffrel::playRecordingTrack(const QString& path, const QString& title, const TrackEntries& entries,
                                 const TrackEntry& entry)
{
    AppStream* current = currentStream();
    if (path == m_trackListPath && current && current->GetHChannel() && current->IsLocalFile()) {
        seekTo(current, entry ? entry->start : 0);
        return true;
    }
    m_trackListPath = path;
    m_trackListTitle = title;
    m_trackEntries = entries;
    m_currentTrackEntry = entry;
    const bool playing = playTrackEntry(path, title, entry);
    if (playing) {
        // The entry is not null here, because playTrackEntry returns false without one.
        showEntryLength(entry);
        m_fileDuration = int(entry->duration);
    }
    return playing;
}

// The null test comes first, so no file is opened without an entry to seek to.
bool Saffrel::playTrackEntry(const QString& path, const QString& title, const TrackEntry& entry)
{
    if (!entry || !playFile(path, title))
        return false;
    m_currentTrackEntry = entry;
    AppStream* stream = currentStream();
    if (!stream)
        return false;
    seekTo(stream, entry->start);
    showTrackEntry(stream, entry);
    return true;
}

// The first entry holding the position wins: an end is the next one's start.
void Saffrel::updateCurrentTrack(int positionSeconds)
{
    if (m_trackEntries.isEmpty() || !m_currentTrackEntry)
        return;
    for (const TrackEntry& entry : qAsConst(m_trackEntries)) {
        // With entries of 0 to 180 and 180 to 380 seconds, position 180 skips the first and
        // matches the second. A position in no entry leaves the display as it is.
        if (entry->start > positionSeconds || positionSeconds >= entry->start + entry->duration)
            continue;
        if (entry == m_currentTrackEntry)
            return;
        AppStream* stream = currentStream();
        if (!stream)
            return;
        clearTrackDisplay(stream);
        m_currentTrackEntry = entry;
        // The slider stays silent while code changes its range and value, since these are display
        // updates and not a user's seek.
        fileSlider->setEmitEnabled(false);
        showEntryLength(entry);
        fileSlider->setValue(0);
        fileSlider->setEmitEnabled(true);
        showTrackEntry(stream, entry);
        return;
    }
}

void Saffrel::showEntryLength(const TrackEntry& entry)
{
    fileSlider->setRange(0, int(entry->duration));
    QString text;
    QT_EXT::secondsToTimeText(int(entry->duration), text);
    fileLengthLabel->setText(text);
}

void Saffrel::showTrackEntry(AppStream* stream, const TrackEntry& entry)
{
    showCoverPicture(stream, entry->cover(), true);
    // The song is edited as a copy and set back before showTrackInfo, which is given only the
    // stream.
    BASS::Song song = stream->GetSongCopy();
    song.ParseArtistTitle(entry->songText);
    stream->SetSong(song);
    showTrackInfo(stream);
}

void Saffrel::slot_updateAudioSliderPos(int seconds)
{
    AppStream* current = currentStream();
    if (!current || !current->GetHChannel() || !current->IsLocalFile())
        return;
    // The slider counts from the start of the current entry: 30 in an entry starting at 180 seeks
    // to 210. Without an entry the value is the file position itself.
    const qint64 position = seconds + (m_currentTrackEntry ? m_currentTrackEntry->start : 0);
    if (position > 0)
        seekTo(current, position);
}

void Saffrel::seekTo(AppStream* stream, qint64 seconds)
{
    stream->ChannelSetPosition(stream->ChannelSeconds2Bytes(float(seconds)), BASS_POS_BYTE);
}
