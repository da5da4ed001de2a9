/*
 * Measures the process's resident memory before and after releaseFreedMemory, to see that freed
 * memory really returns to the system. The memory is used on a thread that has ended by then, and
 * one block is kept so that the allocator holds on to the rest.
 */
#include "platform/win/processmemory.h"
#include "tests/support/testmain.h"

#include <QFile>

#include <thread>
#include <vector>

namespace {

const int kBlocks = 64 * 1024;
const int kBlockSize = 1024;

// Takes the number from a line such as "VmRSS: 1234 kB", giving 1234, or -1 if the file or the
// line can't be had.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

class TestProcessMemory : public QObject
{
    Q_OBJECT
private slots:
    // 64 MB read on a worker and freed, but for its last block: the
    // allocator keeps the pages below that block until they are released.
    void memoryFreedOnAWorkerGoesBackToTheSystem()
    {
        char* last = nullptr;
        std::thread worker([&last] {
            std::vector<char*> blocks;
            for (int i = 0; i < kBlocks; ++i) {
                blocks.push_back(new char[kBlockSize]);
                // Pages count as resident only once they are written to.
                std::fill_n(blocks.back(), kBlockSize, char(i));
            }
            last = new char[kBlockSize];
            for (char* block : blocks)
                delete[] block;
        });
        worker.join();
        const qint64 before = residentKilobytes();
        Win::releaseFreedMemory();
        const qint64 after = residentKilobytes();
        delete[] last;
        // The blocks are 1 kB each, 65536 kB together. A drop of more than half, 32768 kB, is
        // asked for, which leaves room for other changes in the process.
        QVERIFY2(before - after > kBlocks / 2, qPrintable(QStringLiteral("%1 kB, then %2 kB").arg(before).arg(after)));
    }
};

VELMORA_TEST_MAIN(TestProcessMemory)
#include "test_processmemory.moc"
