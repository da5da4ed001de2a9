/*
 * Checks which settings file, databases and data files the settings store uses as accounts sign in
 * and out of a portable program. The tests share one store and one home folder, and Qt Test runs
 * them in the order they are declared, so the account, values and files left by one are still
 * there for the next. Several tests sign out at the end, while others leave their account in use.
 * Files are changed through the StorageTest helpers, which flush the store first and tell it
 * afterwards.
 */
#include "qtextlib/settings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QFont>

using namespace StorageTest;

namespace {

// An account's files and folder are named after its user id.
void signIn(const QString& userId, const QString& userName = QStringLiteral("Ann@Example.org"))
{
    // An empty id signs out. The name is emptied with it, so the default name is not passed along
    // without an account.
    settings().setAccount(userId, userId.isEmpty() ? QString() : userName);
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
        // The program folder is set before this class first touches the store, and every path
        // expected below rests on the portable layout.
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        QVERIFY(settings().isPortable());
    }

    // The program folder holds the shipped databases, and a portable copy
    // keeps its data there too: it works on a copy of its own beside the
    // shipped file, which stays as it was shipped.
    void withoutAccountAPortableCopyWorksOnItsOwnCopy()
    {
        // Nobody has signed in yet. This test has to stay ahead of those that do, or databaseFile
        // would answer an account's file.
        QCOMPARE(settings().accountUserName(), QString());
        const QString shipped = portableProgramFolder() + QStringLiteral("/Database/AppDatabase.sqlite");
        QVERIFY(writeFile(shipped, "template"));
        const QString own = portableProgramFolder() + QStringLiteral("/Database/AppDatabase.local.sqlite");
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")), own);
        QCOMPARE(readFile(own), QByteArray("template"));
        // With different content in the copy, a second call that copied the template again would
        // be noticed.
        QVERIFY(writeFile(own, "the user's own data"));
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")), own);
        QCOMPARE(readFile(own), QByteArray("the user's own data"));
        QCOMPARE(readFile(shipped), QByteArray("template"));
    }

    // An earlier version left empty files in the shipped files' place in a
    // bare build tree: a copy of one would read as a damaged database.
    void anEmptyShippedFileIsNoTemplate()
    {
        const QString shipped = portableProgramFolder() + QStringLiteral("/Database/AppDatabase.sqlite");
        QVERIFY(writeFile(shipped, ""));
        const QString own = portableProgramFolder() + QStringLiteral("/Database/AppDatabase.local.sqlite");
        // The test before left a copy here, which would make the final check fail whatever
        // databaseFile does.
        QFile::remove(own);
        // The path is answered even though no file is made there.
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")), own);
        QVERIFY(!QFileInfo::exists(own));
    }

    void accountSettingsStartAsACopyOfTheSharedFile()
    {
        // Set while nobody is signed in, so both values go to the shared file, from which the new
        // account's file then starts.
        settings().SetVolume(61);
        settings().SetLangFile(QStringLiteral("German.lng"));
        signIn(QStringLiteral("Ann"));
        const QString accountFile = portableProgramFolder() + QStringLiteral("/Ann/Velmora.ini");
        QCOMPARE(settings().settingsFilePath(), accountFile);
        QCOMPARE(settings().GetVolume(), 61);
        QVERIFY(isOwnerOnly(accountFile));

        settings().SetVolume(12);
        // After the copy the two files go separate ways: 12 in the account's file, still 61 in the
        // shared one.
        QCOMPARE(iniValue(accountFile, "Volume").toInt(), 12);
        QCOMPARE(iniValue(sharedFile(), "Volume").toInt(), 61);
        QCOMPARE(settings().accountUserId(), QStringLiteral("Ann"));
    }

    void aNameTypedInAnotherLetterCaseIsTheSameAccount()
    {
        signIn(QStringLiteral("42"), QStringLiteral("Bob@x.org"));
        const QString accountFile = portableProgramFolder() + QStringLiteral("/42/Velmora.ini");
        QCOMPARE(settings().settingsFilePath(), accountFile);
        settings().SetVolume(17);
        // Same id with the name in another letter case. The file follows the id, so the 17 stored
        // under the first sign-in has to be read back.
        signIn(QStringLiteral("42"), QStringLiteral("bob@x.org"));
        QCOMPARE(settings().settingsFilePath(), accountFile);
        QCOMPARE(settings().GetVolume(), 17);
        // The wish list lies in the data folder itself with the id in front of its name, not
        // inside the account's folder.
        QCOMPARE(settings().wishListFilePath(), portableProgramFolder() + QStringLiteral("/42_wishlist.xml"));
        signIn(QString());
    }

    // Files of an earlier version named after the user name are moved to
    // the id form; others, and what the id form already holds, stay.
    void filesNamedAfterTheUserNameTakeTheIdForm()
    {
        const QString folder = portableProgramFolder();
        // All the old files have to be in place before signIn, because it is the sign-in that
        // moves them.
        writeIni(folder + QStringLiteral("/Eve@x.org/Velmora.ini"), "Volume", 33);
        QVERIFY(writeFile(folder + QStringLiteral("/Database/Eve@x.org_AppDatabase.sqlite"), "history"));
        QVERIFY(writeFile(folder + QStringLiteral("/presets_Eve@x.org.xml"), "presets"));
        QVERIFY(writeFile(folder + QStringLiteral("/Eve@x.org_wishlist.xml"), "wishes"));
        QVERIFY(writeFile(folder + QStringLiteral("/Cache/recent_Eve@x.org.xml"), "recent"));
        // Both forms of this file exist. The one with the id wins and the old one is left alone,
        // so neither content is lost.
        QVERIFY(writeFile(folder + QStringLiteral("/schedules_Eve@x.org.xml"), "older"));
        QVERIFY(writeFile(folder + QStringLiteral("/schedules_77.xml"), "newer"));
        // The user name is in this file name, but "_bak" follows it, so it is not the exact old
        // form and must not be renamed.
        QVERIFY(writeFile(folder + QStringLiteral("/presets_Eve@x.org_bak.xml"), "other"));
        // The user name matters here: the old files can be found only by it, while the new names
        // come from the id.
        signIn(QStringLiteral("77"), QStringLiteral("Eve@x.org"));
        QCOMPARE(settings().settingsFilePath(), folder + QStringLiteral("/77/Velmora.ini"));
        QCOMPARE(settings().GetVolume(), 33);
        // Once its settings file has moved, the old folder must be gone too.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Eve@x.org")));
        QCOMPARE(readFile(folder + QStringLiteral("/Database/77_AppDatabase.sqlite")), QByteArray("history"));
        QCOMPARE(readFile(folder + QStringLiteral("/presets_77.xml")), QByteArray("presets"));
        QCOMPARE(readFile(folder + QStringLiteral("/77_wishlist.xml")), QByteArray("wishes"));
        QCOMPARE(readFile(folder + QStringLiteral("/Cache/recent_77.xml")), QByteArray("recent"));
        QCOMPARE(readFile(folder + QStringLiteral("/schedules_77.xml")), QByteArray("newer"));
        QCOMPARE(readFile(folder + QStringLiteral("/schedules_Eve@x.org.xml")), QByteArray("older"));
        QCOMPARE(readFile(folder + QStringLiteral("/presets_Eve@x.org_bak.xml")), QByteArray("other"));
        signIn(QString());
    }

    // The names stay what the start-up set: the library code below the
    // player is told the file instead.
    void theLibrarysOwnKeysFollowTheAccountsFile()
    {
        signIn(QStringLiteral("Ann"));
        QCOMPARE(QT_EXT::Settings::iniFile(), settings().settingsFilePath());
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Ondrel"));
        QFont font(QStringLiteral("Serif"), 13);
        // Written by the library and read back through the store, so the test passes only if both
        // use the same file.
        QT_EXT::Settings::saveAppFont(font);
        QFont back;
        QVERIFY(settings().GetAppFont(back));
        QCOMPARE(back.pointSize(), 13);
        signIn(QString());
        QCOMPARE(QT_EXT::Settings::iniFile(), sharedFile());
        // The font went to the account's file only, so the shared file has none to give after
        // signing out.
        QVERIFY(!settings().GetAppFont(back));
    }

    // Only signing in makes the account's folder; reads never do.
    void aReadMakesNoFolder()
    {
        signIn(QStringLiteral("Cid"));
        const QString folder = portableProgramFolder() + QStringLiteral("/Cid");
        QVERIFY(QFileInfo(folder).isDir());
        // The folder is deleted while the account is still signed in. The getters below are called
        // only for this side effect, so their answers are ignored.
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
        // An empty language in the account's file counts as not set, so the value of the shared
        // file has to show through.
        writeIni(settings().settingsFilePath(), "LangFile", "");
        writeIni(sharedFile(), "LangFile", "Polski.lng");
        QCOMPARE(settings().GetLangFile(), QStringLiteral("Polski.lng"));
    }

    void databaseTemplateIsCopiedOnceAndKept()
    {
        signIn(QStringLiteral("Ann"));
        // Written anew because anEmptyShippedFileIsNoTemplate left this file empty, and an empty
        // file is not copied.
        QVERIFY(writeFile(portableProgramFolder() + QStringLiteral("/Database/AppDatabase.sqlite"), "template"));
        const QString account = portableProgramFolder() + QStringLiteral("/Database/Ann_AppDatabase.sqlite");
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")), account);
        QCOMPARE(readFile(account), QByteArray("template"));
        // From here the account's file differs from the template, so a repeated copy would show.
        QVERIFY(writeFile(account, "the account's own data"));
        QCOMPARE(settings().databaseFile(QStringLiteral("AppDatabase")), account);
        QCOMPARE(readFile(account), QByteArray("the account's own data"));
    }

    void failedCopyLeavesNoDatabaseAndTellsTheUser()
    {
        signIn(QStringLiteral("Ann"));
        // Has to exist before databaseFile is called, since it collects the message boxes shown
        // meanwhile.
        TestSupport::ModalBoxHelper boxes;
        const QString account = portableProgramFolder() + QStringLiteral("/Database/Ann_Missing.sqlite");
        // The caller gets the account's path even when there is no template to copy.
        QCOMPARE(settings().databaseFile(QStringLiteral("Missing")), account);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text,
                 QStringLiteral("Failed to copy database\n%1/Database/Missing.sqlite\n%2").arg(portableProgramFolder(), account));
        QVERIFY(!QFileInfo::exists(account));

        // With no leftover file in the way, a later call can still make the copy once the template
        // is there.
        QVERIFY(writeFile(portableProgramFolder() + QStringLiteral("/Database/Missing.sqlite"), "late template"));
        settings().databaseFile(QStringLiteral("Missing"));
        QCOMPARE(readFile(account), QByteArray("late template"));
    }

    void userIdsCannotLeaveTheDataFolder_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("folder");
        QTest::newRow("parent") << ".." << "-";
        // The result has to be a single folder name: the slashes are gone and it does not begin
        // with "..". Dots further in are harmless, as they are only part of a longer name.
        QTest::newRow("path") << "../../etc" << "-..-etc";
        QTest::newRow("slashes and colon") << "a/b:c" << "a-b-c";
    }
    void userIdsCannotLeaveTheDataFolder()
    {
        QFETCH(QString, userId);
        QFETCH(QString, folder);
        signIn(userId);
        settings().SetVolume(5);
        const QString file = portableProgramFolder() + QLatin1Char('/') + folder + QStringLiteral("/Velmora.ini");
        QCOMPARE(settings().settingsFilePath(), file);
        QCOMPARE(iniValue(file, "Volume").toInt(), 5);
        // The wish list uses the same cleaned id, so "a/b:c" gives "a-b-c_wishlist.xml".
        QCOMPARE(settings().wishListFilePath(), portableProgramFolder() + QLatin1Char('/') + folder + "_wishlist.xml");
    }

    void signingOutGoesBackToTheSharedFile()
    {
        // The last row of the test before leaves its account signed in, so there is something to
        // sign out of.
        signIn(QString());
        QCOMPARE(settings().settingsFilePath(), sharedFile());
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Ondrel"));
        QCOMPARE(QT_EXT::Settings::iniFile(), sharedFile());
    }
};

VELMORA_TEST_MAIN(TestAppSettingsAccount)
#include "test_appsettings_account.moc"
