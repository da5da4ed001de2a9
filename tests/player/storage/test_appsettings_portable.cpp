/*
 * Sets a program folder outside the install prefix and checks that the data folder, the ini file,
 * the cache and the recording folders all lie below it. Qt runs initTestCase first, so the folder
 * is set before the first settings() call.
 */
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

using namespace StorageTest;

// A program started from outside the install prefix keeps everything
// beside itself.
class TestAppSettingsPortable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        QVERIFY(settings().isPortable());
    }

    void dataFolderIsTheProgramFolder()
    {
        QCOMPARE(settings().dataFolder(), portableProgramFolder());
        QVERIFY(QFileInfo(portableProgramFolder() + QStringLiteral("/Database")).isDir());
    }

    void settingsLieBesideTheProgram()
    {
        // One write is needed to bring the ini file into being; its key list then shows that no
        // other setting was written along with it.
        settings().SetMultipleStreams(false);
        const QString file = portableProgramFolder() + QStringLiteral("/Ondrel/Velmora.ini");
        QCOMPARE(settings().settingsFilePath(), file);
        QCOMPARE(iniKeys(file), QStringList{"MultipleStreams"});
        // Even after a write, a portable run leaves no start-up file behind.
        QVERIFY(!QFileInfo::exists(startupFile()));
    }

    void cachesAndRecordingsStayInTheDataFolder()
    {
        QCOMPARE(settings().webCacheFolder(), portableProgramFolder() + QStringLiteral("/Cache"));
        QCOMPARE(settings().defaultMusicRecordingsFolder(false), portableProgramFolder() + QStringLiteral("/Music"));
        QCOMPARE(settings().defaultVideoRecordingsFolder(false), portableProgramFolder() + QStringLiteral("/Videos"));
    }
};

VELMORA_TEST_MAIN(TestAppSettingsPortable)
#include "test_appsettings_portable.moc"
