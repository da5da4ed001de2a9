/*
 * Checks which announced tracks a Saffrel window takes into its history, in what order they stand,
 * and how an entry changes after it is in. The tests put a BASS::TrackInfo or BASS::Song on a bare
 * AppStream, hand the stream to addToTrackHistory and read trackHistory back, so no station has to
 * play. The history limit and the bookmarks live in the AppSettings and AppDatabase singletons,
 * which outlast a window, so init sets both again before each test.
 */
#include "bassqt/song.h"
#include "bassqt/trackinfo.h"
#include "player/playback/appstream.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

using namespace WindowTesting;

namespace {

// The key is a parameter of its own so that a test can announce one song under two keys, or two
// songs under one key, and see which of the two the history goes by.
BASS::TrackInfo played(const QString& artist, const QString& title, const QString& station, const QString& key)
{
    BASS::TrackInfo track;
    track.SetArtist(artist);
    track.SetTitle(title);
    track.SetStation(station);
    track.SetUniqueID(key);
    return track;
}

// Keeps the history's order, oldest first, so one comparison checks both which tracks entered and
// where they stand.
QStringList titles(const Saffrel::TrackHistory& history)
{
    QStringList result;
    for (const auto& entry : history)
        result << entry->GetTitle();
    return result;
}

} // namespace

// Every track a stream announces enters the history once, oldest first.
class TestSaffrelTrackHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void init()
    {
        // theOldestEntryGoesAtTheLimit counts on exactly this limit.
        AppSettings::instance().SetMaxTrackHistory(20);
        AppDatabase::instance().clearWishLists();
    }

    // The artists and stations of a row are parallel lists, one place per announced track;
    // "entered" holds the titles expected in the history afterwards.
    void whichTracksEnter_data()
    {
        QTest::addColumn<QStringList>("artists");
        QTest::addColumn<QStringList>("stations");
        QTest::addColumn<QStringList>("entered");
        QTest::newRow("an artist holding = is skipped") << QStringList({"A=B", "A"}) << QStringList({"R", "R"})
                                                         << QStringList({"T1"});
        QTest::newRow("no artist") << QStringList({"", "A"}) << QStringList({"R", "R"}) << QStringList({"T1"});
        // The two tracks carry the keys K0 and K1, so a new key alone does not make a second entry
        // when artist, title and station are the same.
        QTest::newRow("the same track on the same station once")
            << QStringList({"A", "A"}) << QStringList({"R", "R"}) << QStringList({"T0"});
        QTest::newRow("on another station again") << QStringList({"A", "A"}) << QStringList({"R", "S"})
                                                  << QStringList({"T0", "T0"});
    }

    void whichTracksEnter()
    {
        QFETCH(QStringList, artists);
        QFETCH(QStringList, stations);
        QFETCH(QStringList, entered);
        Saffrel window;
        AppStream stream;
        // The title rule compares the first two artists, so every data row needs at least two.
        // With "A=B" and "A" the titles become T0 and T1, and T1 alone enters; with "A" twice both
        // are T0.
        for (int i = 0; i < artists.size(); ++i) {
            // The same song twice differs only in its key.
            const QString title = artists.at(0) == artists.at(1) ? QStringLiteral("T0") : QStringLiteral("T%1").arg(i);
            stream.setTrackInfo(played(artists.at(i), title, stations.at(i), QStringLiteral("K%1").arg(i)));
            window.addToTrackHistory(&stream);
        }
        QCOMPARE(titles(window.trackHistory()), entered);
        QCOMPARE(window.isTrackHistoryChanged(), !entered.isEmpty());
        // first() needs a history that is not empty, which every data row leaves behind. played()
        // sets no time, so the test does not supply the one checked here.
        QVERIFY(window.trackHistory().first()->GetDateTime().isValid());
    }

    void theOldestEntryGoesAtTheLimit()
    {
        Saffrel window;
        AppStream stream;
        // With a limit of 20 the 21st track pushes out T1, which leaves T2 as the oldest and T21
        // as the newest.
        for (int i = 1; i <= 21; ++i) {
            stream.setTrackInfo(played(QStringLiteral("A"), QStringLiteral("T%1").arg(i), QStringLiteral("R"),
                                       QStringLiteral("K%1").arg(i)));
            window.addToTrackHistory(&stream);
        }
        QCOMPARE(window.trackHistory().size(), 20);
        QCOMPARE(window.trackHistory().first()->GetTitle(), QStringLiteral("T2"));
        QCOMPARE(window.trackHistory().last()->GetTitle(), QStringLiteral("T21"));
    }

    // Each song shown gets a key of its own, however soon the next comes.
    void songsOfOneStreamInOneSecondAllEnter()
    {
        Saffrel window;
        AppStream stream;
        QStringList shown;
        // Nothing waits between the songs, so they normally fall within one second. If their keys
        // were equal, the later songs would be taken for the first one, as
        // theSameKeyWithANewFileOnlyChangesTheFile shows.
        for (int i = 1; i <= 3; ++i) {
            BASS::Song song;
            song.SetArtist(QStringLiteral("A"));
            song.SetTitle(QStringLiteral("T%1").arg(i));
            stream.SetSong(song);
            window.showTrackInfo(&stream);
            window.addToTrackHistory(&stream);
            shown << song.GetTitle();
        }
        QCOMPARE(titles(window.trackHistory()), shown);
    }

    void theSameKeyWithANewFileOnlyChangesTheFile()
    {
        Saffrel window;
        AppStream stream;
        BASS::TrackInfo track = played(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("K"));
        track.SetFile(QStringLiteral("/logos/old.png"));
        stream.setTrackInfo(track);
        window.addToTrackHistory(&stream);
        // The title changes along with the file to show that it is not taken over: under the known
        // key K the entry keeps "T" and gets only the new file.
        track.SetTitle(QStringLiteral("Other"));
        track.SetFile(QStringLiteral("/logos/new.png"));
        stream.setTrackInfo(track);
        window.addToTrackHistory(&stream);
        QCOMPARE(titles(window.trackHistory()), QStringList({"T"}));
        QCOMPARE(window.trackHistory().first()->GetFile(), QStringLiteral("/logos/new.png"));
        QCOMPARE(window.historyEntriesWithKey(QStringLiteral("K")).size(), 1);
    }

    void aBookmarkedSongEntersMarkedAndBookmarkingMarksItsEntry()
    {
        BASS::TrackInfo bookmark;
        bookmark.SetArtistTitle(QStringLiteral("A - Loved"), false);
        AppDatabase::instance().addWishListTrack(bookmark);
        Saffrel window;
        AppStream stream;
        stream.setTrackInfo(played(QStringLiteral("A"), QStringLiteral("Loved"), QStringLiteral("R"), QStringLiteral("K1")));
        window.addToTrackHistory(&stream);
        stream.setTrackInfo(played(QStringLiteral("A"), QStringLiteral("New"), QStringLiteral("R"), QStringLiteral("K2")));
        window.addToTrackHistory(&stream);
        // The first entry starts the read of the bookmarks, whose end marks it.
        QTRY_VERIFY(window.trackHistory().at(0)->IsWishList());
        // Checked after the wait above, when the bookmarks have been read, so an entry still
        // unmarked here was really compared and not just too early.
        QVERIFY(!window.trackHistory().at(1)->IsWishList());

        // This is a copy, so setting its flag leaves the history alone; the entry is marked only
        // through updateTrackBookmarkViews.
        BASS::TrackInfo marked = stream.trackInfo();
        marked.SetWishList(true);
        window.updateTrackBookmarkViews(&marked);
        QVERIFY(window.trackHistory().at(1)->IsWishList());
    }

    // The window's own bookmark, made after the wish list was read, counts
    // for the next entry.
    void aSongBookmarkedLaterEntersMarked()
    {
        Saffrel window;
        AppStream stream;
        stream.setTrackInfo(played(QStringLiteral("A"), QStringLiteral("First"), QStringLiteral("R"), QStringLiteral("K1")));
        window.addToTrackHistory(&stream);
        BASS::TrackInfo bookmark;
        bookmark.SetArtistTitle(QStringLiteral("A - Later"), false);
        window.slot_addToWishList(&bookmark);
        stream.setTrackInfo(played(QStringLiteral("A"), QStringLiteral("Later"), QStringLiteral("R"), QStringLiteral("K2")));
        window.addToTrackHistory(&stream);
        // There is no wait here, unlike in the test before: the second entry has to be marked
        // already when addToTrackHistory returns, and the first, another song, has to stay
        // unmarked.
        QVERIFY(!window.trackHistory().at(0)->IsWishList());
        QVERIFY(window.trackHistory().at(1)->IsWishList());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
VELMORA_TEST_MAIN(TestSaffrelTrackHistory)
#include "test_saffrel_trackhistory.moc"
