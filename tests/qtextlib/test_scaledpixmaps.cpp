/*
 * Scales pixmaps through cachedScaledPixmap and checks what comes back. The sources are filled
 * with one plain colour, so a size, a cache key or a single middle pixel is enough to tell which
 * picture a result was made from. The cases cover the aspect modes, a repeated request, a source
 * repainted between two requests, a changed target size and empty input.
 */
#include "qtextlib/scaledpixmaps.h"
#include "tests/support/testmain.h"

#include <QImage>

namespace {

QPixmap filled(const QSize& size, const QColor& color)
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

} // namespace

class TestScaledPixmaps : public QObject
{
    Q_OBJECT
private slots:
    void thePictureComesAtTheAskedSize_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("scaled");
        QTest::newRow("stretched") << QSize(600, 600) << int(Qt::IgnoreAspectRatio) << QSize(128, 90);
        // The smaller of the two factors wins: for 600x300 into 128x90 that is 128/600 rather than
        // 90/300, giving 128x64. The tall row below is held by its height: 90/600 gives 45x90.
        QTest::newRow("kept aspect, wide") << QSize(600, 300) << int(Qt::KeepAspectRatio) << QSize(128, 64);
        QTest::newRow("kept aspect, tall") << QSize(300, 600) << int(Qt::KeepAspectRatio) << QSize(45, 90);
        QTest::newRow("grown") << QSize(16, 16) << int(Qt::IgnoreAspectRatio) << QSize(128, 90);
    }
    void thePictureComesAtTheAskedSize()
    {
        QFETCH(QSize, source);
        QFETCH(int, mode);
        QFETCH(QSize, scaled);
        const QPixmap picture = filled(source, Qt::red);
        const QPixmap first = QT_EXT::cachedScaledPixmap(picture, QSize(128, 90), Qt::AspectRatioMode(mode));
        QCOMPARE(first.size(), scaled);
        // An equal cache key means that the second call gave back the same pixmap data, not a
        // fresh scaling that merely looks equal.
        QCOMPARE(QT_EXT::cachedScaledPixmap(picture, QSize(128, 90), Qt::AspectRatioMode(mode)).cacheKey(),
                 first.cacheKey());
    }

    // A list shows a station's new logo or a stream's new cover at once.
    void aChangedPictureIsScaledAnew()
    {
        QPixmap picture = filled(QSize(200, 200), Qt::red);
        const QPixmap red = QT_EXT::cachedScaledPixmap(picture, QSize(50, 50), Qt::IgnoreAspectRatio);
        // Object, size and target stay as they were, so only the content tells the two requests
        // apart. The red result must not turn blue with its source.
        picture.fill(Qt::blue);
        const QPixmap blue = QT_EXT::cachedScaledPixmap(picture, QSize(50, 50), Qt::IgnoreAspectRatio);
        QCOMPARE(red.toImage().pixelColor(25, 25), QColor(Qt::red));
        QCOMPARE(blue.toImage().pixelColor(25, 25), QColor(Qt::blue));
        const QPixmap other = filled(QSize(200, 200), Qt::green);
        QCOMPARE(QT_EXT::cachedScaledPixmap(other, QSize(50, 50), Qt::IgnoreAspectRatio).toImage().pixelColor(25, 25),
                 QColor(Qt::green));
    }

    void aNewSizeGivesANewScaling()
    {
        const QPixmap picture = filled(QSize(200, 200), Qt::red);
        QCOMPARE(QT_EXT::cachedScaledPixmap(picture, QSize(50, 50), Qt::IgnoreAspectRatio).size(), QSize(50, 50));
        QCOMPARE(QT_EXT::cachedScaledPixmap(picture, QSize(60, 40), Qt::IgnoreAspectRatio).size(), QSize(60, 40));
    }

    void noPictureOrNoRoomGivesNoPicture()
    {
        QVERIFY(QT_EXT::cachedScaledPixmap(QPixmap(), QSize(50, 50), Qt::IgnoreAspectRatio).isNull());
        // One side of zero is enough to leave no room, even with a height of 50.
        QVERIFY(QT_EXT::cachedScaledPixmap(filled(QSize(20, 20), Qt::red), QSize(0, 50), Qt::IgnoreAspectRatio)
                    .isNull());
    }
};

VELMORA_TEST_MAIN(TestScaledPixmaps)
#include "test_scaledpixmaps.moc"
