/*
 * Saves over an existing file under various conditions and checks that afterwards it holds either
 * the complete new bytes or the untouched old ones. A table row names the writer, the size and the
 * room on the disk. Both forms of saveFileWhole are driven: one takes the bytes, the other a
 * function that writes to a device and tells whether it succeeded.
 */
#include "platform/win/savefile.h"
#include "tests/support/filecontents.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testmain.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

const QByteArray kOld = QByteArrayLiteral("the old file");

} // namespace

// A file is replaced whole or not at all: a disk that fills up or a writer
// that fails leaves the old file as it was, and nothing beside it.
class TestSaveFile : public QObject
{
    Q_OBJECT
private slots:
    void theOldFileStaysUnlessTheNewOneIsWhole_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("size");
        // Bytes the disk takes; -1: as many as come.
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("saved");
        QTest::newRow("written") << "bytes" << 1000 << -1 << true;
        QTest::newRow("written through a stream") << "stream" << 1000 << -1 << true;
        // Small enough to wait in the file's buffer: only the flush fails.
        QTest::newRow("a full disk under the buffer") << "bytes" << 1000 << 64 << false;
        QTest::newRow("a full disk under a stream's buffer") << "stream" << 1000 << 64 << false;
        // 100000 bytes don't fit the file's buffer, so here the limit is already met while writing
        // and not just at the flush.
        QTest::newRow("a full disk past the buffer") << "bytes" << 100000 << 64 << false;
        // A room of 0 is a real limit; only a negative room leaves the disk unlimited.
        QTest::newRow("a disk with no room at all") << "bytes" << 10 << 0 << false;
        QTest::newRow("the writer fails") << "failing" << 1000 << -1 << false;
    }

    void theOldFileStaysUnlessTheNewOneIsWhole()
    {
        QFETCH(QString, writer);
        QFETCH(int, size);
        QFETCH(int, room);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("list.txt"));
        // The old file is written before the limit is set, otherwise this first save would fail
        // too.
        QVERIFY(Win::saveFileWhole(path, kOld));
        const QByteArray bytes(size, 'x');
        bool answer = false;
        QString error;
        {
            // The limit ends with this block, so the checks below run without it.
            std::unique_ptr<TestSupport::FileSizeLimit> fullDisk;
            if (room >= 0) {
                fullDisk = std::make_unique<TestSupport::FileSizeLimit>(quint64(room));
                QVERIFY(fullDisk->isActive());
            }
            if (writer == QLatin1String("bytes")) {
                answer = Win::saveFileWhole(path, bytes, &error);
            } else {
                answer = Win::saveFileWhole(
                    path,
                    [&](QIODevice& file) {
                        // Nothing has been written and the device has no error: the returned false
                        // alone must make the save fail.
                        if (writer == QLatin1String("failing"))
                            return false;
                        QDataStream out(&file);
                        // Raw data goes out without the length that the stream's << operator would
                        // put before a QByteArray, so the file can be compared with the bytes. In
                        // the row with 1000 bytes and room for 64 they wait in the buffer, so the
                        // failure has to be noticed after this function returned.
                        out.writeRawData(bytes.constData(), bytes.size());
                        return out.status() == QDataStream::Ok;
                    },
                    &error);
            }
        }
        QCOMPARE(answer, saved);
        QCOMPARE(TestSupport::fileContents(path), saved ? bytes : kOld);
        QCOMPARE(error.isEmpty(), saved);
        // Hidden files are listed as well, so that a leftover temporary file with a leading dot
        // would show up.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"list.txt"});
    }

    void aFileInAFolderThatIsNotThereIsNotSaved()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing/list.txt"));
        QString error;
        // The missing folder isn't created on the way: the save fails, gives an error text and
        // leaves no file.
        QVERIFY(!Win::saveFileWhole(path, kOld, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

VELMORA_TEST_MAIN(TestSaveFile)
#include "test_savefile.moc"
