#pragma once

#include <QObject>
#include <QString>

class QByteArray;

// The data of one video, copied by value (the copy has no parent). The
// image bytes are not owned here: the Video that holds the record
// deletes them.
//
// GUI thread only.
class DownloadVideo : public QObject
{
    Q_OBJECT
public:
    explicit DownloadVideo(QObject* parent = nullptr);
    DownloadVideo(const DownloadVideo& other);
    DownloadVideo& operator=(const DownloadVideo& other);

    // The id on the video site; empty for an empty video.
    QString id;
    QString title;
    // The watch page.
    QString url;
    // The JSON text the video was built from, or a save path.
    QString data;
    QString thumbnail;
    // Seconds, as decimal text.
    QString duration;
    // A download state, or the time a video was received (seconds since 1970).
    int status = 0;
    bool embeddingAllowed = false;
    QByteArray* image = nullptr;
};
