/*
 * Builds the SQL for the three bookmark and video tables and runs it. Changes go through write(),
 * yes-or-no questions through hasRow(), and whole rows come back through wishListTracks() and
 * selectVideos(). Each statement gets a connection object of its own that lasts for the try block,
 * and an SqliteException ends here as a log entry or a report, not in the caller. Inserts and
 * reads go by column position, so schema(), the '?' lists and the query.value() numbers have to
 * change together.
 */
#include "player/storage/appdatabase.h"

#include "bassqt/trackinfo.h"
#include "player/storage/appsettings.h"
#include "player/storage/databasereadlimit.h"
#include "player/storage/downloadvideo.h"
#include "player/storage/sqlitedatabaseconn.h"
#include "player/storage/sqliteexception.h"
#include "player/storage/video.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kName = QStringLiteral("Application");
const QString kTracks = QStringLiteral("WishListTracks");
const QString kWishVideos = QStringLiteral("WishListVideos");
const QString kVideos = QStringLiteral("Videos");

QString withTable(const QString& statement, const QString& table)
{
    // SQL cannot bind a table name, so it is pasted in; the names that reach this are the
    // constants above, not input. 'delete from {1}' with kVideos becomes 'delete from Videos'.
    return QString(statement).replace(QStringLiteral("{1}"), table);
}

// The status column is an unsigned 32-bit number.
QVariant statusValue(int status)
{
    // A status of -1 is stored as 4294967295, and selectVideos turns it back into -1 with toUInt()
    // and the cast.
    return QVariant(static_cast<uint>(status));
}

} // namespace

AppDatabase& AppDatabase::instance()
{
    // Made at the first call and tied to the calling thread, which therefore has to be the GUI
    // thread.
    static AppDatabase database;
    return database;
}

AppDatabase::AppDatabase(QObject* parent)
    : SqliteDatabase(parent)
{
}

AppDatabase::~AppDatabase() = default;

QString AppDatabase::filePath()
{
    return QDir::toNativeSeparators(AppSettings::instance().databaseFile(kName));
}

DatabaseSchema AppDatabase::schema() const
{
    // Both video tables share this list, which is why insertVideo and selectVideos serve either.
    // Its order is the one their placeholders and column numbers follow.
    static const QStringList videos {"VideoID", "Title", "Thumbnail", "URL", "Status", "Data"};
    DatabaseSchema schema;
    schema.addTable(kTracks, {{"TrackID", "TrackName", "Station", "URL", "File", "Genre", "Preview"}});
    schema.addTable(kWishVideos, {videos});
    schema.addTable(kVideos, {videos});
    return schema;
}

QString AppDatabase::emptyFilePath() const
{
    return AppSettings::instance().shippedFilePath(QStringLiteral("Database/%1.sqlite").arg(kName));
}

QString AppDatabase::notOursText(const QString& path) const
{
    return tr("%1 is not a Velmora bookmarks database.").arg(QDir::toNativeSeparators(path));
}

// ---- running statements ------------------------------------------------------------

void AppDatabase::write(const QString& statement, const QVariantList& values)
{
    try {
        SqliteDatabaseConn conn(*this);
        // The query is declared after conn and so destroyed before it; a query that outlived its
        // connection would still hold on to the database.
        QSqlQuery query = conn.prepare(statement, values);
        query.exec();
        // numRowsAffected() is -1 after a statement that failed and 0 when no row matched, so one
        // test catches both.
        if (query.numRowsAffected() <= 0)
            setErrorText(query.lastError().databaseText());
    } catch (const SqliteException& e) {
        e.log(statement);
    }
}

bool AppDatabase::hasRow(const QString& statement, const QVariantList& values)
{
    try {
        SqliteDatabaseConn conn(*this);
        QSqlQuery query = conn.prepare(statement, values);
        return query.exec() && query.next();
    } catch (const SqliteException& e) {
        e.log(statement);
        return false;
    }
}

// ---- tracks --------------------------------------------------------------------------

void AppDatabase::addWishListTrack(const BASS::TrackInfo& track)
{
    if (track.GetArtist().isEmpty())
        return;
    write(withTable(QStringLiteral("insert into {1} values(?,?,?,?,?,?,?)"), kTracks),
          {track.GetID(), track.GetArtistTitle(false), track.GetStation(), track.GetURL(), track.GetFile(),
           track.GetGenre(), track.GetPreview()});
}

void AppDatabase::removeWishListTrack(const BASS::TrackInfo& track)
{
    if (!track.GetID().isEmpty())
        write(withTable(QStringLiteral("delete from {1} where TrackID=?"), kTracks), {track.GetID()});
}

bool AppDatabase::isTrackInWishList(const BASS::TrackInfo& track)
{
    // Compared by name, while removal goes by TrackID: the same song stored under another ID
    // counts as bookmarked. The false has to match the one in addWishListTrack, or the two names
    // could differ.
    return hasRow(withTable(QStringLiteral("select * from {1} where TrackName=?"), kTracks),
                  {track.GetArtistTitle(false)});
}

void AppDatabase::wishListTracks(TrackMap& tracks)
{
    const QString statement = withTable(QStringLiteral("select * from {1}"), kTracks);
    try {
        SqliteDatabaseConn conn(*this);
        QSqlQuery query = conn.prepare(statement);
        query.exec();
        DatabaseReadLimit limit(*this, "bookmarked track", kMostRows, kMostReadMs);
        // Rows are gathered here and handed over after the loop, so a read given up past 200000
        // rows or 10 seconds leaves the caller's map as it was.
        TrackMap read;
        while (query.next()) {
            limit.countRow();
            auto track = QSharedPointer<BASS::TrackInfo>::create();
            track->SetID(query.value(0).toString());
            track->SetArtistTitle(query.value(1).toString(), false);
            track->SetStation(query.value(2).toString());
            track->SetURL(query.value(3).toString());
            track->SetFile(query.value(4).toString());
            track->SetGenre(query.value(5).toString());
            track->SetPreview(query.value(6).toString());
            read.insert(track->GetID(), track);
        }
        tracks.insert(read);
    } catch (const SqliteException& e) {
        report(e);
    }
}

void AppDatabase::clearWishLists()
{
    // Only the two bookmark tables are emptied; kVideos, the table saveDownload writes to, keeps
    // its rows.
    deleteAll(kWishVideos);
    deleteAll(kTracks);
}

void AppDatabase::deleteAll(const QString& table)
{
    write(withTable(QStringLiteral("delete from {1}"), table), {});
}

// ---- videos --------------------------------------------------------------------------

void AppDatabase::addWishListVideo(const Video& video)
{
    if (!video.videoId().isEmpty())
        insertVideo(kWishVideos, video);
}

void AppDatabase::removeWishListVideo(const QString& videoId)
{
    if (!videoId.isEmpty())
        write(withTable(QStringLiteral("delete from {1} where VideoID=?"), kWishVideos), {videoId});
}

bool AppDatabase::isVideoInWishList(const QString& videoId)
{
    return containsVideo(kWishVideos, videoId);
}

void AppDatabase::setWishListVideoTitle(const QString& videoId, const QString& title)
{
    if (!videoId.isEmpty())
        write(withTable(QStringLiteral("update {1} set Title=? where VideoID=?"), kWishVideos), {title, videoId});
}

void AppDatabase::wishListVideos(VideoMap& videos)
{
    selectVideos(withTable(QStringLiteral("select * from {1}"), kWishVideos), {}, &videos, nullptr);
}

void AppDatabase::downloads(VideoMap& videos, int status)
{
    QString statement = QStringLiteral("select * from {1}");
    QVariantList values;
    // Status 3 gives 'select * from Videos where status=?' with 3 bound; 0 adds no condition. The
    // map sorts by video ID, whatever order the rows come in.
    if (status != 0) {
        statement += QStringLiteral(" where status=?");
        values << statusValue(status);
    }
    selectVideos(withTable(statement, kVideos), values, &videos, nullptr);
}

void AppDatabase::latestVideos(VideoList& videos, int count)
{
    // The count comes from the video player: bound, never pasted.
    QString statement = QStringLiteral("select * from {1} order by status desc");
    QVariantList values;
    if (count > 0) {
        statement += QStringLiteral(" limit ?");
        values << count;
    }
    // A list is filled here because the map would sort by ID and lose the order by status.
    selectVideos(withTable(statement, kVideos), values, nullptr, &videos);
}

void AppDatabase::saveDownload(const Video& video)
{
    // For a known video only the status changes; its stored title, address and data stay. A failed
    // check reads as not known and leads to the insert, and an empty ID writes nothing on either
    // path.
    if (containsVideo(kVideos, video.videoId()))
        setDownloadStatus(video.videoId(), video.status());
    else if (!video.videoId().isEmpty())
        insertVideo(kVideos, video);
}

void AppDatabase::setDownloadStatus(const QString& videoId, int status)
{
    if (!videoId.isEmpty())
        write(withTable(QStringLiteral("update {1} set Status=? where VideoID=?"), kVideos),
              {statusValue(status), videoId});
}

void AppDatabase::insertVideo(const QString& table, const Video& video)
{
    write(withTable(QStringLiteral("insert into {1} values(?,?,?,?,?,?)"), table),
          {video.videoId(), video.title(), video.thumbnail(), video.url(), statusValue(video.status()), video.data()});
}

bool AppDatabase::containsVideo(const QString& table, const QString& videoId)
{
    return hasRow(withTable(QStringLiteral("select * from {1} where VideoID=?"), table), {videoId});
}

void AppDatabase::selectVideos(const QString& statement, const QVariantList& values, VideoMap* map, VideoList* list)
{
    // Callers give exactly one of map and list: without a map the rows go to the list, which must
    // not be null then.
    try {
        SqliteDatabaseConn conn(*this);
        QSqlQuery query = conn.prepare(statement, values);
        query.exec();
        DatabaseReadLimit limit(*this, "video", kMostRows, kMostReadMs);
        VideoMap readMap;
        VideoList readList;
        DownloadVideo record;
        while (query.next()) {
            limit.countRow();
            record.id = query.value(0).toString();
            record.title = query.value(1).toString();
            record.thumbnail = query.value(2).toString();
            record.url = query.value(3).toString();
            record.status = int(query.value(4).toUInt());
            record.data = query.value(5).toString();
            auto video = QSharedPointer<Video>::create();
            video->setRecord(record);
            if (map)
                readMap.insert(record.id, video);
            else
                readList.append(video);
        }
        // Videos already in the caller's map under the same ID are replaced; the list only grows,
        // in the order of the query.
        if (map)
            map->insert(readMap);
        else
            list->append(readList);
    } catch (const SqliteException& e) {
        report(e);
    }
}
