/*
 * Tests the settings store for a program that is installed rather than portable: the user's files
 * go to the application data folder, shipped files are found in the installation, and a settings
 * file appears with the first setter. The functions share one store and one set of folders, and
 * their order matters. The checks that something does not exist yet must run before the tests that
 * create it, and the test that deletes the data folder must stay last.
 */
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

using namespace StorageTest;

// First start of a program in an installed tree, with no start-up file.
class TestAppSettingsInstalled : public QObject
{
    Q_OBJECT
private slots:
    // The whole class rests on the store not being portable. If this check fails, Qt Test skips
    // the test functions.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(installedProgramFolder());
        QVERIFY(!settings().isPortable());
    }

    void dataFolderIsInTheApplicationDataFolder()
    {
        const QString data = defaultDataFolder();
        QCOMPARE(settings().dataFolder(), data);
        // These four folders must be there without any request from this test. The folder name is
        // passed as message, so a failure tells which one is missing.
        for (const char* folder : {"Logos", "Cache", "Downloads", "Database"})
            QVERIFY2(QFileInfo(data + QLatin1Char('/') + QLatin1String(folder)).isDir(), folder);
        // Playlists is made when playlistsFolder() is called, which a later test does, so this
        // check holds only ahead of it.
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/Playlists")));
    }

    void noIniFileExistsUntilTheFirstSetter()
    {
        const QString shared = settings().dataFilePath(QStringLiteral("Ondrel/Velmora.ini"));
        // Reading must leave no trace. Both getters run before the checks, so a getter that stored
        // its default would be caught.
        settings().GetVolume();
        settings().GetDataFolder();
        QVERIFY(!QFileInfo::exists(shared));
        QVERIFY(!QFileInfo::exists(startupFile()));

        settings().SetVolume(33);
        QCOMPARE(settings().settingsFilePath(), shared);
        // The file holds the one key that was set; defaults of other keys are not written along
        // with it.
        QCOMPARE(iniKeys(shared), QStringList{"Volume"});
        QVERIFY(isOwnerOnly(shared));
        QVERIFY(!QFileInfo::exists(startupFile()));
    }

    void applicationIdentityIsSet()
    {
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Ondrel"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velmora"));
        QVERIFY(!QCoreApplication::organizationDomain().isEmpty());
        // A QSettings made without arguments finds its file through the organization and
        // application names, so this shows that they lead to the same file the store uses.
        QCOMPARE(QSettings().fileName(), settings().settingsFilePath());
    }

    void pathsOfTheDataAndProgramFolders_data()
    {
        // The calls to the store are made here while the rows are built; the test function merely
        // compares two finished texts.
        const QString data = defaultDataFolder();
        const QString program = installedProgramFolder();
        const QString shipped = installedFilesFolder();
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("data file") << settings().dataFilePath("presets.xml") << data + "/presets.xml";
        QTest::newRow("logo") << settings().logoFilePath("A1.jpg") << data + "/Logos/A1.jpg";
        QTest::newRow("audio logos") << settings().audioLogosFolder() << data + "/Logos/Audio";
        QTest::newRow("video logos") << settings().videoLogosFolder() << data + "/Logos/Video";
        QTest::newRow("cache file") << settings().cacheFilePath("genres.dat") << data + "/Cache/genres.dat";
        QTest::newRow("download") << settings().downloadFilePath("v.mp4") << data + "/Downloads/v.mp4";
        QTest::newRow("database file") << settings().databaseFilePath("x.sqlite") << data + "/Database/x.sqlite";
        QTest::newRow("wish list") << settings().wishListFilePath() << data + "/_wishlist.xml";
        QTest::newRow("language") << settings().languageFilePath("German.lng") << shipped + "/Languages/German.lng";
        QTest::newRow("html") << settings().htmlFilePath("info.html") << shipped + "/html/info.html";
        QTest::newRow("start help") << settings().startHelpFilePath() << shipped + "/help/starthelp.htm";
        QTest::newRow("help chm") << settings().helpChmFilePath() << shipped + "/help/Help.chm";
        QTest::newRow("manual") << settings().manualFilePath() << shipped + "/help/Velmora.pdf";
        // With true the path comes back in double quotes, both of which are part of the expected
        // text.
        QTest::newRow("quoted") << settings().appFilePath("lame", true) << '"' + program + "/lame\"";
        QTest::newRow("shipped file") << settings().shippedFilePath("custom_logo.png") << shipped + "/custom_logo.png";
        QTest::newRow("resource") << AppSettings::resourcePath("countries.txt") << ":/Saffrel/Resources/countries.txt";
        // The web cache follows XDG_CACHE_HOME and not the data folder, unlike the cache file
        // above.
        QTest::newRow("web cache") << settings().webCacheFolder()
                                   << qEnvironmentVariable("XDG_CACHE_HOME") + "/Ondrel/Velmora";
        QTest::newRow("help page") << settings().helpPageUrl() << "https://www.ondrel.com/velmora/help/Velmora.html";
    }
    void pathsOfTheDataAndProgramFolders()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(path, expected);
    }

    // Nothing is written into the installation, whoever may write there:
    // the user's copy of a shipped database stands in for it, and an
    // account's copy starts from the user's.
    void databasesAreCopiesOfTheShippedOnes()
    {
        const QString shipped = installedFilesFolder() + QStringLiteral("/Database/favorites.sqlite");
        // The text stands in for a real database, since the test compares contents and opens
        // nothing as a database.
        QVERIFY(writeFile(shipped, "template"));
        const QString copy = defaultDataFolder() + QStringLiteral("/Database/favorites.sqlite");
        QCOMPARE(settings().databaseFile(QStringLiteral("favorites")), copy);
        QCOMPARE(readFile(copy), QByteArray("template"));
        // The copy is changed before the second request, which must return the same path without
        // copying the shipped file over the user's data.
        QVERIFY(writeFile(copy, "the user's own data"));
        QCOMPARE(settings().databaseFile(QStringLiteral("favorites")), copy);
        QCOMPARE(readFile(copy), QByteArray("the user's own data"));

        // With account 42 the file name gets the prefix "42_". The new file starts from the user's
        // changed copy and not from the template, as its contents show further down.
        settings().setAccount(QStringLiteral("42"), QStringLiteral("Ann"));
        const QString account = defaultDataFolder() + QStringLiteral("/Database/42_favorites.sqlite");
        QCOMPARE(settings().databaseFile(QStringLiteral("favorites")), account);
        // Empty texts take the account away again, so that the tests after this one work without
        // it.
        settings().setAccount(QString(), QString());
        QCOMPARE(readFile(account), QByteArray("the user's own data"));
        QCOMPARE(readFile(shipped), QByteArray("template"));
    }

    void recordingDefaultsAreTheUsersMusicAndVideosFolders()
    {
        const QString music = QDir::homePath() + QStringLiteral("/Music/Velmora");
        // Asking for the default with false names the folder without making it; the getter two
        // lines on does make it. The check in between depends on that order.
        QCOMPARE(settings().defaultMusicRecordingsFolder(false), music);
        QVERIFY(!QFileInfo::exists(music));
        QCOMPARE(settings().GetMusicRecordingsFolder(), music);
        QVERIFY(QFileInfo(music).isDir());
        QCOMPARE(settings().defaultVideoRecordingsFolder(false), QDir::homePath() + QStringLiteral("/Videos/Velmora"));
    }

    void playlistsFolderIsMadeOnRequest()
    {
        // Asking for the path creates the folder, so the caller can write into it straight away.
        const QString folder = settings().playlistsFolder();
        QCOMPARE(folder, settings().dataFilePath(QStringLiteral("Playlists")));
        QVERIFY(QFileInfo(folder).isDir());
    }

    // Last: the data folder is gone afterwards.
    void uninstallDeletesTheDefaultDataFolder()
    {
        // The path is fetched before the deletion, so the check afterwards does not have to ask
        // the store again.
        const QString folder = settings().dataFolder();
        // A nested file with a name the store does not know shows that the whole tree goes, not
        // just the folders the store made.
        QFile file(folder + QStringLiteral("/anything/at/all"));
        QDir().mkpath(QFileInfo(file).path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        settings().deleteDataFolder();
        QVERIFY(!QFileInfo::exists(folder));
        // The deletion must not reach the configuration folder or the installation.
        QVERIFY(QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(QFileInfo::exists(installedProgramFolder()));
    }
};

VELMORA_TEST_MAIN(TestAppSettingsInstalled)
#include "test_appsettings_installed.moc"
