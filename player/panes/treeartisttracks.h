#pragma once

#include <QListView>

// The song list of the music panes: the top tracks and playlist pages of
// the albums view and the playlist pane's list. The owning pane fills it.
// GUI thread only.
class TreeArtistTracks : public QListView
{
    Q_OBJECT
public:
    // With playButton each row shows a play button under the mouse; with
    // ownMenu the list opens its own context menu for its songs.
    TreeArtistTracks(QWidget* parent, bool playButton, bool ownMenu);

    bool hasPlayButton() const { return m_playButton; }
    bool hasOwnMenu() const { return m_ownMenu; }

private:
    bool m_playButton;
    bool m_ownMenu;
};
