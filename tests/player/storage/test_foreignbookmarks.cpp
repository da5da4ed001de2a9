/*
 * Puts prepared bookmark files where the program expects its own, then reads them through
 * AppDatabase. The outcome is checked in four places: the containers handed in, the message boxes,
 * the files on disk and, for the endless views, the growth in memory. The prepared file has to be
 * in place before the first read, since that is when it is judged.
 */
#include "bassqt/trackinfo.h"
#include "player/storage/appdatabase.h"
#include "player/storage/video.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/filecontents.h"
#include "tests/support/hostiledatabase.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace DatabaseTest;
using TestSupport::HostileDatabase;

namespace {

// Far below what reading an endless view takes before it is stopped.
const qint64 kMostBookmarkGrowth = 50 * 1024 * 1024;

const QString kShippedBookmarks = QStringLiteral(VELMORA_DATABASE_TEMPLATES "/Application.sqlite");

// The id is also used as the title, and the track map is keyed by it.
BASS::TrackInfo bookmarkNamed(const QString& id)
{
    BASS::TrackInfo track;
    track.SetID(id);
    track.SetArtist(QStringLiteral("Artist"));
    track.SetTitle(id);
    return track;
}

} // namespace

// A bookmarks database that is not the program's (an endless view where a
// table should be, a trigger that writes) is kept aside with one message
// and a fresh copy of the shipped file takes its place; nothing is read
// from it. A plain file of more rows than the program ever wrote gives its
// read up and hands out nothing.
class TestForeignBookmarks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void aFileNotOursIsKeptAsideAndReplaced_data()
    {
        QTest::addColumn<HostileDatabase::Kind>("kind");
        QTest::newRow("endless bookmarked tracks") << HostileDatabase::EndlessBookmarkedTracks;
        QTest::newRow("endless bookmarked videos") << HostileDatabase::EndlessBookmarkedVideos;
        QTest::newRow("endless videos") << HostileDatabase::EndlessVideos;
        QTest::newRow("writing trigger") << HostileDatabase::BookmarkTrigger;
    }

    void aFileNotOursIsKeptAsideAndReplaced()
    {
        QFETCH(HostileDatabase::Kind, kind);
        const QString path = m_folder->file(QStringLiteral("Application"));
        QVERIFY(HostileDatabase::write(path, kind, kShippedBookmarks));
        // These bytes are compared with the file kept aside, to prove it was moved or copied
        // without any change.
        const QByteArray before = TestSupport::fileContents(path);
        const QString kept = m_folder->file(QStringLiteral("Application"), QStringLiteral("_damaged"));

        // Both helpers start before the database object, so that no box and no growth in memory is
        // missed.
        TestSupport::ModalBoxHelper boxes;
        TestSupport::PeakMemory memory;
        AppDatabase database;
        AppDatabase::TrackMap tracks;
        // The kinds spoil different tables, so tracks, bookmarked videos, downloads and latest
        // videos are all read, whichever kind the row brings.
        database.wishListTracks(tracks);
        AppDatabase::VideoMap videos;
        database.wishListVideos(videos);
        database.downloads(videos, 0);
        AppDatabase::VideoList latest;
        database.latestVideos(latest, 0);
        QVERIFY(tracks.isEmpty());
        QVERIFY(videos.isEmpty());
        QVERIFY(latest.isEmpty());

        // The limit is 52,428,800 bytes. A reader that collected rows from an endless view would
        // pass it, even if it threw them away at the end.
        QVERIFY2(memory.growthBytes() < kMostBookmarkGrowth, qPrintable(QString::number(memory.growthBytes())));
        QCOMPARE(TestSupport::fileContents(kept), before);
        QVERIFY(boxes.waitForBoxes(1));
        // Four reads ran, yet the user is told once.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(QDir::toNativeSeparators(kept)), qPrintable(boxes.texts().first()));
        // The replacement must be usable, not just present: a track is written, and reading back
        // finds that one alone.
        database.addWishListTrack(bookmarkNamed(QStringLiteral("Kept")));
        database.wishListTracks(tracks);
        QCOMPARE(tracks.keys(), QStringList {"Kept"});
        QCOMPARE(rowCount(path, QStringLiteral("Videos")), 0);
    }

    void aReadPastItsRowsHandsOutNothing()
    {
        const QString path = m_folder->file(QStringLiteral("Application"));
        QVERIFY(HostileDatabase::write(path, HostileDatabase::ManyBookmarkedTracks, kShippedBookmarks));
        const QByteArray before = TestSupport::fileContents(path);

        TestSupport::ModalBoxHelper boxes;
        AppDatabase database;
        AppDatabase::TrackMap tracks;
        // An entry from before the call shows that a read given up halfway neither adds its
        // partial rows nor clears the caller's map.
        tracks.insert(QStringLiteral("earlier"), QSharedPointer<BASS::TrackInfo>::create());
        database.wishListTracks(tracks);
        QCOMPARE(tracks.keys(), QStringList {"earlier"});
        const QString message =
            QStringLiteral("%1 is not a Velmora bookmarks database.").arg(QDir::toNativeSeparators(path));
        // The reason is left in the error text and shown in the box, in the same words.
        QCOMPARE(database.errorText(), message);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList {message});
        // Too many rows stop the read but do not get the file replaced: it stays in place, byte
        // for byte.
        QCOMPARE(TestSupport::fileContents(path), before);
    }
};

VELMORA_TEST_MAIN(TestForeignBookmarks)
#include "test_foreignbookmarks.moc"
