#include "qtextlib/settings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QFont>

using namespace StorageTest;

namespace {

void signIn(const QString& userName)
{
    settings().setAccount(QStringLiteral("42"), userName);
}

} // namespace

// A signed-in account of the directory service has settings and databases
// of its own in the (portable) data folder.
class TestAppSettingsAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        QVERIFY(settings().isPortable());
    }

    void withoutAccountTheShippedDatabaseIsUsed()
    {
        QCOMPARE(settings().accountUserName(), QString());
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")),
                 portableProgramFolder() + QStringLiteral("/Database/AppDatabase.sqlite"));
    }

    void accountSettingsStartAsACopyOfTheSharedFile()
    {
        settings().SetVolume(61);
        settings().SetLangFile(QStringLiteral("German.lng"));
        signIn(QStringLiteral("Ann"));
        const QString accountFile = portableProgramFolder() + QStringLiteral("/Ann/Velmora.ini");
        QCOMPARE(settings().settingsFilePath(), accountFile);
        QCOMPARE(settings().GetVolume(), 61);
        QVERIFY(isOwnerOnly(accountFile));

        settings().SetVolume(12);
        QCOMPARE(iniValue(accountFile, "Volume").toInt(), 12);
        QCOMPARE(iniValue(sharedFile(), "Volume").toInt(), 61);
        QCOMPARE(settings().accountUserId(), QStringLiteral("42"));
    }

    // The names stay what the start-up set: the library code below the
    // player is told the file instead.
    void theLibrarysOwnKeysFollowTheAccountsFile()
    {
        signIn(QStringLiteral("Ann"));
        QCOMPARE(QT_EXT::Settings::iniFile(), settings().settingsFilePath());
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Ondrel"));
        QFont font(QStringLiteral("Serif"), 13);
        QT_EXT::Settings::saveAppFont(font);
        QFont back;
        QVERIFY(settings().GetAppFont(back));
        QCOMPARE(back.pointSize(), 13);
        signIn(QString());
        QCOMPARE(QT_EXT::Settings::iniFile(), sharedFile());
        QVERIFY(!settings().GetAppFont(back));
    }

    // Only signing in makes the account's folder; reads never do.
    void aReadMakesNoFolder()
    {
        signIn(QStringLiteral("Cid"));
        const QString folder = portableProgramFolder() + QStringLiteral("/Cid");
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(QDir(folder).removeRecursively());
        settings().GetVolume();
        settings().accountUserName();
        settings().GetLangFile();
        QVERIFY(!QFileInfo::exists(folder));
        signIn(QString());
    }

    void languageIsKeptInBothFiles()
    {
        signIn(QStringLiteral("Ann"));
        settings().SetLangFile(QStringLiteral("French.lng"));
        QCOMPARE(iniValue(sharedFile(), "LangFile").toString(), QStringLiteral("French.lng"));
        QCOMPARE(settings().GetLangFile(), QStringLiteral("French.lng"));
        writeIni(settings().settingsFilePath(), "LangFile", "");
        writeIni(sharedFile(), "LangFile", "Polski.lng");
        QCOMPARE(settings().GetLangFile(), QStringLiteral("Polski.lng"));
    }

    void databaseTemplateIsCopiedOnceAndKept()
    {
        signIn(QStringLiteral("Ann"));
        QVERIFY(writeFile(portableProgramFolder() + QStringLiteral("/Database/AppDatabase.sqlite"), "template"));
        const QString account = portableProgramFolder() + QStringLiteral("/Database/Ann_AppDatabase.sqlite");
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")), account);
        QCOMPARE(readFile(account), QByteArray("template"));
        QVERIFY(writeFile(account, "the account's own data"));
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")), account);
        QCOMPARE(readFile(account), QByteArray("the account's own data"));
    }

    void failedCopyLeavesNoDatabaseAndTellsTheUser()
    {
        signIn(QStringLiteral("Ann"));
        TestSupport::ModalBoxHelper boxes;
        const QString account = portableProgramFolder() + QStringLiteral("/Database/Ann_Missing.sqlite");
        QCOMPARE(settings().databaseFile(QStringLiteral("Missing")), account);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text,
                 QStringLiteral("Failed to copy database\n%1/Database/Missing.sqlite\n%2").arg(portableProgramFolder(), account));
        QVERIFY(!QFileInfo::exists(account));

        QVERIFY(writeFile(portableProgramFolder() + QStringLiteral("/Database/Missing.sqlite"), "late template"));
        settings().databaseFile(QStringLiteral("Missing"));
        QCOMPARE(readFile(account), QByteArray("late template"));
    }

    void userNamesCannotLeaveTheDataFolder_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("folder");
        QTest::newRow("parent") << ".." << "-";
        QTest::newRow("path") << "../../etc" << "-..-etc";
        QTest::newRow("slashes and colon") << "a/b:c" << "a-b-c";
    }
    void userNamesCannotLeaveTheDataFolder()
    {
        QFETCH(QString, userName);
        QFETCH(QString, folder);
        signIn(userName);
        settings().SetVolume(5);
        const QString file = portableProgramFolder() + QLatin1Char('/') + folder + QStringLiteral("/Velmora.ini");
        QCOMPARE(settings().settingsFilePath(), file);
        QCOMPARE(iniValue(file, "Volume").toInt(), 5);
        QCOMPARE(settings().wishListFilePath(), portableProgramFolder() + QLatin1Char('/') + folder + "_wishlist.xml");
    }

    void signingOutGoesBackToTheSharedFile()
    {
        signIn(QString());
        QCOMPARE(settings().settingsFilePath(), sharedFile());
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Ondrel"));
        QCOMPARE(QT_EXT::Settings::iniFile(), sharedFile());
    }
};

VELMORA_TEST_MAIN(TestAppSettingsAccount)
#include "test_appsettings_account.moc"
