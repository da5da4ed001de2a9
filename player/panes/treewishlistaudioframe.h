#pragma once

#include "bassqt/trackinfo.h"
#include "player/panes/treebaseframe.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class QAction;
class TreeImageFrame;
class TreeWishListView;

// The songs page of the Bookmarks pane: the window's bookmarked songs,
// sorted by "artist - title", each with a tick for the bulk actions, and
// the cover of the selected song below them. The window owns the
// bookmarks; the page rebuilds its list from them after every change and
// hands the user's requests back as signals. GUI thread only.
class TreeWishListAudioFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;
    using TrackMap = QHash<QString, TrackPtr>;

    explicit TreeWishListAudioFrame(QWidget* parent = nullptr);

    // The list and the picture frame are made once.
    void initPane() override;
    TreeWishListView* listView() const { return m_list; }
    TreeImageFrame* imageFrame() const { return m_imageFrame; }

    void loadTracks(const TrackMap& tracks);
    // The window changed its bookmarks; the list follows its hash.
    void addTrack(const BASS::TrackInfo* track);
    void removeTrack(const BASS::TrackInfo* track);
    void updateTrack(const BASS::TrackInfo* track);

    void checkAll(bool checked);
    QList<const BASS::TrackInfo*> checkedTracks() const;

    // The menu's commands, by the ids of their actions.
    enum ActionId : int {
        GoogleAction = 2,
        YoutubeAction = 3,
        ArtistTracksAction = 4,
        PlayAction = 5,
        BookmarkAction = 6,
        RemoveAction = 7,
        PropertiesAction = 8,
        AddToPlaylistAction = 10,
        AddAsVideoAction = 11
    };
    // On the current song, which is forgotten afterwards.
    virtual void doAction(int id);
    QAction* actionById(int id) const;

    // The one way the pages hand songs to the Playlist pane; as videos,
    // one without an id is found by its text when played.
    static void sendToPlaylist(const BASS::TrackInfoList& tracks, bool asVideo);

signals:
    void signal_addToWishList(const BASS::TrackInfo* track);
    void signal_removeFromWishList(const BASS::TrackInfo* track);
    void signal_updateWishList(const BASS::TrackInfo* track);

public slots:
    void slot_Action(QAction* action);
    void slot_trackActivated(const BASS::TrackInfo* track);
    void slot_trackContextMenu(const BASS::TrackInfo* track);
    void slot_trackSelected(const BASS::TrackInfo* track);
    virtual void slot_setImageFinished(const QString& location);
    void slot_labelMouseButtonLeft(QWidget* label, const QPoint& position);

protected:
    struct PictureFrameShape
    {
        int height;
        int labelWidth;
        QString cacheName;
    };
    // The list is made by the page that shows it; the frame takes it as
    // centre widget.
    virtual TreeWishListView* createList();
    virtual PictureFrameShape pictureFrameShape() const;
    // The menu of the current row, as a right click on the picture asks.
    virtual void showCurrentRowMenu();
    // The action list without the ids left out.
    void execMenu(const QList<int>& leftOut);
    // Empties the label and shows the location's picture, when it is a web
    // address or a regular file; false for anything else.
    bool requestPicture(const QString& location);
    bool isCtrlHeld() const;

private:
    void createActions();
    void reloadFromWindow();
    TrackPtr sharedTrack(const BASS::TrackInfo* track) const;
    void showTrackMenu(const TrackPtr& track);
    // Edits a copy in the properties dialog; the window stores it after OK.
    void editProperties(const BASS::TrackInfo& track);
    // The ticked songs, else the menu's song, as Playlist pane lines.
    void addToPlaylist(const BASS::TrackInfo& menuTrack, bool asVideo);

    QList<QAction*> m_actions;
    TreeWishListView* m_list = nullptr;
    TreeImageFrame* m_imageFrame = nullptr;
    TrackMap m_tracks;
    TrackPtr m_current;
    // Picture location to the song whose picture was asked for.
    QHash<QString, TrackPtr> m_pictures;
};
