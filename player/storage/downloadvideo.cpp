/*
 * Copies a video record field by field, as QObject itself cannot be copied.
 */
#include "player/storage/downloadvideo.h"

DownloadVideo::DownloadVideo(QObject* parent)
    : QObject(parent)
{
}

DownloadVideo::DownloadVideo(const DownloadVideo& other)
    : QObject(nullptr)
{
    *this = other;
}

DownloadVideo& DownloadVideo::operator=(const DownloadVideo& other)
{
    id = other.id;
    title = other.title;
    url = other.url;
    data = other.data;
    thumbnail = other.thumbnail;
    duration = other.duration;
    status = other.status;
    embeddingAllowed = other.embeddingAllowed;
    // Only the pointer is copied: both records then refer to the same bytes.
    image = other.image;
    return *this;
}
