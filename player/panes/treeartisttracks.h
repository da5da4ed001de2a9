#pragma once

#include <QList>
#include <QListView>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class QStandardItemModel;
namespace BASS {
class TrackInfo;
}

// The song list of the music panes: the top tracks and playlist pages of
// the albums view and the playlist pane's list. The owning pane fills it;
// each row ("artist - title") has a tick for the bulk actions. GUI thread
// only.
class TreeArtistTracks : public QListView
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;

    // With playButton each row shows a play button under the mouse; with
    // ownMenu the list opens its own context menu for its songs.
    TreeArtistTracks(QWidget* parent, bool playButton, bool ownMenu);

    bool hasPlayButton() const { return m_playButton; }
    bool hasOwnMenu() const { return m_ownMenu; }

    // The rows in the given order; the map's rows in key order.
    void setTracks(const QList<TrackPtr>& tracks);
    void setTracks(const QMap<QString, TrackPtr>& tracks);
    // Null for a row that is not there.
    const BASS::TrackInfo* trackAt(int row) const;
    int trackCount() const { return m_tracks.size(); }
    QList<const BASS::TrackInfo*> allTracks() const;
    QList<const BASS::TrackInfo*> checkedTracks() const;
    void uncheckAll();
    QStandardItemModel* trackModel() const { return m_model; }

signals:
    void signal_trackActivated(const BASS::TrackInfo* track);

private:
    bool m_playButton;
    bool m_ownMenu;
    QStandardItemModel* m_model;
    QList<TrackPtr> m_tracks;
};
