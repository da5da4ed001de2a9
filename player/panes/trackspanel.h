#pragma once

#include "player/music/lastfmtracks.h"
#include "player/panes/trackhistoryview.h"

#include <QList>

// The tracks of a music-discovery list as an HTML page, 50 to a page: each
// row a small play picture and the track's name; the host marks the
// playing track in bold. The panel keeps copies of the tracks, so a new
// request of the list's client leaves its rows whole. GUI thread only.
class TracksPanel : public TrackHistoryView
{
    Q_OBJECT
public:
    explicit TracksPanel(QWidget* parent = nullptr);

    // Tracks without a position number get no row; the rest keep their
    // order.
    void setTracks(const QList<LastFMTracks::Track*>& tracks);
    // Its name in bold, the one marked before plain again.
    void markPlayingTrack(const LastFMTracks::Track& track);
    // The marked track's name plain again; the mark stays.
    void unmarkTrack();
    // The first track with that position number, or null.
    LastFMTracks::Track* findTrack(int number);

signals:
    void signal_trackActivated(LastFMTracks::Track* track);

protected:
    QString rowTemplate() const override;
    // The play picture asks the host to play the track: no menu.
    void showPlayMenu(BASS::TrackInfo& track) override;

private:
    void showTrackName(const LastFMTracks::Track& track, bool bold);

    QList<LastFMTracks::Track> m_trackList;
    LastFMTracks::Track m_markedTrack;
    bool m_hasMarkedTrack = false;
};
