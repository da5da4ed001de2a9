/*
 * Puts the song tree in the centre of a titled pane and passes each song list straight on to it; a
 * change to a single track alters nothing here.
 */
#include "player/panes/trackhistoryframe.h"

#include "player/panes/treetrackhistory.h"

TrackHistoryFrame::TrackHistoryFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
    , m_list(new TreeTrackHistory(this))
{
    setObjectName(QStringLiteral("TrackHistoryFrame"));
    setHeaderText(tr("Track History"));
    setCenterWidget(m_list);
}

void TrackHistoryFrame::setTracks(const QList<QSharedPointer<BASS::TrackInfo>>& tracks)
{
    m_list->setTracks(tracks);
}

void TrackHistoryFrame::updateTrack(const BASS::TrackInfo* track)
{
    Q_UNUSED(track)
}
