#include "tests/player/mainwindow/velmoraprocess.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

namespace {

QString contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The restart hands over to a new copy of the program only after the old
// one saved its state and gave up the single-instance lock.
class TestSaffrelRestart : public QObject
{
    Q_OBJECT
private slots:
    void newCopyStartsAsTheRunningCopyAfterTheStateWasSaved()
    {
        QTemporaryDir folder;
        const QString marker = folder.filePath("marker");
        qputenv("RESTART_PROBE_MARKER", marker.toLocal8Bit());
        VelmoraProcess first({"--first"}, QStringLiteral(RESTART_PROBE));
        // A whole window is built and taken down: a busy machine takes its time.
        QCOMPARE(first.waitForExit(60000), 0);
        QTRY_VERIFY_WITH_TIMEOUT(contents(marker).startsWith("started primary=1 saved=1 data="), 20000);
    }
};

VELMORA_TEST_MAIN(TestSaffrelRestart)
#include "test_saffrel_restart.moc"
