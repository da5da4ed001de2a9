#pragma once

#include "videoplayer/videoformat.h"

#include <QString>

// What one download saves: the video, where to, and which of its formats.
class VideoDownloadItem
{
public:
    QString videoId;
    QString folder;
    QString title;
    QString thumbnail;
    VideoFormat format;
};
