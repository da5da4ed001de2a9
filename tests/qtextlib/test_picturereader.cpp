/*
 * Checks how PictureReader turns bytes and files into images and pixmaps. The helpers build the
 * input: encoded pictures of a wanted size, and small PNGs whose header declares a size they do
 * not hold. One data-driven test sends its rows through the two calls that take data and then,
 * from a temporary file, through the two that take a path, and expects the same size from the
 * four. A second test varies what the path points at, and a last one shows that the refused PNG is
 * still a readable file.
 */
#include "qtextlib/picturereader.h"
#include "tests/support/fifoprobe.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

using QT_EXT::PictureReader;

namespace {

// Yields empty bytes when Qt cannot write the format, since the result of save is not looked at
// here; the first check of the size test turns that into a failure for a row that expects a
// picture.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A real small PNG whose header then declares another size, with the
// header's checksum made right again: a few hundred bytes that would
// decode to width x height x 4 bytes.
QByteArray pngDeclaring(int width, int height)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png = encoded(image, "PNG");
    const int header = png.indexOf("IHDR");
    if (header < 0)
        return QByteArray();
    // indexOf found the chunk's type, four bytes long; the width follows it at +4 and the height
    // at +8, both big-endian as PNG stores its numbers.
    qToBigEndian<quint32>(quint32(width), png.data() + header + 4);
    qToBigEndian<quint32>(quint32(height), png.data() + header + 8);
    // The checksum of a PNG chunk covers its type and its data but not the length before them: 4 +
    // 13 = 17 bytes here, with the sum stored right behind them at +17.
    const uLong sum = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + header), 4 + 13);
    qToBigEndian<quint32>(quint32(sum), png.data() + header + 4 + 13);
    return png;
}

QByteArray picture(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return encoded(image, format);
}

} // namespace

// Pictures from files and the network: the size is read before decoding and
// pictures beyond 4096 pixels a side are refused.
class TestPictureReader : public QObject
{
    Q_OBJECT
private slots:
    void picturesAreDecodedOnlyWithinTheSizeLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("PNG declaring 16384 x 16384") << pngDeclaring(16384, 16384) << QSize();
        // One side at a time is over the limit, so a check of the area or of a single side would
        // let one of these rows through.
        QTest::newRow("PNG declaring 4097 x 1") << pngDeclaring(4097, 1) << QSize();
        QTest::newRow("PNG declaring 1 x 4097") << pngDeclaring(1, 4097) << QSize();
        QTest::newRow("normal PNG") << picture(120, 80, "PNG") << QSize(120, 80);
        QTest::newRow("normal JPEG") << picture(64, 48, "JPEG") << QSize(64, 48);
        // The limit itself still counts as allowed.
        QTest::newRow("4096 wide PNG") << picture(4096, 2, "PNG") << QSize(4096, 2);
        QTest::newRow("no picture") << QByteArray("<html>not found</html>") << QSize();
        QTest::newRow("nothing") << QByteArray() << QSize();
    }

    void picturesAreDecodedOnlyWithinTheSizeLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QVERIFY(!bytes.isEmpty() || !size.isValid());
        const QImage fromData = PictureReader::imageFromData(bytes);
        // A null image reports 0 x 0 while a default QSize is -1 x -1, so a refusal is mapped to
        // QSize() before comparing.
        QCOMPARE(fromData.isNull() ? QSize() : fromData.size(), size);
        const QPixmap pixmap = PictureReader::pixmapFromData(bytes);
        QCOMPARE(pixmap.isNull() ? QSize() : pixmap.size(), size);

        // Cached logos are named ".jpg" whatever they hold.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("logo.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QImage fromFile = PictureReader::imageFromFile(path);
        QCOMPARE(fromFile.isNull() ? QSize() : fromFile.size(), size);
        const QPixmap filePixmap = PictureReader::pixmapFromFile(path);
        QCOMPARE(filePixmap.isNull() ? QSize() : filePixmap.size(), size);
    }

    // Paths come from users and imported lists: a FIFO would block the
    // read for good, a device or a huge file would never end.
    void onlyARegularFileOfAPicturesSizeIsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("a picture") << "picture" << true;
        QTest::newRow("a link to a picture") << "link" << true;
        QTest::newRow("a FIFO") << "fifo" << false;
        QTest::newRow("a link to a FIFO") << "fifo link" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a device") << "device" << false;
        QTest::newRow("a file beyond the size") << "huge" << false;
        QTest::newRow("no file") << "missing" << false;
    }

    void onlyARegularFileOfAPicturesSizeIsRead()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QTemporaryDir folder;
        const QString picturePath = folder.filePath(QStringLiteral("cover.png"));
        QFile file(picturePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(picture(20, 10, "PNG")) > 0);
        file.close();
        TestSupport::FifoProbe fifo(folder.filePath(QStringLiteral("pipe.png")));
        QVERIFY(fifo.isValid());
        QString path = picturePath;
        if (kind == QLatin1String("link") || kind == QLatin1String("fifo link")) {
            path = folder.filePath(QStringLiteral("link.png"));
            QVERIFY(QFile::link(kind == QLatin1String("link") ? picturePath : fifo.path(), path));
        } else if (kind == QLatin1String("fifo")) {
            path = fifo.path();
        } else if (kind == QLatin1String("folder")) {
            path = folder.path();
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/null");
        } else if (kind == QLatin1String("huge")) {
            // The PNG stays intact at the start of the grown file, so being one byte over the
            // limit is what has to get it refused.
            QVERIFY(file.resize(PictureReader::kMaxFileBytes + 1));
        } else if (kind == QLatin1String("missing")) {
            path = folder.filePath(QStringLiteral("gone.png"));
        }
        const QImage image = PictureReader::imageFromFile(path);
        QCOMPARE(!image.isNull(), read);
        // A null image is not enough: opening a FIFO for reading can already block, so in each row
        // the probe must have seen no open.
        QVERIFY(!fifo.wasOpened());
    }

    void theHeaderOfTheRefusedPictureIsReadable()
    {
        // The refusal rests on the declared size, not on a broken file.
        QByteArray bytes = pngDeclaring(16384, 16384);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // size() takes the dimensions from the header without decoding the pixels, so no 1 GiB
        // image is allocated here.
        QCOMPARE(QImageReader(&buffer).size(), QSize(16384, 16384));
    }
};

VELMORA_TEST_MAIN(TestPictureReader)
#include "test_picturereader.moc"
