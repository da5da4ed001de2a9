/*
 * Checks the private surroundings a test program gets: a temporary home folder, standard locations
 * that lie below it, and an empty program folder inside that home. The last function moves the
 * program folder and then resets it. That folder is shared by the whole process, so a test that
 * moves it has to put it back.
 */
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

    // Not the test program's folder of the build tree, which every process
    // of the program shares.
    void theProgramFolderIsTheHomesOwn()
    {
        const QString own = Win::programFolder();
        QVERIFY2(own.startsWith(QDir::homePath() + "/"), qPrintable(own));
        QVERIFY(QDir(own).exists());
        QVERIFY(QDir(own).isEmpty());
        QVERIFY(own != QCoreApplication::applicationDirPath());
    }

    void programFolderCanBeMovedAndReset()
    {
        const QString own = Win::programFolder();
        const QString fake = QDir::homePath() + "/Program Files/Velmora";
        TestSupport::TempHome::setProgramFolder(fake);
        QCOMPARE(Win::programFolder(), fake);
        // Nothing here creates this folder, so the check holds only if setProgramFolder() does.
        QVERIFY(QDir(fake).exists());
        TestSupport::TempHome::resetProgramFolder();
        // Compared with the path read before the move, so the reset must restore the same folder,
        // not merely some new one.
        QCOMPARE(Win::programFolder(), own);
    }
};

VELMORA_TEST_MAIN(TestTempHome)
#include "test_temphome.moc"
