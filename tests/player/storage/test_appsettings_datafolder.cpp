#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

using namespace StorageTest;

namespace {

QString chosenFolder()
{
    return QDir::homePath() + QStringLiteral("/Chosen Data");
}

} // namespace

// An installed program whose start-up file names a data folder chosen in
// an earlier run; the chosen folder's settings replace a service address.
class TestAppSettingsDataFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QDir().mkpath(chosenFolder());
        writeIni(startupFile(), "DataFolder", chosenFolder());
        writeIni(chosenFolder() + QStringLiteral("/Ondrel/Velmora.ini"), "Services/WebSite", "http://127.0.0.1:8080/");
        TestSupport::TempHome::setProgramFolder(installedProgramFolder());
        QVERIFY(!settings().isPortable());
    }

    void chosenFolderHoldsDataAndSettings()
    {
        QCOMPARE(settings().dataFolder(), chosenFolder());
        QVERIFY(QFileInfo(chosenFolder() + QStringLiteral("/Logos")).isDir());
        settings().SetVolume(70);
        QCOMPARE(settings().settingsFilePath(), chosenFolder() + QStringLiteral("/Ondrel/Velmora.ini"));
        QVERIFY(!QFileInfo::exists(defaultDataFolder()));
    }

    void serviceAddressOfTheSettingsReplacesTheBuiltInOne()
    {
        QCOMPARE(settings().helpPageUrl(), QStringLiteral("http://127.0.0.1:8080/velmora/help/Velmora.html"));
        QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("127.0.0.1"));
    }

    void changedFolderIsKeptInTheStartupFileOnly()
    {
        const QString other = QDir::homePath() + QStringLiteral("/Other");
        settings().changeDataFolder(other);
        QCOMPARE(iniValue(startupFile(), "DataFolder").toString(), other);
        QCOMPARE(iniKeys(startupFile()), QStringList{"DataFolder"});
        QVERIFY(!iniKeys(settings().settingsFilePath()).contains(QStringLiteral("DataFolder")));
        QCOMPARE(settings().dataFolder(), other);
        QCOMPARE(settings().settingsFilePath(), chosenFolder() + QStringLiteral("/Ondrel/Velmora.ini"));
    }

    void emptyFolderGoesBackToTheDefault()
    {
        settings().changeDataFolder(QString());
        QCOMPARE(settings().GetDataFolder(), QString());
        QVERIFY(iniKeys(startupFile()).contains(QStringLiteral("DataFolder")));
        QCOMPARE(settings().dataFolder(), defaultDataFolder());
        QVERIFY(QFileInfo(defaultDataFolder()).isDir());
        QVERIFY(isOwnerOnly(startupFile()));
    }
};

VELMORA_TEST_MAIN(TestAppSettingsDataFolder)
#include "test_appsettings_datafolder.moc"
