/*
 * Checks how BASS::AlbumInfo and its Disc objects pick an image, create entries on demand, share
 * them between copies and let go of data on Clear(). Table tests feed rows from a _data slot to
 * the slot of the same name. The cache tests use real files in a temporary folder, because Clear()
 * may delete the image file: they set folder and path, clear, then look at what is left.
 */
#include "bassqt/albuminfo.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using BASS::AlbumInfo;
using BASS::Disc;

namespace {

// Gives back the path, or an empty string when the file can't be opened. The QFile closes on
// leaving the function, so the bytes are written out before the caller looks.
QString writeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("cover");
    return path;
}

} // namespace

class TestAlbumInfo : public QObject
{
    Q_OBJECT
private slots:
    void theBestImageIsTheLargestKnown_data()
    {
        QTest::addColumn<QString>("small");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("large");
        QTest::addColumn<QString>("best");
        QTest::newRow("only small") << "s" << "" << "" << "s";
        QTest::newRow("large and small") << "s" << "" << "l" << "l";
        QTest::newRow("medium and small") << "s" << "m" << "" << "m";
        QTest::newRow("all") << "s" << "m" << "l" << "l";
        QTest::newRow("none") << "" << "" << "" << "";
    }

    void theBestImageIsTheLargestKnown()
    {
        QFETCH(QString, small);
        QFETCH(QString, medium);
        QFETCH(QString, large);
        QFETCH(QString, best);
        AlbumInfo album;
        album.SetSmallImageUrl(small);
        album.SetMediumImageUrl(medium);
        album.SetLargeImageUrl(large);
        QCOMPARE(album.GetBestImageUrl(), best);
    }

    void discsAreMadeOnFirstUse_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("found");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 4 << true;
        // Valid indices run from 0 to 4; index 5 has to give a null pointer instead of reaching
        // past the list.
        QTest::newRow("past the end") << 5 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void discsAreMadeOnFirstUse()
    {
        QFETCH(int, index);
        QFETCH(bool, found);
        AlbumInfo album;
        QVERIFY(album.GetDiscs().isEmpty());
        const QSharedPointer<Disc> disc = album.GetDisc(index);
        QCOMPARE(!disc.isNull(), found);
        // Even a refused index creates the whole list: GetDisc(5) returns null but leaves
        // MAX_DISCS entries behind.
        QCOMPARE(album.GetDiscs().size(), BASS::MAX_DISCS);
        if (found) {
            QCOMPARE(disc, album.GetDiscs().at(index));
            QCOMPARE(disc->GetNumber(), -1);
            QVERIFY(disc->IsEmpty());
        }
    }

    void aTrackFillsItsEntry_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("entries");
        QTest::newRow("third") << 3 << BASS::MAX_TRACKS;
        QTest::newRow("first") << 0 << BASS::MAX_TRACKS;
        // Unlike GetDisc, SetTrack creates nothing for a number out of range, so 0 entries are
        // expected and the loop over them does not run.
        QTest::newRow("past the end") << 20 << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void aTrackFillsItsEntry()
    {
        QFETCH(int, number);
        QFETCH(int, entries);
        Disc disc;
        disc.SetTrack("Song", number);
        QCOMPARE(disc.GetTracks().size(), entries);
        QCOMPARE(disc.IsEmpty(), entries == 0);
        for (int i = 0; i < entries; ++i) {
            // The number is used directly as the list index: 3 fills at(3), and the other entries
            // keep number -1 and an empty name.
            const bool filled = i == number;
            QCOMPARE(disc.GetTracks().at(i)->GetNumber(), filled ? number : -1);
            QCOMPARE(disc.GetTracks().at(i)->GetName(), filled ? QString("Song") : QString());
        }
    }

    void clearingADiscKeepsItsEntries()
    {
        Disc disc;
        disc.SetNumber(2);
        disc.SetName("Live");
        disc.SetTrack("Song", 5);
        // Clear() resets the entries in place. The list keeps its MAX_TRACKS size, so IsEmpty()
        // has to judge by the tracks' contents and not by the list's length.
        disc.Clear();
        QCOMPARE(disc.GetNumber(), -1);
        QVERIFY(disc.GetName().isEmpty());
        QCOMPARE(disc.GetTracks().size(), BASS::MAX_TRACKS);
        QVERIFY(disc.IsEmpty());
    }

    void copiesShareTheirDiscs()
    {
        AlbumInfo original;
        original.SetTitle("Album");
        // The discs must exist before the assignment. Copying an empty list would share nothing,
        // and each album would then make discs of its own.
        original.GetDisc(0);
        AlbumInfo copy;
        copy = original;
        copy.GetDisc(1)->SetTrack("Shared", 2);
        QVERIFY(!original.GetDisc(1)->IsEmpty());
        QCOMPARE(copy.GetTitle(), QString("Album"));
        // Assigning an album to itself must not lose its discs.
        copy = copy;
        QCOMPARE(copy.GetDiscs().size(), BASS::MAX_DISCS);
    }

    void clearEmptiesTheRecordButKeepsDateAndPrice()
    {
        AlbumInfo album;
        album.SetArtist("Artist");
        album.SetDetail("mbid");
        album.SetTitle("Title");
        album.SetSmallImageUrl("s");
        album.SetMediumImageUrl("m");
        album.SetLargeImageUrl("l");
        album.SetPreviewUrl("p");
        album.SetGenre("Rock");
        album.SetReleaseDate("1999");
        album.SetPrice("$9");
        album.SetSongDisc(2);
        QPixmap picture(2, 2);
        picture.fill(Qt::red);
        album.GetCoverImage() = picture;
        album.SetCoverJpeg("jpeg");
        album.GetDisc(0);
        QVERIFY(album.HasCoverArt());
        album.Clear();
        // The best image URL is chosen from the three sizes, so its being empty covers them in one
        // check.
        for (const QString& text : {album.GetArtist(), album.GetDetail(), album.GetTitle(), album.GetBestImageUrl(),
                                    album.GetPreviewUrl(), album.GetGenre()})
            QVERIFY(text.isEmpty());
        QCOMPARE(album.GetReleaseDate(), QString("1999"));
        QCOMPARE(album.GetPrice(), QString("$9"));
        QCOMPARE(album.GetSongDisc(), -1);
        QVERIFY(album.GetCoverImage().isNull());
        QVERIFY(album.GetCoverJpeg().isEmpty());
        QVERIFY(album.GetDiscs().isEmpty());
        QVERIFY(!album.HasCoverArt());
    }

    void clearDeletesItsCachedImageFileOnce()
    {
        QTemporaryDir cache;
        const QString path = writeFile(cache.filePath("cover.jpg"));
        AlbumInfo album;
        album.SetCacheFolder(cache.path());
        album.SetImageFile(path);
        QVERIFY(album.HasCoverArt());
        album.Clear();
        QVERIFY(!QFile::exists(path));
        QVERIFY(album.GetImageFile().isEmpty());
        // A new file under the old path shows that the first Clear() also forgot the path;
        // otherwise the second would delete this file too.
        writeFile(path);
        album.Clear();
        QVERIFY(QFile::exists(path));
    }

    void clearLeavesFilesOutsideTheCacheFolder_data()
    {
        QTest::addColumn<QString>("relative"); // to the cache folder's parent
        QTest::addColumn<bool>("withCache");
        QTest::newRow("beside the cache") << "other/cover.jpg" << true;
        // The text of this path starts with the cache folder, yet it resolves to other/cover.jpg.
        // Comparing the unresolved strings would delete a file outside the cache.
        QTest::newRow("climbing out") << "cache/../other/cover.jpg" << true;
        QTest::newRow("no cache folder set") << "cache/cover.jpg" << false;
    }

    void clearLeavesFilesOutsideTheCacheFolder()
    {
        QFETCH(QString, relative);
        QFETCH(bool, withCache);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("cache") && QDir(root.path()).mkpath("other"));
        const QString kept = root.filePath(relative);
        QVERIFY(!writeFile(kept).isEmpty());
        AlbumInfo album;
        if (withCache)
            album.SetCacheFolder(root.filePath("cache"));
        album.SetImageFile(kept);
        album.Clear();
        QVERIFY(QFile::exists(kept));
        // The path is forgotten even when the file stays.
        QVERIFY(album.GetImageFile().isEmpty());
    }

    void aLinkInTheCacheIsRemovedNotItsTarget()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("cache"));
        const QString target = writeFile(root.filePath("precious.jpg"));
        const QString link = root.filePath("cache/cover.jpg");
        QVERIFY(QFile::link(target, link));
        AlbumInfo album;
        album.SetCacheFolder(root.filePath("cache"));
        album.SetImageFile(link);
        album.Clear();
        // isSymLink() asks about the link itself, while exists() follows it to the target; the
        // pair tells removing the link from removing the file behind it.
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(QFile::exists(target));
    }
};

VELMORA_TEST_MAIN(TestAlbumInfo)
#include "test_albuminfo.moc"
