#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QProcess>

#include <csignal>

using namespace StorageTest;

namespace {

const int kBurstKeys = 50;
const int kProcessMs = 60000;

// The round that every key of [Burst] holds; -1 when the file is not one
// whole round (missing, empty, cut or mixed).
int wholeRound(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return -1;
    QSet<QString> rounds;
    int keys = 0;
    for (const QString& key : file.allKeys()) {
        if (!key.startsWith(QLatin1String("Burst/")))
            continue;
        ++keys;
        rounds.insert(file.value(key).toString());
    }
    return keys == kBurstKeys && rounds.size() == 1 ? rounds.values().first().toInt() : -1;
}

// The number of the last round the writer has printed, reading until it
// reached at least `round`; 0 when it ended first.
int readRounds(QProcess& writer, int round)
{
    int last = 0;
    while (last < round) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(kProcessMs))
            return 0;
        while (writer.canReadLine())
            last = writer.readLine().trimmed().toInt();
    }
    return last;
}

} // namespace

// What a program writing its settings leaves on disk when it ends or is
// killed: the program's store in a child process, the file looked at by
// this one.
class TestSettingsStoreProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }

    void init() { QFile::remove(sharedFile()); }

    void writesBeforeTheEndReachTheDiskWithoutAFlush()
    {
        QProcess writer;
        writer.start(QStringLiteral(SETTINGS_WRITER_PROGRAM), {QStringLiteral("exit")});
        QVERIFY(writer.waitForFinished(kProcessMs));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(wholeRound(sharedFile()), 1);
        QVERIFY(isOwnerOnly(sharedFile()));
    }

    // Killed at once after it reported a save, the writer is most likely
    // in the middle of the next one.
    void aKilledWriterLeavesTheLastSavedFileOrTheNextWholeOne()
    {
        for (int run = 0; run < 10; ++run) {
            QProcess writer;
            writer.start(QStringLiteral(SETTINGS_WRITER_PROGRAM), {QStringLiteral("burst")});
            const int reported = readRounds(writer, 2 + run % 3);
            QVERIFY2(reported > 0, qPrintable(writer.readAllStandardError()));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(kProcessMs));
            int last = reported;
            while (writer.canReadLine())
                last = writer.readLine().trimmed().toInt();
            const int found = wholeRound(sharedFile());
            QVERIFY2(found == last || found == last + 1,
                     qPrintable(QStringLiteral("run %1: printed %2, file %3\n%4")
                                    .arg(run)
                                    .arg(last)
                                    .arg(found)
                                    .arg(QString::fromUtf8(readFile(sharedFile())))));
        }
    }
};

VELMORA_TEST_MAIN(TestSettingsStoreProcess)
#include "test_settingsstore_process.moc"
