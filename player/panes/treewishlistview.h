#pragma once

#include "player/dialogs/applistview.h"
#include "player/panes/wishlistmodel.h"

class QAction;

// A list of songs that turns the user's gestures into signals carrying the
// song: activation (Enter, or the play button over a row), the context
// menu and a selection that has settled. It shows no menu and never
// changes the songs; the owner refills it whenever they change. Every
// call is harmless before the first fill. GUI thread only.
class TreeWishListView : public AppListView
{
    Q_OBJECT
public:
    explicit TreeWishListView(QWidget* parent = nullptr, bool playButton = false);

    // Replace the model, so the selection and the ticks shown start afresh
    // from the songs.
    void setTracks(const WishListModel::TrackList& tracks, bool sort);
    void setTracks(const BASS::TrackInfoHash& tracks, bool sort);

    bool isEmpty() const;
    QModelIndex indexOfTrack(const BASS::TrackInfo* track) const;
    BASS::TrackInfo* trackAt(int row) const;
    void checkAll(bool checked);
    void uncheckAll();
    void checkedItems(WishListModel::TrackItems* items) const;
    void allItems(WishListModel::TrackItems* items) const;
    // Repaints every row, as after a song was marked as having a video.
    void refresh();

signals:
    void signal_trackActivated(const BASS::TrackInfo* track);
    // Null over empty space.
    void signal_trackContextMenu(const BASS::TrackInfo* track);
    void signal_trackSelected(const BASS::TrackInfo* track);

public slots:
    void slot_Activated(const QModelIndex& index);
    // The play button acts on the row it was shown over, not the selection.
    void slot_Play();

protected:
    void selectionSettled(QModelIndex& index) override;
    void itemContextMenu(QModelIndex index) override;
    virtual void activateIndex(const QModelIndex& index);

    WishListModel* wishListModel() const { return m_model; }
    // The new model goes in before the old one and its selection are
    // deleted, so the view never shows a deleted model.
    void installModel(WishListModel* model);

private:
    template <typename Tracks>
    void fillModel(const Tracks& tracks, bool sort);

    WishListModel* m_model = nullptr;
    QAction* m_playAction;
};
