/*
 * Measures AAC files with AdtsStream and checks the length and bit rate found, or that a file
 * without usable frames is refused. The sound is a generated tone of known length, so the expected
 * numbers are fixed beforehand. Tests that need altered or made-up contents work on files in a
 * temporary folder and leave the shared fixtures alone.
 */
#include "platform/tags/adtsstream.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

using Tags::AdtsStream;
using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;
using TestSupport::ToneSignal;

namespace {

// A tone of that many seconds with everything else at its default.
ToneSignal seconds(int length)
{
    ToneSignal signal;
    signal.seconds = length;
    return signal;
}

// Gives an empty path if the file could not be opened or fully written. Empty `bytes` count as
// written, 0 of 0, which the "empty" row needs. The file is closed on return, before it is
// measured.
QString writeFile(const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("a.aac"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

} // namespace

class TestAdtsStream : public QObject
{
    Q_OBJECT
private slots:
    void theLengthAndBitRateComeFromTheFrames_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short, every frame walked") << 4;
        // Longer than the walked part: the rest is measured by its size.
        QTest::newRow("long, measured past the walked part") << 80;
    }
    void theLengthAndBitRateComeFromTheFrames()
    {
        QFETCH(int, length);
        const QString path = MediaFixtures::path(MediaFixtures::Aac, seconds(length));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        AdtsStream::Measure measure;
        QVERIFY(AdtsStream::measure(path, &measure));
        QCOMPARE(measure.seconds, length);
        // The length must match exactly, while the bit rate may lie anywhere from 112 to 144.
        QVERIFY2(qAbs(measure.kbps - 128) <= 16, qPrintable(QString::number(measure.kbps)));
    }

    // A large ID3v2 tag in front hides the first frame from a plain search,
    // and the APE tag behind is no audio.
    void tagsAroundTheFramesAreLeftOut()
    {
        QTemporaryDir folder;
        const QString path = TaggedFixture::copy(folder, MediaFixtures::Aac, QStringLiteral("a.aac"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QVERIFY(TaggedFixture::addId3v2PictureAndLyrics(path, MediaFixtures::photo(200 * 1024), QStringLiteral("la")));
        // Makes sure the big tag is really in the file; without it the test would prove nothing.
        QVERIFY(QFile(path).size() > 200 * 1024);
        AdtsStream::Measure measure;
        QVERIFY(AdtsStream::measure(path, &measure));
        // Four seconds at 128 kbps are about 64000 bytes. Counting the 204800 bytes of the picture
        // as sound would give nearly 17 seconds.
        QCOMPARE(measure.seconds, 4);
        QVERIFY2(qAbs(measure.kbps - 128) <= 16, qPrintable(QString::number(measure.kbps)));
    }

    void aFileWithoutAdtsFramesIsNotMeasured_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("mp3") << MediaFixtures::contents(MediaFixtures::Mp3);
        QTest::newRow("picture") << MediaFixtures::photo(100 * 1024);
        QTest::newRow("empty") << QByteArray();
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("only an ID3v2 header") << QByteArray("ID3\x04\x00\x00\x00\x00\x10\x00", 10);
        // A frame header whose sample-rate index is reserved.
        QTest::newRow("bad sample rate") << QByteArray("\xff\xf1\x7c\x80\x2e\x7f\xfc", 7).repeated(50);
    }
    void aFileWithoutAdtsFramesIsNotMeasured()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        const QString path = writeFile(folder, contents);
        // Checked first, since a file that was never written would be refused as well and hide the
        // case meant here.
        QVERIFY(!path.isEmpty());
        AdtsStream::Measure measure;
        QVERIFY(!AdtsStream::measure(path, &measure));
        // A path with no file behind it is reported the same way, by returning false.
        QVERIFY(!AdtsStream::measure(folder.filePath(QStringLiteral("missing.aac")), &measure));
    }
};

VELMORA_TEST_MAIN(TestAdtsStream)
#include "test_adtsstream.moc"
