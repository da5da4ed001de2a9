#include "videoplayer/videolistbrowser.h"

VideoListBrowser::VideoListBrowser(QWidget* parent)
    : AppBrowser(parent)
{
}

void VideoListBrowser::slot_videoClicked(const QString& id)
{
    emit signal_videoClicked(id);
}
