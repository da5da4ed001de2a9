// The track history of the running program: every track a stream
// announces, once, oldest first, up to the MaxTrackHistory setting.

#include "player/mainwindow/saffrel.h"

#include "bassqt/trackinfo.h"
#include "player/panes/trackhistoryframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"

void Saffrel::addToTrackHistory(AppStream* stream)
{
    const BASS::TrackInfo& track = stream->trackInfo();
    if (track.IsArtistEmpty() || track.GetArtist().contains(QLatin1Char('=')))
        return;
    const TrackHistory sameKey = historyEntriesWithKey(track.GetKey());
    if (!sameKey.isEmpty()) {
        if (sameKey.first()->GetFile() != track.GetFile()) {
            sameKey.first()->SetFile(track.GetFile());
            showTrackHistory();
        }
        return;
    }
    for (const QSharedPointer<BASS::TrackInfo>& entry : qAsConst(m_trackHistory)) {
        if (entry->IsSame(track))
            return;
    }
    if (!m_trackHistory.isEmpty() && uint(m_trackHistory.size()) >= AppSettings::instance().GetMaxTrackHistory())
        m_trackHistory.removeFirst();
    auto entry = QSharedPointer<BASS::TrackInfo>::create(track);
    entry->SetDateTimeNow();
    // A title a second across stations: the map, not a database file per
    // title. Until it is read, its end marks the history.
    if (!m_bookmarksRead)
        readBookmarks(false);
    if (isSongBookmarked(*entry))
        entry->SetWishList(true);
    m_trackHistory.append(entry);
    if (!showTrackHistory())
        m_trackHistoryChanged = true;
}

// The Track History pane shows the history again when it is the current
// pane; another pane leaves it for the pane's next showing.
bool Saffrel::showTrackHistory()
{
    if (!isTrackHistoryPaneCurrent())
        return false;
    showLoadingStatus();
    if (auto* pane = qobject_cast<TrackHistoryFrame*>(trackHistoryPane()))
        pane->setTracks(m_trackHistory);
    return true;
}

// Every entry of the same song: a bookmark is the song's, whichever
// station played it.
void Saffrel::updateTrackBookmarkViews(const BASS::TrackInfo* track)
{
    const QString id = track->GetBookmarkID();
    for (const QSharedPointer<BASS::TrackInfo>& entry : qAsConst(m_trackHistory)) {
        if (entry->GetBookmarkID() == id)
            entry->SetWishList(track->IsWishList());
    }
    if (auto* pane = qobject_cast<TrackHistoryFrame*>(trackHistoryPane()))
        pane->updateTrack(track);
}

bool Saffrel::isTrackHistoryPaneCurrent() const
{
    QWidget* pane = trackHistoryPane();
    return pane && tabsFrame && tabsFrame->currentPane() == pane;
}

Saffrel::TrackHistory Saffrel::historyEntriesWithKey(const QString& key) const
{
    TrackHistory entries;
    for (const QSharedPointer<BASS::TrackInfo>& entry : m_trackHistory) {
        if (entry->GetKey() == key)
            entries.append(entry);
    }
    return entries;
}
