/*
 * Shows a model of songs and reports gestures on its rows as signals with the song. Each fill
 * builds a new model and swaps it in through installModel(), the one place where m_model changes.
 * Activation and the play button both end in the virtual activateIndex(), so a derived list
 * changes what is reported by overriding that and the two other hooks.
 */
#include "player/panes/treewishlistview.h"

#include "player/storage/stylesheets.h"

#include <QAction>
#include <QItemSelectionModel>

namespace {

// The play button sits over the row's own icon.
const int kPlayButtonOffset = 20;

} // namespace

TreeWishListView::TreeWishListView(QWidget* parent, bool playButton)
    : AppListView(parent)
    , m_playAction(new QAction(this))
{
    applyStyleSheet(this);
    // Every row is one line with one icon; a uniform height keeps long
    // lists quick to lay out.
    setUniformItemSizes(true);
    connect(this, &QAbstractItemView::activated, this, &TreeWishListView::slot_Activated);
    // The action is connected even when no play button is asked for; it is then just not put over
    // the rows.
    connect(m_playAction, &QAction::triggered, this, &TreeWishListView::slot_Play);
    if (playButton)
        addIconMenuItem(m_playAction, QStringLiteral(":/Saffrel/Resources/playing.ico"), kPlayButtonOffset);
}

// One body for both the list and the hash of songs. The model is filled before it is installed, so
// the view meets it complete.
template <typename Tracks>
void TreeWishListView::fillModel(const Tracks& tracks, bool sort)
{
    auto* model = new WishListModel(this, font());
    model->setTracks(tracks, sort);
    installModel(model);
}

void TreeWishListView::setTracks(const WishListModel::TrackList& tracks, bool sort)
{
    fillModel(tracks, sort);
}

void TreeWishListView::setTracks(const BASS::TrackInfoHash& tracks, bool sort)
{
    fillModel(tracks, sort);
}

void TreeWishListView::installModel(WishListModel* model)
{
    WishListModel* oldModel = m_model;
    // Must be read before setModel(), which gives the view a new selection model and leaves the
    // old one for the caller to delete.
    QItemSelectionModel* oldSelection = selectionModel();
    // Set before the view switches, so anything that asks this class during setModel() already
    // gets the new model.
    m_model = model;
    setModel(model);
    // On the first fill both old pointers are null, and deleting null does nothing.
    delete oldSelection;
    delete oldModel;
}

bool TreeWishListView::isEmpty() const
{
    return !m_model || m_model->isEmpty();
}

QModelIndex TreeWishListView::indexOfTrack(const BASS::TrackInfo* track) const
{
    return m_model ? m_model->indexOfTrack(track) : QModelIndex();
}

BASS::TrackInfo* TreeWishListView::trackAt(int row) const
{
    return m_model ? m_model->trackAt(row) : nullptr;
}

void TreeWishListView::checkAll(bool checked)
{
    if (m_model)
        m_model->checkAll(checked);
}

void TreeWishListView::uncheckAll()
{
    if (m_model)
        m_model->uncheckAll();
}

void TreeWishListView::checkedItems(WishListModel::TrackItems* items) const
{
    if (m_model)
        m_model->checkedItems(items);
}

void TreeWishListView::allItems(WishListModel::TrackItems* items) const
{
    if (m_model)
        m_model->allItems(items);
}

void TreeWishListView::refresh()
{
    if (m_model)
        m_model->refresh();
}

void TreeWishListView::slot_Activated(const QModelIndex& index)
{
    activateIndex(index);
}

void TreeWishListView::slot_Play()
{
    // Takes the same path as Enter, but with the row the button was shown over.
    activateIndex(iconMenuIndex());
}

void TreeWishListView::selectionSettled(QModelIndex& index)
{
    emit signal_trackSelected(trackAt(index.row()));
}

void TreeWishListView::itemContextMenu(QModelIndex index)
{
    emit signal_trackContextMenu(trackAt(index.row()));
}

void TreeWishListView::activateIndex(const QModelIndex& index)
{
    emit signal_trackActivated(trackAt(index.row()));
}
