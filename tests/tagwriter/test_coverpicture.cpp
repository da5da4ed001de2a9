/*
 * Checks which pictures are accepted as covers, whether they come from a web address, a local file
 * or bytes in memory. One local HTTP server is set up with its routes before the first test and
 * shared by the tests that fetch. A refused cover shows up as a null object with empty bytes and
 * an empty type, while an accepted one must hand back its bytes unchanged.
 */
#include "tagwriter/coverpicture.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

// Covers from the web, fetched on the worker for Windows Media files.
class TestCoverPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_photo = MediaFixtures::photo(20000);
        HttpRoute photo;
        photo.body = m_photo;
        photo.headers = {{"Content-Type", "image/jpeg"}};
        m_server.route("/cover.jpg", photo);
        m_server.route("/text", HttpRoute::text("no picture"));
        HttpRoute big = photo;
        // The photo stays at the front and 11,534,336 zero bytes follow, so the answer still
        // starts as a picture and carries its image type, and the size is the reason to refuse it.
        big.body.append(QByteArray(11 * 1024 * 1024, '\0'));
        m_server.route("/big.jpg", big);
        HttpRoute toWeb;
        // A redirect from http to http has to be followed, in contrast to the two routes below
        // that lead to other schemes.
        toWeb.redirectTo = m_server.url(QStringLiteral("/cover.jpg")).toEncoded();
        m_server.route("/moved", toWeb);
        HttpRoute toFile;
        toFile.redirectTo = "file:///etc/passwd";
        m_server.route("/to-file", toFile);
        HttpRoute toFtp;
        toFtp.redirectTo = "ftp://127.0.0.1/cover.jpg";
        m_server.route("/to-ftp", toFtp);
    }

    void aWebCoverIsKeptOnlyWhenItIsAPictureWithinTheLimits_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("kept");
        QTest::newRow("picture") << "/cover.jpg" << true;
        QTest::newRow("redirect to http") << "/moved" << true;
        // No route is set up for this path, which is what makes the server's answer a failure.
        QTest::newRow("404") << "/missing" << false;
        QTest::newRow("11 MB") << "/big.jpg" << false;
        QTest::newRow("not a picture") << "/text" << false;
        QTest::newRow("redirect to file:") << "/to-file" << false;
        QTest::newRow("redirect to ftp:") << "/to-ftp" << false;
    }

    void aWebCoverIsKeptOnlyWhenItIsAPictureWithinTheLimits()
    {
        QFETCH(QString, path);
        QFETCH(bool, kept);
        // The second argument allows fetching from the web; aWebCoverIsNotFetchedUnlessAsked
        // passes false for the same picture and gets nothing.
        const CoverPicture cover = CoverPicture::fromLocation(m_server.url(path).toString(), true);
        QCOMPARE(cover.bytes(), kept ? m_photo : QByteArray());
        QCOMPARE(cover.mimeType(), kept ? QStringLiteral("image/jpeg") : QString());
    }

    void aWebCoverIsNotFetchedUnlessAsked()
    {
        QVERIFY(CoverPicture::fromLocation(m_server.url(QStringLiteral("/cover.jpg")).toString(), false).isNull());
    }

    void thePicturesTypeComesFromItsBytes()
    {
        QCOMPARE(CoverPicture::fromBytes(MediaFixtures::png(QSize(4, 4))).mimeType(), QStringLiteral("image/png"));
    }

    // A picture seen before is not decoded again; bytes that differ from it
    // are still decoded.
    void aPictureSeenBeforeIsKeptAgainAndItsDamagedCopyIsNot()
    {
        const QByteArray png = MediaFixtures::png(QSize(64, 64));
        // The second round repeats the first with equal bytes, so a remembered result has to give
        // the same bytes and type as a decoded one.
        for (int round = 0; round < 2; ++round) {
            const CoverPicture cover = CoverPicture::fromBytes(png);
            QCOMPARE(cover.bytes(), png);
            QCOMPARE(cover.mimeType(), QStringLiteral("image/png"));
        }
        // The damaged copies must come after the rounds above: the intact picture is then already
        // known, and a half that shares its beginning must not be taken for it.
        QVERIFY(CoverPicture::fromBytes(png.left(png.size() / 2)).isNull());
        QByteArray unknownKind = png;
        // Index 1 is the letter P of the PNG signature, so the data no longer shows a known image
        // kind though the rest is intact.
        unknownKind[1] = 'X';
        QVERIFY(CoverPicture::fromBytes(unknownKind).isNull());
    }

    // A job's cover file of a picture that declares 16384 pixels a side in
    // about 1 MB is refused before it is decoded, and so never embedded in a
    // recording; pictures within 4096 a side are kept.
    void aCoverFileIsKeptOnlyWithinTheSizeLimit_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QString>("mimeType");
        // An empty type marks the row that must be refused. At four bytes a pixel this picture
        // would need 16384 x 16384 x 4 bytes, or 1 GiB, once decoded.
        QTest::newRow("16384 square PNG") << MediaFixtures::blackPng(16384) << QString();
        // At four bytes a pixel this one takes 64 MiB, which fits under the 100 MiB of growth the
        // test allows.
        QTest::newRow("4096 square PNG") << MediaFixtures::blackPng(4096) << "image/png";
        QTest::newRow("500 square JPEG") << MediaFixtures::gradientCover(500) << "image/jpeg";
    }

    void aCoverFileIsKeptOnlyWithinTheSizeLimit()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QString, mimeType);
        QTemporaryDir folder;
        // The name ends in .png in the JPEG row too, so the expected type can only come from the
        // content.
        const QString path = folder.filePath(QStringLiteral("cover.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size());
        // Closing writes out what QFile still buffers, before the cover is read by its path.
        file.close();
        // The log and memory watchers are created right before the call, so that preparing the
        // picture does not count.
        TestSupport::LogCapture log;
        TestSupport::PeakMemory memory;
        const CoverPicture cover = CoverPicture::fromLocation(path, false);
        QVERIFY2(memory.growthBytes() < 100 * 1024 * 1024, qPrintable(QString::number(memory.growthBytes())));
        QCOMPARE(cover.mimeType(), mimeType);
        QCOMPARE(cover.bytes(), mimeType.isEmpty() ? QByteArray() : picture);
        // The test depends on this exact message, so a change to its wording in the reader must be
        // made here as well.
        const bool refused = log.indexOf(QStringLiteral("PictureReader refused a picture of QSize(16384, 16384)")) >= 0;
        QCOMPARE(refused, mimeType.isEmpty());
    }

private:
    LocalHttpServer m_server;
    QByteArray m_photo;
};

VELMORA_TEST_MAIN(TestCoverPicture)
#include "test_coverpicture.moc"
