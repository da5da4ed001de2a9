#pragma once

#include "player/storage/downloadvideo.h"
#include "qtextlib/jsonparser.h"
#include "qtextlib/qhttpext.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class Video;
namespace BASS {
class TrackInfo;
}

// The signed-in account's song and video bookmarks on the maker's
// bookmarks service: one request per bookmark added or removed, each ending
// with signal_trackFinished (the track or video id and an empty status, or
// "Failed - " and the reason), and the account's whole song and video lists
// for a restore. Without a signed-in account nothing is sent. GUI thread
// only.
class TrackAPI : public QObject
{
    Q_OBJECT
public:
    explicit TrackAPI(QObject* parent = nullptr);
    // Pending bookmark requests end unreported.
    ~TrackAPI() override;

    // The song list of the user the caller asked for (the "Username:"
    // prompt, offered with the account's name); an empty answer sends
    // nothing.
    bool downloadTracks(const QString& userName);
    // The video list of the signed-in account.
    bool downloadVideos();
    bool addTrack(BASS::TrackInfo* track);
    bool removeTrack(BASS::TrackInfo* track);
    bool addVideo(Video* video);
    bool removeVideo(const QString& videoId);
    void abortUploads();
    // The own error text once, else the bookmark client's last error.
    QString errorText();
    // The songs and videos of the last list reply of each kind.
    const QList<QSharedPointer<BASS::TrackInfo>>& tracks() const { return trackList; }
    const QList<QSharedPointer<Video>>& videos() const { return videoList; }

signals:
    void signal_trackFinished(const QString& id, const QString& status);
    // A list download ended, whether it failed or not.
    void signal_audioTracksFinished();
    void signal_videoTracksFinished();

public slots:
    void slot_httpUploadReady(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_httpDownloadTracksReady(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_httpDownloadVideosReady(const QT_EXT::QHttpExt::httpInfo* record);
    // The members of the list replies' bookmark objects, each object's
    // "Artist" first.
    void signal_trackFound(const QString& key, const QString& text, const QVariant& value);
    void signal_videoFound(const QString& key, const QString& text, const QVariant& value);

private:
    // path and its parameters after "userid=<user id>&"; the id is what
    // signal_trackFinished reports.
    bool sendUpload(const QString& path, const QString& parameters, const QString& id);
    bool sendDownload(QT_EXT::QHttpExt& client, int type, const QString& userName);
    // False for a reply that is not pending: it changes nothing. A failed
    // one is shown and keeps the list.
    bool takeListReply(const QT_EXT::QHttpExt::httpInfo* record);

    QT_EXT::QHttpExt httpDownloadTracks;
    QT_EXT::QHttpExt httpDownloadVideos;
    QT_EXT::QHttpExt httpUpload;
    QMap<int, QString> uploadRequests;
    QMap<int, QString> downloadRequests;
    QList<QSharedPointer<BASS::TrackInfo>> trackList;
    QList<QSharedPointer<Video>> videoList;
    QT_EXT::JsonParser trackParser;
    QT_EXT::JsonParser videoParser;
    // Not cleared between a reply's videos: a member one lacks keeps the
    // previous video's value.
    DownloadVideo videoRecord;
    Video* currentVideo = nullptr;
    BASS::TrackInfo* currentTrack = nullptr;
    QString errorMessage;
};
