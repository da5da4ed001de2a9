#include "player/panes/treetrackhistory.h"

#include "bassqt/trackinfo.h"
#include "player/storage/treeitem.h"

#include <QEvent>
#include <QHeaderView>

namespace {

const int kTrackRowType = 2;
const int kTrackIconSize = 64;
const int kTrackColumnWidth = 150;

} // namespace

TreeTrackHistory::TreeTrackHistory(QWidget* parent)
    : TreeBase(parent)
{
    setIconSize(QSize(kTrackIconSize, kTrackIconSize));
    setContextMenuPolicy(Qt::CustomContextMenu);
    initList();
}

void TreeTrackHistory::initList()
{
    TreeBase::initList();
    header()->setFont(font());
    setHeaderLabels({tr("Artist"), tr("Song"), tr("Station"), tr("Time")});
    header()->setStretchLastSection(true);
    for (int column = 0; column < 3; ++column)
        setColumnWidth(column, kTrackColumnWidth);
    header()->setSectionsMovable(false);
    setSortingEnabled(false);
    setAlternatingRowColors(false);
    setIndentation(0);
    setHeaderMenuEnabled(true);
    setIconSize(QSize(kTrackIconSize, kTrackIconSize));
}

void TreeTrackHistory::setTracks(const QList<QSharedPointer<BASS::TrackInfo>>& tracks)
{
    clearList();
    m_tracks.clear();
    setListLoaded(true);
    for (const QSharedPointer<BASS::TrackInfo>& track : tracks)
        addTrackRow(track);
}

void TreeTrackHistory::addTrackRow(const QSharedPointer<BASS::TrackInfo>& track)
{
    if (!track || track->GetArtist().isEmpty())
        return;
    QString artist;
    QString title;
    track->GetArtistAndTitle(artist, title);
    QTreeWidgetItem* row = addRow(nullptr, kTrackRowType, QIcon(), false);
    const quint64 key = quint64(m_tracks.size()) + 1;
    m_tracks.insert(key, track);
    itemRecord(row)->setId(key);
    row->setText(0, artist);
    row->setText(1, title);
    row->setText(2, track->GetStation());
    row->setText(3, track->GetTimeText());
    insertTopLevelItem(0, takeTopLevelItem(indexOfTopLevelItem(row)));
}

BASS::TrackInfo* TreeTrackHistory::trackOfItem(const QTreeWidgetItem* item) const
{
    const TreeItem* record = item ? itemRecord(item) : nullptr;
    return record ? m_tracks.value(record->id()).data() : nullptr;
}

void TreeTrackHistory::reportTrackOf(const QTreeWidgetItem* item)
{
    if (const BASS::TrackInfo* track = trackOfItem(item))
        emit signal_trackSelected(track);
}

void TreeTrackHistory::itemActivated(QTreeWidgetItem* item, int)
{
    reportTrackOf(item);
}

void TreeTrackHistory::onSelectionChanged()
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (!rows.isEmpty())
        reportTrackOf(rows.first());
}

void TreeTrackHistory::changeEvent(QEvent* event)
{
    TreeBase::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        header()->setFont(font());
}
