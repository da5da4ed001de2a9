/*
 * Tests what a Video holds besides its text: whether it is ticked, and the bytes of its picture.
 * Pictures go in through setImage or as raw bytes in a record, and come out through loadImage,
 * which fills a pixmap the caller passes in. That pixmap stays untouched when there is nothing to
 * load, so the tests start from one of known size or from a null one. The last test assigns one
 * video to another, where the picture and the tick follow different rules.
 */
#include "player/storage/video.h"
#include "tests/support/testmain.h"

#include <QPixmap>

namespace {

// Filled because a new pixmap has undefined content, and one test later checks the colour.
QPixmap picture(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

// A video with a title, a tick and, for a valid size, a thumbnail.
void prepare(Video& video, const QString& title, bool checked, const QSize& imageSize)
{
    DownloadVideo record;
    // The id follows from the title, "Source" giving "source", so a test can tell from both fields
    // whose record a video holds.
    record.id = title.toLower();
    record.title = title;
    video.setRecord(record);
    video.setChecked(checked);
    // A default QSize is -1 by -1 and therefore invalid, which the data rows use to say "no
    // picture".
    if (imageSize.isValid())
        video.setImage(picture(imageSize));
}

// Starts from a null pixmap: if loadImage leaves it alone, the result is the same invalid QSize
// that the data rows use for no picture.
QSize loadedSize(const Video& video)
{
    QPixmap pixmap;
    video.loadImage(pixmap);
    return pixmap.isNull() ? QSize() : pixmap.size();
}

} // namespace

// The tick and the thumbnail a video keeps beside its record.
class TestVideoRecord : public QObject
{
    Q_OBJECT
private slots:
    void aNewVideoHasNeitherTickNorPicture()
    {
        Video video;
        QVERIFY(!video.isChecked());
        QVERIFY(video.hasNoImage());
        QPixmap kept = picture(QSize(5, 5));
        // With no picture to load, the caller's pixmap must keep its own size instead of becoming
        // null.
        video.loadImage(kept);
        QCOMPARE(kept.size(), QSize(5, 5));
    }

    void aPictureSetIsLoadedBackAtItsSize()
    {
        Video video;
        video.setImage(picture(QSize(40, 30)));
        QVERIFY(!video.hasNoImage());
        QCOMPARE(loadedSize(video), QSize(40, 30));
        video.setImage(picture(QSize(8, 6)));
        QCOMPARE(loadedSize(video), QSize(8, 6));
    }

    // The bytes come from outside: what is no picture changes nothing.
    void bytesThatAreNoPictureLeaveThePixmapAsItWas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("no picture at all");
        QTest::newRow("cut JPEG") << QByteArray::fromHex("ffd8ffe000104a46494600");
        QTest::newRow("empty") << QByteArray();
    }

    void bytesThatAreNoPictureLeaveThePixmapAsItWas()
    {
        QFETCH(QByteArray, bytes);
        DownloadVideo record;
        QByteArray image = bytes;
        // The record holds a pointer to the bytes, so the array has to be alive when setRecord
        // takes the record.
        record.image = &image;
        Video video;
        video.setRecord(record);
        // hasNoImage goes by whether there are bytes, not by whether they can be decoded: the text
        // row has an image by this measure, yet loads none.
        QCOMPARE(video.hasNoImage(), bytes.isEmpty());
        QPixmap kept = picture(QSize(7, 3));
        video.loadImage(kept);
        QCOMPARE(kept.size(), QSize(7, 3));
        // The size alone would not show that the content had been painted over.
        QCOMPARE(kept.toImage().pixelColor(0, 0), QColor(Qt::darkCyan));
    }

    void assigningCopiesRecordAndPictureButNeverTheTick_data()
    {
        QTest::addColumn<bool>("sourceChecked");
        QTest::addColumn<QSize>("sourceImage");
        QTest::addColumn<bool>("targetChecked");
        QTest::addColumn<QSize>("targetImage");
        QTest::addColumn<QSize>("resultImage");
        QTest::newRow("checked with picture onto unchecked")
            << true << QSize(40, 30) << false << QSize() << QSize(40, 30);
        QTest::newRow("picture replaces the target's") << false << QSize(40, 30) << true << QSize(10, 10)
                                                       << QSize(40, 30);
        // A source without a picture does not clear the target's: 10 by 10 stays 10 by 10.
        QTest::newRow("no picture keeps the target's") << true << QSize() << false << QSize(10, 10) << QSize(10, 10);
        QTest::newRow("neither has one") << false << QSize() << true << QSize() << QSize();
    }

    void assigningCopiesRecordAndPictureButNeverTheTick()
    {
        QFETCH(bool, sourceChecked);
        QFETCH(QSize, sourceImage);
        QFETCH(bool, targetChecked);
        QFETCH(QSize, targetImage);
        QFETCH(QSize, resultImage);
        Video source;
        prepare(source, QStringLiteral("Source"), sourceChecked, sourceImage);
        Video target;
        prepare(target, QStringLiteral("Target"), targetChecked, targetImage);

        target = source;
        QCOMPARE(target.title(), QStringLiteral("Source"));
        QCOMPARE(target.videoId(), QStringLiteral("source"));
        // The tick is compared with the target's own earlier value; in the first three rows the
        // source has the opposite one.
        QCOMPARE(target.isChecked(), targetChecked);
        QCOMPARE(loadedSize(target), resultImage);
        // A copy of the bytes: the source's next picture stays its own.
        source.setImage(picture(QSize(3, 2)));
        QCOMPARE(loadedSize(target), resultImage);
    }
};

VELMORA_TEST_MAIN(TestVideoRecord)
#include "test_video_record.moc"
