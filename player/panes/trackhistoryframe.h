#pragma once

#include "player/panes/treebaseframe.h"

#include <QList>
#include <QSharedPointer>

class TreeTrackHistory;
namespace BASS {
class TrackInfo;
}

// The Track History pane: the window's history of songs, which the window
// hands over whole; the pane keeps none of its own. GUI thread only.
class TrackHistoryFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TrackHistoryFrame(QWidget* parent = nullptr);

    void setTracks(const QList<QSharedPointer<BASS::TrackInfo>>& tracks);
    // A song's bookmark changed; the rows show no bookmark, so nothing to do.
    void updateTrack(const BASS::TrackInfo* track);
    TreeTrackHistory* trackList() const { return m_list; }

private:
    TreeTrackHistory* m_list;
};
