/*
 * Checks how CWindowsMediaLibrary reads, converts and writes the attributes and pictures of
 * Windows Media files. Tests that need a real file copy a fixture into a temporary folder and
 * prepare its tag with TagLib, then let the library work on the copy. What was written is checked
 * with a fresh library object or with TagLib directly, so that nothing held in memory can hide a
 * failed write. Failures are judged by the returned flag, result(), lastError() and, where it
 * matters, by the file's bytes staying the same.
 */
#include "platform/wm/attributevalue.h"
#include "platform/wm/cwindowsmedialibrary.h"
#include "tests/support/filecontents.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>

#include <functional>

using TestSupport::MediaFixtures;
using Attributes = std::function<void(TagLib::ASF::Tag*)>;

// QTest carries data columns as QVariant, so both types must be declared to Qt, at global scope
// and ahead of the tests that use them.
Q_DECLARE_METATYPE(Attributes)
Q_DECLARE_METATYPE(TagLib::ASF::Attribute)

namespace {

// Goes through a wide string so that characters outside Latin-1, such as the byte-order mark used
// below, survive.
TagLib::String tagText(const QString& text)
{
    return TagLib::String(text.toStdWString());
}

// Marked as a back cover, which sets it apart from the front cover that addPicture is expected to
// write.
TagLib::ASF::Attribute picture(const QByteArray& bytes)
{
    TagLib::ASF::Picture value;
    value.setType(TagLib::ASF::Picture::BackCover);
    value.setMimeType("image/png");
    value.setPicture(TagLib::ByteVector(bytes.constData(), uint(bytes.size())));
    return TagLib::ASF::Attribute(value);
}

// A copy of the Windows Media fixture with the attributes set on it.
QString fixture(const QTemporaryDir& folder, const Attributes& set = {})
{
    // The name is fixed and QFile::copy does not overwrite, so a folder serves for one call; a
    // second would return an empty path.
    const QString path = folder.filePath(QStringLiteral("a.wma"));
    const QString source = MediaFixtures::path(MediaFixtures::Wma);
    // The copy takes over the permissions of its source, and a read-only one could not be saved
    // below.
    if (source.isEmpty() || !QFile::copy(source, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return QString();
    if (!set)
        return path;
    TagLib::ASF::File file(QFile::encodeName(path).constData(), false);
    set(file.tag());
    // An empty path tells the caller that the copy or the save failed. The file object closes on
    // return, before the library opens the same path.
    return file.save() ? path : QString();
}

// Reads with TagLib alone, past the class under test. A name that is not in the tag gives an empty
// list.
TagLib::ASF::AttributeList attributesOf(const QString& path, const char* name)
{
    TagLib::ASF::File file(QFile::encodeName(path).constData(), false);
    return file.tag()->attribute(name);
}

QString textOf(const TagLib::ASF::Attribute& attribute)
{
    return QString::fromStdWString(attribute.toString().toWString());
}

} // namespace

class TestCWindowsMediaLibrary : public QObject
{
    Q_OBJECT
private slots:
    void aNewAttributeIsAddedAsTextAndAnOldOneReplaced()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, [](TagLib::ASF::Tag* tag) { tag->setTitle("Old title"); });
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        CWindowsMediaLibrary library;
        QVERIFY(library.readAttributes(path, 0));
        QCOMPARE(library.findAttribute("Title")->value, QStringLiteral("Old title"));
        // A name that was not read gives a null pointer, which the later tests rely on too.
        QVERIFY(!library.findAttribute("WM/Genre"));
        library.setAttribute("WM/Genre", "Ambient");
        library.setAttribute("Title", "New title");
        QVERIFY(library.writeAttributes(path, 0));
        QCOMPARE(library.result(), CWindowsMediaLibrary::kOk);

        // A new object has nothing but what the file gives it, so these values prove the write.
        CWindowsMediaLibrary reread;
        QVERIFY(reread.readAttributes(path, 0));
        QCOMPARE(reread.findAttribute("Title")->value, QStringLiteral("New title"));
        const CWindowsMediaLibrary::Attribute* genre = reread.findAttribute("WM/Genre");
        QVERIFY(genre);
        QCOMPARE(genre->type, int(AttributeValue::Text));
        QCOMPARE(genre->value, QStringLiteral("Ambient"));
        // A single entry shows that the attribute was not written twice.
        QCOMPARE(int(attributesOf(path, "WM/Genre").size()), 1);
    }

    void valuesReadAsTheirTexts_data()
    {
        QTest::addColumn<Attributes>("set");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // Wraps a value in a function that stores it under the one name the test looks up.
        const auto one = [](const TagLib::ASF::Attribute& value) {
            return Attributes([value](TagLib::ASF::Tag* tag) { tag->setAttribute("ZZ/Value", value); });
        };
        // Numbers read as decimal and then hexadecimal, padded to their width: 8 digits for type
        // 0, 16 for type 4 and 4 for type 5.
        QTest::newRow("32-bit number") << one(TagLib::ASF::Attribute(5u)) << 0 << "5, 0x00000005";
        QTest::newRow("text") << one(TagLib::ASF::Attribute(tagText("Some text"))) << 1 << "Some text";
        // The mark in front is dropped from the text.
        QTest::newRow("text with a byte-order mark")
            << one(TagLib::ASF::Attribute(tagText(QChar(0xfeff) + QStringLiteral("Marked")))) << 1 << "Marked";
        // An empty text is present but reads as this placeholder, which differs from a missing
        // attribute.
        QTest::newRow("empty text") << one(TagLib::ASF::Attribute(TagLib::String())) << 1 << "***** NULL *****";
        // Of 5000 characters the first 4086 remain.
        QTest::newRow("long text, cut")
            << one(TagLib::ASF::Attribute(tagText(QString(5000, 'x')))) << 1 << QString(4086, 'x');
        QTest::newRow("binary") << one(TagLib::ASF::Attribute(TagLib::ByteVector("abc", 3))) << 2 << "[3 bytes]";
        QTest::newRow("flag on") << one(TagLib::ASF::Attribute(true)) << 3 << "True";
        QTest::newRow("flag off") << one(TagLib::ASF::Attribute(false)) << 3 << "False";
        // The number is 4294967296 + 2, so a reader that kept 32 bits would show 2.
        QTest::newRow("64-bit number")
            << one(TagLib::ASF::Attribute(0x100000002ull)) << 4 << "4294967298, 0x0000000100000002";
        // The cast selects TagLib's 16-bit constructor; a plain 42 would fit several of them.
        QTest::newRow("16-bit number")
            << one(TagLib::ASF::Attribute(static_cast<unsigned short>(42))) << 5 << "42, 0x002a";
    }
    void valuesReadAsTheirTexts()
    {
        QFETCH(Attributes, set);
        QFETCH(int, type);
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QString path = fixture(folder, set);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        CWindowsMediaLibrary library;
        QVERIFY(library.readAttributes(path, 0));
        const CWindowsMediaLibrary::Attribute* value = library.findAttribute("ZZ/Value");
        QVERIFY(value);
        QCOMPARE(value->type, type);
        QCOMPARE(value->value, text);
        QVERIFY(value->index > 0);
    }

    // Passes raw bytes straight to AttributeValue, without a file.
    void guidsAndUnknownTypesHaveTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("text");
        // The first three fields are stored with the low byte first: 33 26 b2 75 becomes 75B22633,
        // 8e 66 becomes 668E and cf 11 becomes 11CF. The last eight bytes keep their order.
        QTest::newRow("GUID") << 6 << QByteArray::fromHex("3326b2758e66cf11a6d900aa0062ce6c")
                              << "{75B22633-668E-11CF-A6D9-00AA0062CE6C}";
        // A GUID takes 16 bytes; these are three.
        QTest::newRow("GUID of a wrong size") << 6 << QByteArray("abc") << "ERROR";
        QTest::newRow("unknown type") << 9 << QByteArray("abcd") << "Bad data type (9)";
    }
    void guidsAndUnknownTypesHaveTexts()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, raw);
        QFETCH(QString, text);
        QCOMPARE(AttributeValue::text(type, raw), text);
    }

    // The table keeps 51; a later name is still written once, in place.
    void ofSixtyAttributesTheFiftyFifthIsReplacedWhenWritten()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, [](TagLib::ASF::Tag* tag) {
            // TagLib sorts attributes by name. The padding to two digits makes that order follow
            // the numbers, so ZZ/55 comes late, beyond what the table holds.
            for (int i = 1; i <= 60; ++i)
                tag->setAttribute(tagText(QStringLiteral("ZZ/%1").arg(i, 2, 10, QLatin1Char('0'))), tagText("old"));
        });
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        CWindowsMediaLibrary library;
        QVERIFY(library.readAttributes(path, 0));
        // Makes sure that the name really fell outside the table; otherwise the write below would
        // test the ordinary case.
        QVERIFY(!library.findAttribute("ZZ/55"));
        library.setAttribute("ZZ/55", "new");
        QVERIFY(library.writeAttributes(path, 0));
        const TagLib::ASF::AttributeList written = attributesOf(path, "ZZ/55");
        QCOMPARE(int(written.size()), 1);
        QCOMPARE(textOf(written.front()), QStringLiteral("new"));
        // A neighbour that was not set must come through the write with its old value.
        QCOMPARE(textOf(attributesOf(path, "ZZ/54").front()), QStringLiteral("old"));
    }

    // A 32-bit number is written anew as text; other types keep theirs,
    // except those no text gives.
    void writtenValuesKeepOrChangeTheirType_data()
    {
        QTest::addColumn<TagLib::ASF::Attribute>("old");
        QTest::addColumn<QString>("text");
        // False means that the write must be refused and the file left alone; type and value then
        // describe the old attribute.
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        // Type 0 turns into type 1, and the value reads back as a bare "4" without the hexadecimal
        // part that numbers have.
        QTest::newRow("32-bit number") << TagLib::ASF::Attribute(3u) << "4" << true << 1 << "4";
        // The text "1" is turned into the flag's own type, so it reads back as "True".
        QTest::newRow("flag from a number") << TagLib::ASF::Attribute(false) << "1" << true << 3 << "True";
        QTest::newRow("16-bit number")
            << TagLib::ASF::Attribute(static_cast<unsigned short>(1)) << "7" << true << 5 << "7, 0x0007";
        // Text cannot be turned into binary data, so the three old bytes stay.
        QTest::newRow("binary") << TagLib::ASF::Attribute(TagLib::ByteVector("abc", 3)) << "x" << false << 2
                                << "[3 bytes]";
    }
    void writtenValuesKeepOrChangeTheirType()
    {
        QFETCH(TagLib::ASF::Attribute, old);
        QFETCH(QString, text);
        QFETCH(bool, written);
        QFETCH(int, type);
        QFETCH(QString, value);
        QTemporaryDir folder;
        const QString path = fixture(folder, [old](TagLib::ASF::Tag* tag) { tag->setAttribute("ZZ/Value", old); });
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // Read before the write, so that a refused one can be shown to have changed no byte.
        const QByteArray before = TestSupport::fileContents(path);
        CWindowsMediaLibrary library;
        library.setErrorBox(false);
        // Set without a preceding readAttributes, so the old type has to be found during the
        // write.
        library.setAttribute("ZZ/Value", text);
        QCOMPARE(library.writeAttributes(path, 0), written);
        if (!written) {
            QCOMPARE(library.result(), CWindowsMediaLibrary::kInvalidArgument);
            QVERIFY(library.lastError().startsWith("ModifyAttribute failed for Attribute ZZ/Value\n"));
            QCOMPARE(TestSupport::fileContents(path), before);
        }
        QCOMPARE(int(attributesOf(path, "ZZ/Value").size()), 1);
        CWindowsMediaLibrary reread;
        QVERIFY(reread.readAttributes(path, 0));
        QCOMPARE(reread.findAttribute("ZZ/Value")->type, type);
        QCOMPARE(reread.findAttribute("ZZ/Value")->value, value);
    }

    void ofTwoOldPicturesTheSecondStaysBesideTheNewCover()
    {
        QTemporaryDir folder;
        // The sizes differ so that the three images differ in their bytes, by which they are told
        // apart below.
        const QByteArray first = MediaFixtures::png(QSize(4, 4), Qt::red);
        const QByteArray second = MediaFixtures::png(QSize(5, 5), Qt::blue);
        const QByteArray cover = MediaFixtures::png(QSize(6, 6));
        const QString path = fixture(folder, [&](TagLib::ASF::Tag* tag) {
            // setAttribute replaces what stands under the name and addAttribute appends to it, so
            // the calls must come in this order to leave two pictures.
            tag->setAttribute("WM/Picture", picture(first));
            tag->addAttribute("WM/Picture", picture(second));
        });
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // The order the file gives them in, which the tag library need not keep.
        const TagLib::ASF::AttributeList old = attributesOf(path, "WM/Picture");
        QCOMPARE(int(old.size()), 2);
        const TagLib::ByteVector secondInFile = old[1].toPicture().picture();
        CWindowsMediaLibrary library;
        // The cover takes the place of the first picture in the file. Two pictures afterwards,
        // with both the cover and the old second among them, mean that the first is gone.
        QVERIFY(library.addPicture(path, "image/png", cover));
        const TagLib::ASF::AttributeList pictures = attributesOf(path, "WM/Picture");
        QCOMPARE(int(pictures.size()), 2);
        QList<QByteArray> kept;
        for (const TagLib::ASF::Attribute& attribute : pictures) {
            const TagLib::ASF::Picture value = attribute.toPicture();
            kept.append(QByteArray(value.picture().data(), int(value.picture().size())));
            // The pictures may come back in either order, so the cover is recognised by its bytes
            // before its details are checked.
            if (kept.last() == cover) {
                QCOMPARE(value.type(), TagLib::ASF::Picture::FrontCover);
                QCOMPARE(value.description(), TagLib::String("AlbumArt"));
                QCOMPARE(value.mimeType(), TagLib::String("image/png"));
            }
        }
        QVERIFY(kept.contains(cover));
        QVERIFY(kept.contains(QByteArray(secondInFile.data(), int(secondInFile.size()))));
    }

    void theFirstPictureIsReadWhenAsked_data()
    {
        QTest::addColumn<bool>("readPicture");
        QTest::newRow("picture flag on") << true;
        QTest::newRow("picture flag off") << false;
    }
    void theFirstPictureIsReadWhenAsked()
    {
        QFETCH(bool, readPicture);
        QTemporaryDir folder;
        const QByteArray cover = MediaFixtures::png(QSize(4, 4));
        const QString path = fixture(folder, [&](TagLib::ASF::Tag* tag) {
            tag->setAttribute("WM/Picture", picture(cover));
            tag->setAttribute("HasAttachedImages", TagLib::ASF::Attribute(true));
        });
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        CWindowsMediaLibrary library;
        library.setReadPicture(readPicture);
        QVERIFY(library.readAttributes(path, 0));
        // With the flag on, the image's bytes are found in the raw data of HasAttachedImages, not
        // under WM/Picture. The comparison covers both rows: equal when on, different when off.
        // The value stays "True" either way.
        QCOMPARE(library.findAttribute("HasAttachedImages")->raw == cover, readPicture);
        QCOMPARE(library.findAttribute("HasAttachedImages")->value, QStringLiteral("True"));
    }

    // Other files are left as they were, whatever is asked.
    void aFileThatIsNotWindowsMediaFailsToOpen_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<qint32>("result");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3) << CWindowsMediaLibrary::kInvalidData;
        // -1 stands for no format, so nothing is copied and the path stays without a file.
        QTest::newRow("missing") << -1 << CWindowsMediaLibrary::kFileNotFound;
    }
    void aFileThatIsNotWindowsMediaFailsToOpen()
    {
        QFETCH(int, format);
        QFETCH(qint32, result);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.wma"));
        if (format >= 0)
            QVERIFY(QFile::copy(MediaFixtures::path(MediaFixtures::Format(format)), path));
        const QByteArray before = TestSupport::fileContents(path);
        // Reading, writing and adding a picture must all fail in the same way. Each gets its own
        // library object below, so a result left by one cannot pass for that of the next.
        const std::function<bool(CWindowsMediaLibrary&)> operations[] = {
            [&](CWindowsMediaLibrary& library) { return library.readAttributes(path, 0); },
            [&](CWindowsMediaLibrary& library) {
                library.setAttribute("Title", "x");
                return library.writeAttributes(path, 0);
            },
            [&](CWindowsMediaLibrary& library) { return library.addPicture(path, "image/png", "abc"); },
        };
        for (const auto& operation : operations) {
            CWindowsMediaLibrary library;
            library.setErrorBox(false);
            QVERIFY(!operation(library));
            QCOMPARE(library.result(), result);
            // With the box flag off, the message is followed by a line break and further text; the
            // test with the flag on expects the message alone.
            QVERIFY2(library.lastError().startsWith(QStringLiteral("Failed to open file: %1\n").arg(path)),
                     qPrintable(library.lastError()));
        }
        QCOMPARE(TestSupport::fileContents(path), before);
        // A failed operation must not create the missing file either.
        QCOMPARE(QFile::exists(path), format >= 0);
    }

    // With the box flag on, the text goes to the log instead of a box.
    void anErrorGoesToTheLogWhileTheBoxFlagIsOn()
    {
        // Has to exist before the failing call, whose message it is to catch. The box flag is left
        // as a new library has it.
        TestSupport::LogCapture log;
        CWindowsMediaLibrary library;
        QVERIFY(!library.readAttributes(QStringLiteral("/nonexistent/a.wma"), 0));
        QCOMPARE(library.lastError(), QStringLiteral("Failed to open file: /nonexistent/a.wma"));
        QVERIFY2(log.text().contains("Failed to open file: /nonexistent/a.wma"), qPrintable(log.text()));
    }

    void aWriteWithoutAPathIsAnInvalidArgument()
    {
        CWindowsMediaLibrary library;
        // With an attribute waiting to be written, the empty path is what makes the call fail.
        library.setAttribute("Title", "x");
        QVERIFY(!library.writeAttributes(QString(), 0));
        QCOMPARE(library.result(), CWindowsMediaLibrary::kInvalidArgument);
    }
};

VELMORA_TEST_MAIN(TestCWindowsMediaLibrary)
#include "test_cwindowsmedialibrary.moc"
