#include "player/panes/trackhistorymodel.h"

#include "bassqt/trackinfo.h"

TrackHistoryModel::TrackHistoryModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TrackHistoryModel::setHeaderLabels(const QStringList& labels)
{
    m_headerLabels = labels;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// The window hands its whole list after each song: a full refill of a long
// history would lay out every row of the views again.
void TrackHistoryModel::setTracks(const QList<TrackPtr>& tracks)
{
    const int dropped = droppedOldest(tracks);
    if (dropped < 0) {
        replaceTracks(tracks);
        return;
    }
    removeOldestRows(dropped);
    const int kept = m_tracks.size() - dropped;
    m_tracks = tracks;
    addNewestRows(kept);
}

int TrackHistoryModel::droppedOldest(const QList<TrackPtr>& tracks) const
{
    if (m_tracks.isEmpty() || tracks.isEmpty())
        return -1;
    const int dropped = m_tracks.indexOf(tracks.first());
    const int kept = m_tracks.size() - dropped;
    if (dropped < 0 || kept > tracks.size())
        return -1;
    for (int index = 1; index < kept; ++index) {
        if (m_tracks.at(dropped + index) != tracks.at(index))
            return -1;
    }
    return dropped;
}

void TrackHistoryModel::replaceTracks(const QList<TrackPtr>& tracks)
{
    beginResetModel();
    m_tracks = tracks;
    m_shown = shownFrom(0);
    endResetModel();
}

// The oldest songs are the bottom rows; the indexes of the songs that stay
// move down by as many as went.
void TrackHistoryModel::removeOldestRows(int dropped)
{
    int gone = 0;
    while (gone < m_shown.size() && m_shown.at(gone) < dropped)
        ++gone;
    if (gone > 0) {
        const int rows = m_shown.size();
        beginRemoveRows(QModelIndex(), rows - gone, rows - 1);
        m_shown.remove(0, gone);
        endRemoveRows();
    }
    for (int& index : m_shown)
        index -= dropped;
}

// The new rows go in at once: one insertion per song would move every row
// below it each time.
void TrackHistoryModel::addNewestRows(int from)
{
    const QVector<int> added = shownFrom(from);
    if (added.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, added.size() - 1);
    m_shown += added;
    endInsertRows();
}

QVector<int> TrackHistoryModel::shownFrom(int from) const
{
    QVector<int> shown;
    shown.reserve(m_tracks.size() - from);
    for (int index = from; index < m_tracks.size(); ++index) {
        const TrackPtr& track = m_tracks.at(index);
        if (track && !track->IsArtistEmpty())
            shown.append(index);
    }
    return shown;
}

TrackHistoryModel::TrackPtr TrackHistoryModel::trackAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return {};
    return m_tracks.at(m_shown.at(m_shown.size() - 1 - row));
}

int TrackHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown.size();
}

int TrackHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrackHistoryModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const TrackPtr track = trackAt(index.row());
    if (!track)
        return {};
    switch (index.column()) {
    case ArtistColumn: return track->GetArtist();
    case SongColumn: return track->GetTitle();
    case StationColumn: return track->GetStation();
    case TimeColumn: return track->GetTimeText();
    default: return {};
    }
}

QVariant TrackHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_headerLabels.value(section);
}

// The rows have no children, so a view lays a long list out without asking.
Qt::ItemFlags TrackHistoryModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren;
}
