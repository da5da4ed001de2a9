#include "player/panes/treeartisttracks.h"

#include "bassqt/trackinfo.h"

#include <QStandardItemModel>

TreeArtistTracks::TreeArtistTracks(QWidget* parent, bool playButton, bool ownMenu)
    : QListView(parent)
    , m_playButton(playButton)
    , m_ownMenu(ownMenu)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit signal_trackActivated(trackAt(index.row())); });
}

void TreeArtistTracks::setTracks(const QList<TrackPtr>& tracks)
{
    m_model->clear();
    m_tracks = tracks;
    for (const TrackPtr& track : m_tracks) {
        auto* item = new QStandardItem(track->GetArtistTitle(false));
        item->setToolTip(item->text());
        item->setCheckable(true);
        m_model->appendRow(item);
    }
}

void TreeArtistTracks::setTracks(const QMap<QString, TrackPtr>& tracks)
{
    setTracks(tracks.values());
}

const BASS::TrackInfo* TreeArtistTracks::trackAt(int row) const
{
    return row >= 0 && row < m_tracks.size() ? m_tracks.at(row).data() : nullptr;
}

QList<const BASS::TrackInfo*> TreeArtistTracks::allTracks() const
{
    QList<const BASS::TrackInfo*> tracks;
    for (const TrackPtr& track : m_tracks)
        tracks << track.data();
    return tracks;
}

QList<const BASS::TrackInfo*> TreeArtistTracks::checkedTracks() const
{
    QList<const BASS::TrackInfo*> tracks;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row)->checkState() == Qt::Checked)
            tracks << trackAt(row);
    }
    return tracks;
}

void TreeArtistTracks::uncheckAll()
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row)->setCheckState(Qt::Unchecked);
}
