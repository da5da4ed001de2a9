#include "player/panes/treeartisttracks.h"

TreeArtistTracks::TreeArtistTracks(QWidget* parent, bool playButton, bool ownMenu)
    : QListView(parent)
    , m_playButton(playButton)
    , m_ownMenu(ownMenu)
{
}
