/*
 * Serves shared song records to Qt views as rows and writes ticks back into them. setTracks swaps
 * the whole list inside a model reset; after that, views read through data, and a click reaches
 * flipTick through setData. Rows are counted through the virtual recordCount and ticked through
 * the virtual flipTick, so a subclass can put other records behind the same row logic. A row may
 * hold a null song, which the methods here check for.
 */
#include "player/panes/wishlistmodel.h"

namespace {

QString artistTitle(const BASS::TrackInfo& track)
{
    return track.GetArtistTitle(false);
}

} // namespace

WishListModel::WishListModel(QObject* parent, const QFont& font)
    : QAbstractItemModel(parent)
    , m_font(font)
    , m_songIcon(QStringLiteral(":/Saffrel/Resources/song.png"))
    , m_videoIcon(QStringLiteral(":/Saffrel/Resources/video.png"))
    , m_noVideoIdIcon(QStringLiteral(":/Saffrel/Resources/Video.ico"))
{
}

void WishListModel::setTracks(const TrackList& tracks, bool sort)
{
    beginResetModel();
    m_tracks = tracks;
    // Sorts the model's own list; the caller's list keeps its order.
    if (sort)
        sortByText(m_tracks, artistTitle);
    endResetModel();
}

void WishListModel::setTracks(const BASS::TrackInfoHash& tracks, bool sort)
{
    // A hash has no defined order, so without sorting the rows come in an arbitrary one.
    setTracks(tracks.values(), sort);
}

BASS::TrackInfo* WishListModel::trackAt(int row) const
{
    // value gives a null pointer for a row out of range, negative ones included. The list keeps
    // ownership, so the raw pointer must not be kept past the next setTracks unless something else
    // holds the song.
    return m_tracks.value(row).data();
}

QModelIndex WishListModel::indexOfTrack(const BASS::TrackInfo* track) const
{
    if (!track)
        return {};
    // Compares ids, not addresses, so another object for the same song finds the row too.
    const QString id = track->GetID();
    for (int row = 0; row < m_tracks.size(); ++row) {
        if (m_tracks.at(row) && m_tracks.at(row)->GetID() == id)
            return index(row, 0);
    }
    return {};
}

void WishListModel::checkAll(bool checked)
{
    for (const TrackPtr& track : qAsConst(m_tracks)) {
        if (track)
            track->SetChecked(checked);
    }
    refresh();
}

void WishListModel::allItems(TrackItems* items) const
{
    appendRecords(m_tracks, items, [](const BASS::TrackInfo& track) { return track.IsChecked(); }, false);
}

void WishListModel::checkedItems(TrackItems* items) const
{
    appendRecords(m_tracks, items, [](const BASS::TrackInfo& track) { return track.IsChecked(); }, true);
}

void WishListModel::refresh()
{
    emit dataChanged(QModelIndex(), QModelIndex());
}

QModelIndex WishListModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks against rowCount and columnCount, and so follows a subclass's recordCount; a
    // valid parent has no rows and gives an invalid index.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex WishListModel::parent(const QModelIndex&) const
{
    return {};
}

int WishListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Rows have no children: the list is flat.
int WishListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

Qt::ItemFlags WishListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

QVariant WishListModel::data(const QModelIndex& index, int role) const
{
    const BASS::TrackInfo* track = index.isValid() ? trackAt(index.row()) : nullptr;
    if (!track)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return artistTitle(*track);
    case Qt::CheckStateRole:
        return index.column() == 0 ? checkState(track->IsChecked()) : QVariant();
    case Qt::DecorationRole:
        return trackIcon(*track);
    case Qt::FontRole:
        return trackFont(*track);
    default:
        return {};
    }
}

QVariant WishListModel::trackIcon(const BASS::TrackInfo& track) const
{
    // Songs that are no video get the song icon; videos get one of two, depending on whether their
    // video id is known.
    if (!track.IsVideo())
        return m_songIcon;
    return track.IsVideoIDEmpty() ? m_noVideoIdIcon : m_videoIcon;
}

QVariant WishListModel::trackFont(const BASS::TrackInfo& track) const
{
    // An empty value leaves the view to use its own font.
    if (!track.HasVideoLink())
        return {};
    QFont italic = m_font;
    italic.setItalic(true);
    return italic;
}

bool WishListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flipTick stands last because it changes the song: it must run only after the role and the
    // index have passed.
    if (role == Qt::CheckStateRole && index.isValid() && index.column() == 0 && flipTick(index.row()))
        emit dataChanged(index, index, {Qt::CheckStateRole});
    return QAbstractItemModel::setData(index, value, role);
}

bool WishListModel::flipTick(int row)
{
    BASS::TrackInfo* track = trackAt(row);
    if (!track)
        return false;
    track->SetChecked(!track->IsChecked());
    return true;
}
