#pragma once

#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QObject>
#include <QString>

class Video;
namespace BASS {
class TrackInfo;
}

// The signed-in account's song and video bookmarks on the maker's
// bookmarks service: one request per bookmark added or removed, each ending
// with signal_trackFinished (the track or video id and an empty status, or
// "Failed - " and the reason). Without a signed-in account nothing is
// sent. GUI thread only.
class TrackAPI : public QObject
{
    Q_OBJECT
public:
    explicit TrackAPI(QObject* parent = nullptr);
    // Pending bookmark requests end unreported.
    ~TrackAPI() override;

    bool addTrack(BASS::TrackInfo* track);
    bool removeTrack(BASS::TrackInfo* track);
    bool addVideo(Video* video);
    bool removeVideo(const QString& videoId);
    void abortUploads();
    // The own error text once, else the bookmark client's last error.
    QString errorText();

signals:
    void signal_trackFinished(const QString& id, const QString& status);

public slots:
    void slot_httpUploadReady(const QT_EXT::QHttpExt::httpInfo* record);

private:
    // path and its parameters after "userid=<user id>&"; the id is what
    // signal_trackFinished reports.
    bool sendUpload(const QString& path, const QString& parameters, const QString& id);

    QT_EXT::QHttpExt httpUpload;
    QMap<int, QString> uploadRequests;
    QString errorMessage;
};
