#include "bassqt/song.h"
#include "player/playback/songlookups.h"
#include "tests/support/testmain.h"

#include <QThreadPool>

namespace {

BASS::Song lookedUpSong(int n)
{
    BASS::Song song;
    song.SetArtist(QStringLiteral("Artist %1").arg(n));
    song.SetTitle(QStringLiteral("Title %1").arg(n));
    return song;
}

// A picture told apart by its colour, as large as a looked-up cover.
QPixmap lookedUpCover(int n)
{
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 40) % 360, 255, 255));
    return QPixmap::fromImage(std::move(image));
}

} // namespace

// The last songs' covers and lyrics, kept for the tags of the files that
// end after the next title's look-up.
class TestSongLookups : public QObject
{
    Q_OBJECT
private slots:
    void theLastThreeSongsKeepTheirResults_data()
    {
        QTest::addColumn<int>("songs");
        QTest::newRow("fewer than kept") << 2;
        QTest::newRow("as many as kept") << 3;
        QTest::newRow("older songs dropped") << 7;
    }

    void theLastThreeSongsKeepTheirResults()
    {
        QFETCH(int, songs);
        SongLookups lookups;
        for (int n = 0; n < songs; ++n) {
            lookups.setCover(lookedUpSong(n), lookedUpCover(n));
            lookups.setLyrics(lookedUpSong(n), QStringLiteral("Lyrics %1").arg(n));
        }
        // The dropped pictures go on workers: the kept ones stay whole.
        QThreadPool::globalInstance()->waitForDone();
        const int firstKept = qMax(0, songs - 3);
        for (int n = 0; n < songs; ++n) {
            const QPixmap cover = lookups.cover(lookedUpSong(n));
            if (n < firstKept) {
                QVERIFY(cover.isNull());
                QVERIFY(lookups.lyrics(lookedUpSong(n)).isEmpty());
                continue;
            }
            QCOMPARE(cover.toImage(), lookedUpCover(n).toImage());
            QCOMPARE(lookups.lyrics(lookedUpSong(n)), QStringLiteral("Lyrics %1").arg(n));
        }
    }

    void aDroppedCoverStillShownElsewhereStaysWhole()
    {
        SongLookups lookups;
        const QPixmap shown = lookedUpCover(0);
        lookups.setCover(lookedUpSong(0), shown);
        for (int n = 1; n <= 3; ++n)
            lookups.setCover(lookedUpSong(n), lookedUpCover(n));
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(lookups.cover(lookedUpSong(0)).isNull());
        QCOMPARE(shown.toImage(), lookedUpCover(0).toImage());
    }
};

VELMORA_TEST_MAIN(TestSongLookups)
#include "test_songlookups.moc"
