/*
 * Runs AppDatabase's bookmark and download calls against a real database file and checks both what
 * the calls answer and, in places, the rows themselves. The builders make tracks and videos whose
 * fields follow from the id, so a test can compare with plain literals. Each test gets its own
 * ProgramFolder and AppDatabase from init and gives them up in cleanup; the exact row counts
 * expected below rely on no rows carrying over. Tests with a _data twin run once per row of its
 * table.
 */
#include "bassqt/trackinfo.h"
#include "player/storage/appdatabase.h"
#include "player/storage/video.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace DatabaseTest;

namespace {

// The id goes into station, URL, file and preview, so a value read from the wrong row or column
// shows up: "T1" gives "Radio T1" and "/music/T1.mp3".
BASS::TrackInfo track(const QString& id, const QString& artist, const QString& title)
{
    BASS::TrackInfo info;
    info.SetID(id);
    info.SetArtist(artist);
    info.SetTitle(title);
    info.SetStation("Radio " + id);
    info.SetURL("http://t.test/" + id);
    info.SetFile("/music/" + id + ".mp3");
    info.SetGenre("Pop");
    info.SetPreview("http://preview.test/" + id);
    return info;
}

// The status is a small state number in the download tests but a large sort value in
// latestVideosComeNewestFirst. The data field is JSON text built from the id: "V1" gives
// {"id":"V1"}.
QSharedPointer<Video> video(const QString& id, int status, const QString& title = "Title")
{
    DownloadVideo record;
    record.id = id;
    record.title = title;
    record.thumbnail = "http://img.test/" + id + ".jpg";
    record.url = "http://v.test/watch?v=" + id;
    record.status = status;
    record.data = "{\"id\":\"" + id + "\"}";
    auto result = QSharedPointer<Video>::create();
    result->setRecord(record);
    return result;
}

// Keeps the list's order, since the caller checks the sorting and not just which videos came back.
QStringList ids(const AppDatabase::VideoList& videos)
{
    QStringList result;
    for (const auto& v : videos)
        result << v->videoId();
    return result;
}

} // namespace

class TestAppDatabase : public QObject
{
    Q_OBJECT

private:
    // Declared before m_db: members are destroyed in reverse order, so the database object goes
    // before its folder even when cleanup has not run.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<AppDatabase> m_db;

    // The helpers column and rowCount read this file themselves, so they show what was stored and
    // not what m_db answers. Valid only between init and cleanup, as m_folder is null otherwise.
    QString file() const { return m_folder->file("Application"); }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_db = std::make_unique<AppDatabase>();
    }

    void cleanup()
    {
        m_db.reset();
        m_folder.reset();
    }

    void bookmarkedTrackReadsBack()
    {
        m_db->addWishListTrack(track("T1", "Artist", "Song"));
        AppDatabase::TrackMap tracks;
        m_db->wishListTracks(tracks);
        QCOMPARE(tracks.size(), 1);
        // A missing key would give a null pointer, so it is checked before the first use.
        const auto back = tracks.value("T1");
        QVERIFY(back);
        QCOMPARE(back->GetArtistTitle(false), QString("Artist - Song"));
        QCOMPARE(back->GetStation(), QString("Radio T1"));
        QCOMPARE(back->GetURL(), QString("http://t.test/T1"));
        QCOMPARE(back->GetFile(), QString("/music/T1.mp3"));
        QCOMPARE(back->GetGenre(), QString("Pop"));
        QCOMPARE(back->GetPreview(), QString("http://preview.test/T1"));
        // The id differs, and with it the station and URL made from it; artist and title alone
        // have to be enough for a match.
        QVERIFY(m_db->isTrackInWishList(track("other id", "Artist", "Song")));
    }

    void trackWithoutArtistIsNotStored()
    {
        m_db->addWishListTrack(track("T1", "", "Song"));
        m_db->addWishListTrack(track("T2", "Solo", ""));
        // T1 has a title but no artist and leaves no row. T2 lacks only the title and is stored,
        // with the artist alone as its name.
        QCOMPARE(column(file(), "select TrackName from WishListTracks"), QVariantList{"Solo"});
    }

    void duplicateTrackIdsKeepTheLastRow()
    {
        m_db->addWishListTrack(track("T1", "First", "Song"));
        m_db->addWishListTrack(track("T1", "Second", "Song"));
        AppDatabase::TrackMap tracks;
        // An entry already in the map has to survive the call. The expected size of 2 is this one
        // plus a single "T1", because both saved tracks fall on the same key.
        tracks.insert("kept", QSharedPointer<BASS::TrackInfo>::create());
        m_db->wishListTracks(tracks);
        QCOMPARE(tracks.size(), 2);
        QCOMPARE(tracks.value("T1")->GetArtistTitle(false), QString("Second - Song"));
    }

    void removingAndClearing()
    {
        m_db->addWishListTrack(track("T1", "A", "B"));
        m_db->addWishListTrack(track("T2", "C", "D"));
        m_db->removeWishListTrack(track("T1", "A", "B"));
        QCOMPARE(column(file(), "select TrackID from WishListTracks"), QVariantList{"T2"});
        m_db->addWishListVideo(*video("V1", 0));
        m_db->clearWishLists();
        QCOMPARE(rowCount(file(), "WishListTracks"), 0);
        QCOMPARE(rowCount(file(), "WishListVideos"), 0);
        // Clearing tables that are already empty must not count as an error.
        m_db->clearWishLists();
        QVERIFY(!m_db->hasError());
    }

    void bookmarkedVideos()
    {
        m_db->addWishListVideo(*video("V1", 3, "Old title"));
        // A video without an id must not be stored. The row count of 0 at the end proves it too,
        // since removing "V1" would leave such a row behind.
        m_db->addWishListVideo(*video("", 3));
        QVERIFY(m_db->isVideoInWishList("V1"));
        QVERIFY(!m_db->isVideoInWishList("V9"));
        m_db->setWishListVideoTitle("V1", "New title");
        AppDatabase::VideoMap videos;
        m_db->wishListVideos(videos);
        QCOMPARE(videos.size(), 1);
        const auto back = videos.value("V1");
        QCOMPARE(back->title(), QString("New title"));
        QCOMPARE(back->thumbnail(), QString("http://img.test/V1.jpg"));
        QCOMPARE(back->url(), QString("http://v.test/watch?v=V1"));
        QCOMPARE(back->status(), 3);
        QCOMPARE(back->data(), QString("{\"id\":\"V1\"}"));
        m_db->removeWishListVideo("V1");
        QCOMPARE(rowCount(file(), "WishListVideos"), 0);
    }

    void downloadsByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expected");
        // Status 0 means no filter and brings back every download; other values select an exact
        // match.
        QTest::newRow("all") << 0 << QStringList{"A", "B", "C"};
        QTest::newRow("ended") << 2 << QStringList{"A", "C"};
        QTest::newRow("paused") << 5 << QStringList{"B"};
    }

    void downloadsByStatus()
    {
        QFETCH(int, status);
        QFETCH(QStringList, expected);
        m_db->saveDownload(*video("A", 2));
        m_db->saveDownload(*video("B", 5));
        m_db->saveDownload(*video("C", 2));
        AppDatabase::VideoMap videos;
        m_db->downloads(videos, status);
        QCOMPARE(videos.keys(), expected);
    }

    void savingAKnownDownloadChangesOnlyItsStatus()
    {
        m_db->saveDownload(*video("A", 1, "First"));
        // The second save brings both a new title and a new status, but only the status goes from
        // 1 to 4.
        m_db->saveDownload(*video("A", 4, "Second"));
        AppDatabase::VideoMap videos;
        m_db->downloads(videos, 0);
        QCOMPARE(videos.size(), 1);
        QCOMPARE(videos.value("A")->title(), QString("First"));
        QCOMPARE(videos.value("A")->status(), 4);
    }

    void latestVideosComeNewestFirst_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        // A count of 0 or less sets no limit, as the negative row shows.
        QTest::newRow("all") << 0 << QStringList{"new", "mid", "old"};
        QTest::newRow("two") << 2 << QStringList{"new", "mid"};
        QTest::newRow("negative") << -3 << QStringList{"new", "mid", "old"};
    }

    void latestVideosComeNewestFirst()
    {
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        // Saved in neither rising nor falling order of status, so plain insertion order cannot
        // pass. The largest value, 2100000000, still fits a 32-bit int, whose limit is 2147483647.
        m_db->saveDownload(*video("mid", 1700000100));
        m_db->saveDownload(*video("old", 1700000000));
        m_db->saveDownload(*video("new", 2100000000));
        AppDatabase::VideoList videos;
        videos << video("kept", 0);
        m_db->latestVideos(videos, count);
        // The call appends to the list, and the count limits only what it adds: a count of 2 gives
        // "kept", "new", "mid".
        QCOMPARE(ids(videos), QStringList{"kept"} + expected);
    }

    void unopenableFileIsLogged()
    {
        // m_db already exists when the folder is moved, so this test counts on the path being
        // looked up when a statement runs, not at construction.
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + "/nowhere");
        LogCapture log;
        m_db->addWishListVideo(*video("V1", 1));
        QVERIFY(!m_db->isVideoInWishList("V1"));
        const int line = log.indexOf("SqliteException: ");
        // The insert runs before the lookup, so the first exception logged has to name it. The
        // index is tested first because at() must not be given the -1 of a failed search.
        QVERIFY2(line >= 0 && log.lines().at(line).contains("insert into WishListVideos"), qPrintable(log.text()));
    }
};

VELMORA_TEST_MAIN(TestAppDatabase)
#include "test_appdatabase.moc"
