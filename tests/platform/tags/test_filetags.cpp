/*
 * Checks what FileTags::read returns for Windows Media and ADTS files whose content is known
 * beforehand. A test copies a fixture into its own temporary folder, stops with the fixture's
 * error text when the copy fails, sets attributes where it needs them and reads the file back into
 * a FileTagValues. Qt Test runs a slot's _data partner first and then the slot once per row, so
 * rows share neither folder nor file.
 */
#include "platform/tags/filetags.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using Tags::FileTags;
using Tags::FileTagValues;
using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;

class TestFileTags : public QObject
{
    Q_OBJECT
private slots:
    // The picture flag comes from the picture itself or from the file's
    // own statement, which writers store as a flag or as a text.
    void aWindowsMediaFileSaysWhetherItHoldsAPicture_data()
    {
        QTest::addColumn<QVariantMap>("attributes");
        QTest::addColumn<bool>("hasPicture");
        // Apart from hasPicture because a file can claim a picture without supplying one: the
        // HasAttachedImages rows with a true value expect the flag set and no bytes.
        QTest::addColumn<bool>("pictureRead");
        const QByteArray png = MediaFixtures::png(QSize(8, 8));
        QTest::newRow("picture") << QVariantMap({{"WM/Picture", png}}) << true << true;
        QTest::newRow("attached images, flag") << QVariantMap({{"HasAttachedImages", true}}) << true << false;
        QTest::newRow("attached images, text") << QVariantMap({{"HasAttachedImages", "True"}}) << true << false;
        QTest::newRow("no attached images") << QVariantMap({{"HasAttachedImages", false}}) << false << false;
        QTest::newRow("nothing said") << QVariantMap() << false << false;
    }
    void aWindowsMediaFileSaysWhetherItHoldsAPicture()
    {
        QFETCH(QVariantMap, attributes);
        QFETCH(bool, hasPicture);
        QFETCH(bool, pictureRead);
        QTemporaryDir folder;
        const QString path = TaggedFixture::copy(folder, MediaFixtures::Wma, QStringLiteral("a.wma"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QVERIFY(TaggedFixture::setWindowsMediaAttributes(path, attributes));
        FileTagValues values;
        QVERIFY(FileTags::read(path, FileTags::WindowsMedia, true, &values));
        QCOMPARE(values.hasEmbeddedPicture, hasPicture);
        // For a row with only the flag, hasEmbeddedPicture is true while picture is empty, so code
        // that needs the image must test the bytes and not the flag.
        QCOMPARE(values.picture.isEmpty(), !pictureRead);
        if (pictureRead)
            QCOMPARE(values.picture, attributes.value("WM/Picture").toByteArray());
    }

    void aWindowsMediaFileGivesGenreYearAndLyrics_data()
    {
        QTest::addColumn<bool>("withPictureAndLyrics");
        QTest::newRow("with picture and lyrics") << true;
        QTest::newRow("without") << false;
    }
    void aWindowsMediaFileGivesGenreYearAndLyrics()
    {
        QFETCH(bool, withPictureAndLyrics);
        QTemporaryDir folder;
        const QString path = TaggedFixture::copy(folder, MediaFixtures::Wma, QStringLiteral("a.wma"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // Title and artist are not among these attributes, so their comparison below rests on what
        // TaggedFixture::copy left in the file.
        QVERIFY(TaggedFixture::setWindowsMediaAttributes(
            path, {{"WM/Genre", "Ambient"}, {"WM/Year", "2004"}, {"WM/Lyrics", "Line one\nLine two"}}));
        FileTagValues values;
        QVERIFY(FileTags::read(path, FileTags::WindowsMedia, withPictureAndLyrics, &values));
        QCOMPARE(values.title, TaggedFixture::title());
        QCOMPARE(values.artist, TaggedFixture::artist());
        QCOMPARE(values.genre, QStringLiteral("Ambient"));
        QCOMPARE(values.year, QStringLiteral("2004"));
        // The file holds lyrics in both rows. When they are not asked for they come back empty,
        // while genre and year come either way.
        QCOMPARE(values.lyrics, withPictureAndLyrics ? QStringLiteral("Line one\nLine two") : QString());
        QVERIFY(values.duration > 0);
        QVERIFY(values.bitrate > 0);
    }

    // Only the audio of an ADTS file is measured by us; its tag is read as
    // the tag library reads it.
    void anAdtsFileIsReadFromItsTagAndMeasuredFromItsFrames()
    {
        QTemporaryDir folder;
        const QString path = TaggedFixture::copy(folder, MediaFixtures::Aac, QStringLiteral("a.aac"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        FileTagValues values;
        QVERIFY(FileTags::read(path, FileTags::Aac, true, &values));
        QCOMPARE(values.title, TaggedFixture::title());
        QCOMPARE(values.artist, TaggedFixture::artist());
        // A raw ADTS stream has no field for its total length, so this value has to be worked out
        // from the frames.
        QCOMPARE(values.duration, 4);
        QVERIFY(values.bitrate > 0);
    }
};

VELMORA_TEST_MAIN(TestFileTags)
#include "test_filetags.moc"
