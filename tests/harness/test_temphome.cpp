#include "tests/support/testmain.h"

#include "platform/win/programfolder.h"

#include <QStandardPaths>

class TestTempHome : public QObject
{
    Q_OBJECT
private slots:
    void standardPathsPointIntoTheTemporaryHome()
    {
        const QString home = QDir::homePath();
        QVERIFY(home.contains("velmora-test-"));
        const QList<QStandardPaths::StandardLocation> locations = {
            QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
            QStandardPaths::GenericCacheLocation, QStandardPaths::MusicLocation,
            QStandardPaths::MoviesLocation, QStandardPaths::RuntimeLocation};
        for (auto location : locations)
            QVERIFY2(QStandardPaths::writableLocation(location).startsWith(home),
                     qPrintable(QStandardPaths::writableLocation(location)));
    }

    void programFolderCanBeMovedAndReset()
    {
        const QString real = QCoreApplication::applicationDirPath();
        QCOMPARE(Win::programFolder(), real);
        const QString fake = QDir::homePath() + "/Program Files/Velmora";
        TestSupport::TempHome::setProgramFolder(fake);
        QCOMPARE(Win::programFolder(), fake);
        QVERIFY(QDir(fake).exists());
        TestSupport::TempHome::resetProgramFolder();
        QCOMPARE(Win::programFolder(), real);
    }
};

VELMORA_TEST_MAIN(TestTempHome)
#include "test_temphome.moc"
