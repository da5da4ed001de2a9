/*
 * Drives a recording object against real files in temporary folders and checks which bytes reach
 * them. Write is called first without a file, where the data waits in a buffer, and then after
 * Open, where its last argument decides whether that buffer goes out ahead of the new block. Close
 * ends the file but leaves the name readable and an unused buffer in place. The last test runs
 * Write on a second thread against repeated Open and Close.
 */
#include "bassqt/recording.h"
#include "platform/win/filelock.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"

#include <atomic>
#include <chrono>
#include <thread>

using BASS::CRecording;
using TestSupport::fileContents;

namespace {

QByteArray bytes(int count, char value)
{
    return QByteArray(count, value);
}

// Differs from the fresh block in letter and length, so the file's content shows both what was
// written and in which order.
QByteArray bufferedBlock()
{
    return bytes(100, 'a');
}

QByteArray freshBlock()
{
    return bytes(10, 'b');
}

} // namespace

class TestRecording : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_folder.isValid()); }

    void buffersWhileNoFileIsOpen()
    {
        CRecording recording;
        QVERIFY(!recording.HasBufferedData());
        const QByteArray data = bytes(100, 'a');
        QVERIFY(recording.Write(data.constData(), data.size(), false));
        QVERIFY(recording.HasBufferedData());
        QVERIFY(!recording.IsOpen());
        recording.ResetBuffer();
        QVERIFY(!recording.HasBufferedData());
    }

    void aBlockThatWouldFillTheBufferEmptiesItAndIsDropped()
    {
        CRecording recording;
        // One byte below the capacity still fits. The single 'b' after it would make the buffer
        // exactly full, so the buffer is emptied and the 'b' goes too, yet Write reports success.
        const QByteArray almostFull = bytes(CRecording::kCapacity - 1, 'a');
        QVERIFY(recording.Write(almostFull.constData(), almostFull.size(), false));
        QVERIFY(recording.HasBufferedData());
        // Makes the counter non-zero, so that the 0 below shows it was reset along with the data.
        recording.IncBufferedSeconds();
        const char one = 'b';
        QVERIFY(recording.Write(&one, 1, false));
        QVERIFY(!recording.HasBufferedData());
        QCOMPARE(recording.GetBufferedSeconds(), 0);

        // The next block starts the buffer anew.
        const QByteArray next = bytes(10, 'c');
        recording.Write(next.constData(), next.size(), false);
        const QString path = m_folder.filePath("after-cap.mp3");
        QVERIFY(recording.Open(path));
        recording.Write("d", 1, false);
        recording.Close();
        QCOMPARE(fileContents(path), next + "d");
    }

    void whatReachesTheFileOfARecording_data()
    {
        QTest::addColumn<bool>("encoding");
        QTest::addColumn<QByteArray>("inFile");
        QTest::addColumn<bool>("stillBuffered");
        QTest::newRow("the station's data: buffered bytes first") << false << bufferedBlock() + freshBlock() << false;
        // An encoder's file holds its output, never the station's own data.
        QTest::newRow("an encoder's output alone") << true << freshBlock() << true;
    }

    void whatReachesTheFileOfARecording()
    {
        QFETCH(bool, encoding);
        CRecording recording;
        const QByteArray buffered = bufferedBlock();
        const QByteArray fresh = freshBlock();
        recording.Write(buffered.constData(), buffered.size(), false);
        // A new folder for each data row: both rows use the same file name, and Open refuses a
        // file that exists.
        const QTemporaryDir folder;
        const QString path = folder.filePath("order.mp3");
        QVERIFY(recording.Open(path));
        QVERIFY(recording.IsOpen());
        QCOMPARE(recording.GetFileName(), path);
        QVERIFY(recording.Write(fresh.constData(), fresh.size(), encoding));
        // Neither Open nor Close writes the buffer out: after encoder output alone its 100 bytes
        // are still there.
        recording.Close();
        QTEST(fileContents(path), "inFile");
        QTEST(recording.HasBufferedData(), "stillBuffered");
    }

    void anExistingFileIsNeverOpenedOrTruncated()
    {
        const QString path = m_folder.filePath("taken.mp3");
        {
            // The inner block closes this file, so its text is on disk and no handle is left when
            // Open tries the path.
            QFile other(path);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("another recording");
        }
        CRecording recording;
        QVERIFY(!recording.Open(path));
        QVERIFY(!recording.IsOpen());
        QCOMPARE(fileContents(path), QByteArray("another recording"));
    }

    void anEmptyNameOpensNothing()
    {
        CRecording recording;
        QVERIFY(!recording.Open(QString()));
        QVERIFY(!recording.IsOpen());
    }

    // The tag writer's lock: it leaves the file alone while it is recorded.
    void theFileIsLockedWhileOpen()
    {
        CRecording recording;
        const QString path = m_folder.filePath("locked.mp3");
        QVERIFY(recording.Open(path));
        QCOMPARE(Win::FileLock(path).tryLock(), Win::FileLock::Busy);
        recording.Close();
        QCOMPARE(Win::FileLock(path).tryLock(), Win::FileLock::Locked);
    }

    void closingKeepsTheNameAndTwiceIsHarmless()
    {
        CRecording recording;
        const QString path = m_folder.filePath("closed.mp3");
        QVERIFY(recording.Open(path));
        recording.Close();
        recording.Close();
        QVERIFY(!recording.IsOpen());
        QCOMPARE(recording.GetFileName(), path);
    }

    void writersOnOtherThreadsSurviveOpenAndClose()
    {
        CRecording recording;
        std::atomic<bool> stop {false};
        const QByteArray block = bytes(1000, 'x');
        // Writes without regard to whether a file is open, so blocks land in the buffer, in a file
        // or right at a change between them.
        std::thread writer([&] {
            while (!stop) {
                recording.Write(block.constData(), block.size(), false);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        QStringList paths;
        for (int i = 0; i < 50; ++i) {
            paths << m_folder.filePath(QString("race-%1.mp3").arg(i));
            QVERIFY(recording.Open(paths.last()));
            QThread::msleep(1);
            recording.Close();
        }
        stop = true;
        // The thread uses the recording, the block and the flag by reference, so it has to end
        // before they go out of scope.
        writer.join();
        // A remainder would mean a block torn between two files. Sizes such as 0, 1000 or 25000
        // pass, so a file may also have received nothing.
        for (const QString& path : paths)
            QCOMPARE(QFileInfo(path).size() % block.size(), 0);
    }

private:
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestRecording)
#include "test_recording.moc"
