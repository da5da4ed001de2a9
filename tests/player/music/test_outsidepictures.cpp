/*
 * Sends the same pictures through four decoding paths and checks the size that comes out, the
 * growth in memory and the log. Each path has a helper that returns the decoded size, and through
 * picks the helper by the name in the data row. An invalid QSize means that no picture was shown,
 * while (-2, -2) and (-3, -3) mark a helper's own failure and match no expected value. init starts
 * a new server for each row and points the cover art and Last.fm services at it.
 */
#include "bassqt/bassqt.h"
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/music/cmediatags.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "tests/bassqt/streamsong.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/peakmemory.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using BASS::CoverArt;
using TestSupport::HttpRoute;
using TestSupport::MediaFixtures;

namespace {

// At four bytes a pixel, 16384 x 16384 takes 1 GiB once decoded and 4096 x 4096 takes 64 MiB. A
// growth limit of 100 MiB therefore lies between the two.
const int kBombSide = 16384;
// Far below the gigabyte the bomb declares; above a 4096 square picture.
const qint64 kMostGrowth = 100 * 1024 * 1024;

// The bombs are made once: a side of black rows takes a moment to pack.
QByteArray blackPng(int side)
{
    // Kept for the whole run and keyed by side. The copies handed out share their bytes, so the
    // four rows of one size cost a single packing.
    static QHash<int, QByteArray> made;
    if (!made.contains(side))
        made.insert(side, MediaFixtures::blackPng(side));
    return made.value(side);
}

// A null image has the size (0, 0). It is turned into the default QSize (-1, -1), which isValid()
// reports as invalid and the rows use for "no picture".
QSize sizeOf(const QImage& image)
{
    return image.isNull() ? QSize() : image.size();
}

QSize sizeOf(const QPixmap& pixmap)
{
    return pixmap.isNull() ? QSize() : pixmap.size();
}

} // namespace

// Pictures from outside, through every path that decodes them here: the
// tag of a file that plays, the cover art download, the cover a track
// keeps, a downloaded station logo. A 16384 square PNG of about 1 MB is
// refused before it is decoded (no picture, a line in the log, memory not
// grown by the gigabyte it declares, no logo cached for the lists' pages);
// a 4096 square PNG and a 500 square JPEG still show.
class TestOutsidePictures : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can replace the server for each row. m_base is its address and
    // goes stale when cleanup resets it.
    std::unique_ptr<TestSupport::LocalHttpServer> m_server;
    QString m_base;
    QTemporaryDir m_folder;

    QSize throughFileTag(const QByteArray& picture)
    {
        const QString path = m_folder.filePath(QStringLiteral("tagged.mp3"));
        // QFile::copy does not overwrite, so the file of the previous row has to go first.
        QFile::remove(path);
        // The copy takes over the fixture's permissions, which may be read-only, so it is made
        // writable before the tag is added.
        if (!QFile::copy(MediaFixtures::path(MediaFixtures::Mp3), path)
            || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)
            || !TestSupport::TaggedFixture::addId3v2PictureAndLyrics(path, picture, QStringLiteral("Words")))
            return QSize(-2, -2);
        BASS::Song song;
        song.SetFile(path);
        CMediaTags::readFileTags(song, true);
        // A refused picture leaves the song without one, and the null pointer then counts as the
        // invalid size.
        return song.GetPicture() ? sizeOf(*song.GetPicture()) : QSize();
    }

    QSize throughCoverArtDownload(const QByteArray& picture)
    {
        m_server->route("/cover.png", HttpRoute::text(picture, "image/png"));
        BASS::BassQt stream;
        QList<int> events;
        connect(&stream, &BASS::BassQt::sig_coverArtReady, this,
                [&events](BASS::BassQt*, CoverArt::coverArtType type) { events << int(type); });
        stream.GetSong() = streamSong(QStringLiteral("Band"), QStringLiteral("Tune"));
        // The song names its cover directly, so the download goes to the route set above.
        stream.GetSong().SetCoverArt(m_base + QStringLiteral("/cover.png"));
        stream.DownloadCoverArt(CoverArt::SOURCE_LASTFM);
        // Either event ends the wait, since a refused picture may end as not found. A timeout
        // gives (-2, -2), so it cannot pass for a refusal.
        if (!TestSupport::waitFor([&events] {
                return events.contains(CoverArt::COVER_ART_FILE_END) || events.contains(CoverArt::COVER_ART_NOT_FOUND);
            }, 30000))
            return QSize(-2, -2);
        return sizeOf(stream.GetCoverArt()->GetAlbumInfo()->GetCoverImage());
    }

    static QSize throughStoredCover(const QByteArray& picture)
    {
        BASS::TrackInfo track;
        // The setter's name speaks of JPEG, but the rows pass PNG data through it too.
        track.SetCoverArtJpeg(picture);
        return sizeOf(track.GetCoverArt());
    }

    QSize throughStationLogo(const QByteArray& picture)
    {
        const QString url = m_base + QStringLiteral("/logo.png");
        m_server->route("/logo.png", HttpRoute::text(picture, "image/png"));
        const QString cached = AppSettings::instance().logoCacheFilePath(QUrl(url));
        // A logo cached by an earlier row would falsify the check on the cache below, so it is
        // removed first.
        QFile::remove(cached);
        HttpLogo logo(nullptr);
        QSignalSpy found(&logo, &HttpLogo::signal_logoFound);
        logo.getUrlLogo(7, url);
        if (!found.wait(30000))
            return QSize(-2, -2);
        const QSize shown = sizeOf(found.first().at(3).value<QPixmap>());
        // The lists' pages show the cached file as it is.
        if (QFile::exists(cached) != shown.isValid())
            return QSize(-3, -3);
        return shown;
    }

    QSize through(const QString& path, const QByteArray& picture)
    {
        if (path == QLatin1String("file tag"))
            return throughFileTag(picture);
        if (path == QLatin1String("cover art download"))
            return throughCoverArtDownload(picture);
        if (path == QLatin1String("stored cover"))
            return throughStoredCover(picture);
        // Takes whatever the names above did not match, which for the present rows is "station
        // logo". A new path needs its own test before this line.
        return throughStationLogo(picture);
    }

private slots:
    void init()
    {
        m_server = std::make_unique<TestSupport::LocalHttpServer>();
        QVERIFY(m_server->start());
        m_base = m_server->url(QString()).toString();
        CoverArt::setServices({m_base, QStringLiteral("key")});
        BASS::LastFM::setServiceUrls(m_base, m_base);
    }

    void cleanup() { m_server.reset(); }

    void picturesFromOutsideAreDecodedOnlyWithinTheLimit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("shown");
        // Four paths with three pictures each give twelve rows. The invalid QSize() in the first
        // kind expects a refusal.
        for (const char* path : {"file tag", "cover art download", "stored cover", "station logo"}) {
            QTest::addRow("%s, 16384 square PNG", path) << path << blackPng(kBombSide) << QSize();
            QTest::addRow("%s, 4096 square PNG", path) << path << blackPng(4096) << QSize(4096, 4096);
            QTest::addRow("%s, 500 square JPEG", path) << path << MediaFixtures::gradientCover(500) << QSize(500, 500);
        }
    }

    void picturesFromOutsideAreDecodedOnlyWithinTheLimit()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, picture);
        QFETCH(QSize, shown);
        // The log capture and the memory measurement start before the decoding. The picture itself
        // was built with the data rows, so packing it does not count as growth.
        TestSupport::LogCapture log;
        TestSupport::PeakMemory memory;
        QCOMPARE(through(path, picture), shown);
        QVERIFY2(memory.growthBytes() < kMostGrowth, qPrintable(QString::number(memory.growthBytes())));
        // arg() replaces both %1 marks, so the line looked for ends in QSize(16384, 16384).
        const bool refused =
            log.indexOf(QStringLiteral("PictureReader refused a picture of QSize(%1, %1)").arg(kBombSide)) >= 0;
        // Works in both directions: a refusal must leave its line in the log, and a picture that
        // is shown must not.
        QCOMPARE(refused, !shown.isValid());
    }
};

VELMORA_TEST_MAIN(TestOutsidePictures)
#include "test_outsidepictures.moc"
