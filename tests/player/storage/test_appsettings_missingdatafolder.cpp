#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

using namespace StorageTest;

// The start-up file names a data folder that has been deleted since, or a
// file: the default folder is used and nothing is made at that place.
class TestAppSettingsMissingDataFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        writeIniBeforeStart(startupFile(), "DataFolder", QDir::homePath() + QStringLiteral("/Deleted"));
        TestSupport::TempHome::setProgramFolder(installedProgramFolder());
    }

    void defaultFolderIsUsed()
    {
        QCOMPARE(settings().dataFolder(), defaultDataFolder());
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/Deleted")));
    }
};

VELMORA_TEST_MAIN(TestAppSettingsMissingDataFolder)
#include "test_appsettings_missingdatafolder.moc"
