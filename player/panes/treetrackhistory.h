#pragma once

#include "player/panes/treebase.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>

class QEvent;
namespace BASS {
class TrackInfo;
}

// The songs of the window's track history, newest on top: artist, song,
// station and time. The list shares the window's tracks until the next
// fill; each row's record carries the key of its track. GUI thread only.
class TreeTrackHistory : public TreeBase
{
    Q_OBJECT
public:
    explicit TreeTrackHistory(QWidget* parent = nullptr);

    // Replaces every row; the list's last track ends on top.
    void setTracks(const QList<QSharedPointer<BASS::TrackInfo>>& tracks);
    // Null for a row without record.
    BASS::TrackInfo* trackOfItem(const QTreeWidgetItem* item) const;

    void initList() override;
    void itemActivated(QTreeWidgetItem* item, int column) override;
    void onSelectionChanged() override;

signals:
    void signal_trackSelected(const BASS::TrackInfo* track);

protected:
    void changeEvent(QEvent* event) override;

private:
    // On top; nothing for a track without artist.
    void addTrackRow(const QSharedPointer<BASS::TrackInfo>& track);
    void reportTrackOf(const QTreeWidgetItem* item);

    QHash<quint64, QSharedPointer<BASS::TrackInfo>> m_tracks;
};
