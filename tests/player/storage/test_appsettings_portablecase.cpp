#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

// The prefix test is case-sensitive: a folder that differs from the install
// prefix only in letter case lies outside it.
class TestAppSettingsPortableCase : public QObject
{
    Q_OBJECT
private slots:
    void prefixInOtherLetterCaseCountsAsPortable()
    {
        const QString prefix = Win::SHGetSpecialFolderPath(Win::CSIDL_PROGRAM_FILES);
        if (prefix.toUpper() == prefix)
            QSKIP("the install prefix has no lower-case letters");
        const QString folder = QDir::homePath() + prefix.toUpper() + QStringLiteral("/bin");
        TestSupport::TempHome::setProgramFolder(folder);
        QVERIFY(StorageTest::settings().isPortable());
        QCOMPARE(StorageTest::settings().dataFolder(), folder);
    }
};

VELMORA_TEST_MAIN(TestAppSettingsPortableCase)
#include "test_appsettings_portablecase.moc"
