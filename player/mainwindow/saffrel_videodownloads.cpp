// The window's video downloads: dropped video links, the panes' download
// links and the video player's download command go to the Downloads pane.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treedownloads.h"
#include "player/panes/treetabsframe.h"

namespace {

// The video player's caption of its download button.
const uint kDownloadCaptionCommand = 10;

} // namespace

QWidget* Saffrel::downloadsPane() const
{
    return paneOfType(TreeTabsFrame::DownloadsPane);
}

bool Saffrel::isDownloadingVideos() const
{
    auto* pane = qobject_cast<TreeDownloads*>(downloadsPane());
    return pane && pane->isDownloading();
}

void Saffrel::cancelVideoDownloads()
{
    if (auto* pane = qobject_cast<TreeDownloads*>(downloadsPane()))
        pane->cancelAll(true);
}

// The pane refuses a video it lists or looks up already; the video
// player's button gets its caption back either way.
void Saffrel::slot_downloadVideo(const QString& address)
{
    auto* pane = qobject_cast<TreeDownloads*>(downloadsPane());
    if (!pane)
        return;
    if (pane->downloadVideo(address))
        showPane(TreeTabsFrame::DownloadsPane, true);
    sendPlayerCommand(kDownloadCaptionCommand, tr("Download Again"), false);
}
