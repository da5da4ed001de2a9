#pragma once

#include "player/storage/sqlitedatabase.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>

class Video;
namespace BASS {
class TrackInfo;
}

// The bookmarks ("wish list") of tracks and videos and the videos seen:
// tables WishListTracks, WishListVideos and Videos of the database
// "Application". Every method opens the file for its statement and
// closes it again; a write that changes no row leaves the driver's text
// as the error text. Reads add to the caller's container, and only a
// read that ended: one that gives up past its rows or time adds nothing.
// A file whose tables are not plain ones of the shipped columns is kept
// aside and replaced by the shipped empty file (see SqliteDatabase).
//
// Used on the thread that made it: the program's object on the GUI
// thread, a read of every bookmark on a worker's own object.
class AppDatabase : public SqliteDatabase
{
    Q_OBJECT
public:
    using TrackMap = QHash<QString, QSharedPointer<BASS::TrackInfo>>;
    using VideoMap = QMap<QString, QSharedPointer<Video>>;
    using VideoList = QList<QSharedPointer<Video>>;

    static AppDatabase& instance();

    explicit AppDatabase(QObject* parent = nullptr);
    ~AppDatabase() override;

    QString filePath() override;
    DatabaseSchema schema() const override;
    QString emptyFilePath() const override;
    QString notOursText(const QString& path) const override;

    // A read gives up past these: a file the program wrote holds far fewer
    // rows and reads them far sooner.
    static const int kMostRows = 200000;
    static const int kMostReadMs = 10000;

    // Nothing for a track without artist.
    void addWishListTrack(const BASS::TrackInfo& track);
    void removeWishListTrack(const BASS::TrackInfo& track);
    bool isTrackInWishList(const BASS::TrackInfo& track);
    void wishListTracks(TrackMap& tracks);
    void clearWishLists();

    void addWishListVideo(const Video& video);
    void removeWishListVideo(const QString& videoId);
    bool isVideoInWishList(const QString& videoId);
    void setWishListVideoTitle(const QString& videoId, const QString& title);
    void wishListVideos(VideoMap& videos);

    // Status 0: every row.
    void downloads(VideoMap& videos, int status);
    // Highest status (the latest received) first; count 0 or less: all.
    void latestVideos(VideoList& videos, int count);
    // A known video gets its status, a new one is inserted.
    void saveDownload(const Video& video);
    void setDownloadStatus(const QString& videoId, int status);

private:
    void insertVideo(const QString& table, const Video& video);
    bool containsVideo(const QString& table, const QString& videoId);
    void selectVideos(const QString& statement, const QVariantList& values, VideoMap* map, VideoList* list);
    void deleteAll(const QString& table);

    // One write; a write that changes no row stores the driver's text.
    void write(const QString& statement, const QVariantList& values);
    bool hasRow(const QString& statement, const QVariantList& values);
};
