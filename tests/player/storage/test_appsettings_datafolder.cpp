/*
 * Checks that an installed program finds its data folder through the start-up file, and its
 * service addresses and time-outs in the settings file inside that folder. initTestCase writes
 * both files before the store is used, and the tests then read the values back from the store and
 * from the network, Last.fm and stream classes that take them over. The store runs once for all
 * tests, so their order matters: those that change the start-up file come after those that read
 * the settings, and the one that deletes the folder ends the run.
 */
#include "player/music/lastfmparser.h"
#include "player/music/lastfmtracks.h"
#include "player/playback/appstream.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/settings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

using namespace StorageTest;

namespace {

// The space in the name has to survive the start-up file and every path built from it.
QString chosenFolder()
{
    return QDir::homePath() + QStringLiteral("/Chosen Data");
}

} // namespace

// An installed program whose start-up file names a data folder chosen in
// an earlier run; the chosen folder's settings replace the service addresses
// and request time-outs.
class TestAppSettingsDataFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QDir().mkpath(chosenFolder());
        // The plain writeIni would not do here: it flushes the store and so would start it before
        // the files are complete.
        writeIniBeforeStart(startupFile(), "DataFolder", chosenFolder());
        const QString settingsFile = chosenFolder() + QStringLiteral("/Ondrel/Velmora.ini");
        writeIniBeforeStart(settingsFile, "Services/WebSite", "http://127.0.0.1:8080/");
        // Some addresses are written with a closing "/" and some without. The tests below expect
        // each service's own form whichever was given: this one gains a slash, while YouTube's
        // loses it.
        writeIniBeforeStart(settingsFile, "Services/Directory", "http://127.0.0.1:8081");
        writeIniBeforeStart(settingsFile, "Services/StationReports", "https://127.0.0.1:8082/");
        writeIniBeforeStart(settingsFile, "Services/HttpConnectTimeout", 4000);
        writeIniBeforeStart(settingsFile, "Services/HttpSilenceTimeout", 9000);
        writeIniBeforeStart(settingsFile, "Services/HttpTransferTimeout", 5000);
        writeIniBeforeStart(settingsFile, "Services/LastFMRadio", "127.0.0.1:8083");
        writeIniBeforeStart(settingsFile, "Services/LastFMHandshake", "http://127.0.0.1:8084");
        writeIniBeforeStart(settingsFile, "Services/TrackSearch", "http://127.0.0.1:8085");
        // Each entry is split at the colons. The second field is the application id, "2" and "4"
        // here.
        writeIniBeforeStart(settingsFile, "Services/TrackSearchCredentials", QStringList {"1:2:first", "3:4:second"});
        writeIniBeforeStart(settingsFile, "Services/RadioDirectoryJson", "http://127.0.0.1:8086/");
        writeIniBeforeStart(settingsFile, "Services/TalkStationRoot", "http://127.0.0.1:8087");
        writeIniBeforeStart(settingsFile, "Services/TalkStationSite", "127.0.0.1:8087/talk");
        writeIniBeforeStart(settingsFile, "Services/PlaceSearch", "http://127.0.0.1:8088");
        writeIniBeforeStart(settingsFile, "Services/Encyclopedia", "http://127.0.0.1:8089/%1");
        writeIniBeforeStart(settingsFile, "Services/YouTube", "http://127.0.0.1:8090/");
        writeIniBeforeStart(settingsFile, "Services/VideoFeed", "http://127.0.0.1:8091");
        writeIniBeforeStart(settingsFile, "Services/EchoNest", "http://127.0.0.1:8092/");
        writeIniBeforeStart(settingsFile, "Services/EchoNestKey", "LOCALECHOKEY");
        writeIniBeforeStart(settingsFile, "Services/PodcastDirectory", "http://127.0.0.1:8093/podcasts");
        // Comes last, because the isPortable call after it is this class's first use of the store.
        // The helper also makes the bin and share folders by which the program knows it is
        // installed.
        TestSupport::TempHome::setProgramFolder(installedProgramFolder());
        QVERIFY(!settings().isPortable());
    }

    void chosenFolderHoldsDataAndSettings()
    {
        QCOMPARE(settings().dataFolder(), chosenFolder());
        // Nothing in this class makes the Logos folder, so the program must have done it in the
        // chosen folder.
        QVERIFY(QFileInfo(chosenFolder() + QStringLiteral("/Logos")).isDir());
        settings().SetVolume(70);
        QCOMPARE(settings().settingsFilePath(), chosenFolder() + QStringLiteral("/Ondrel/Velmora.ini"));
        // With a folder chosen, the default one must not appear as a by-product.
        QVERIFY(!QFileInfo::exists(defaultDataFolder()));
    }

    void serviceSettingsReplaceTheBuiltInAddressesAndTimeOuts()
    {
        QCOMPARE(settings().helpPageUrl(), QStringLiteral("http://127.0.0.1:8080/velmora/help/Velmora.html"));
        // Only the host is kept from the site's address, without scheme, port or path.
        QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("127.0.0.1"));
        QCOMPARE(AppSettings::directoryBaseUrl(), QStringLiteral("http://127.0.0.1:8081/"));
        // The base address already ends in "/", so the path is joined with exactly one.
        QCOMPARE(AppSettings::stationLogoUrl("7"), QStringLiteral("http://127.0.0.1:8081/images/logos/7.jpg"));
        QCOMPARE(BrontalRadioAPI::stationReportBaseUrl(), QStringLiteral("https://127.0.0.1:8082/"));
        // The three time-outs have different values, so one that landed in another's place would
        // be noticed. Two go to QHttp and the third to Qt's network access manager.
        QCOMPARE(QT_EXT::QHttp::connectTimeout(), 4000);
        QCOMPARE(QT_EXT::QHttp::silenceTimeout(), 9000);
        QCOMPARE(QT_EXT::Settings::networkAccessManager()->transferTimeout(), 5000);
        QCOMPARE(settings().placeSearchUrl(), QStringLiteral("http://127.0.0.1:8088"));
        QCOMPARE(settings().encyclopediaUrl(QStringLiteral("es")), QStringLiteral("http://127.0.0.1:8089/es"));
        // Without the trailing "/" the paths are appended to; TuneIn is left out.
        QCOMPARE(settings().youTubeSiteUrl(), QStringLiteral("http://127.0.0.1:8090"));
        QCOMPARE(settings().videoFeedUrl(), QStringLiteral("http://127.0.0.1:8091"));
        QCOMPARE(settings().tuneInSiteUrl(), QStringLiteral("http://radiotime.com"));
        QCOMPARE(settings().podcastDirectoryUrl(), QStringLiteral("http://127.0.0.1:8093/podcasts"));
    }

    void serviceSettingsReplaceTheNowPlayingServices()
    {
        QCOMPARE(LastFMParser::radioUrl(), QStringLiteral("http://127.0.0.1:8083"));
        QCOMPARE(LastFMParser::handshakeUrl(), QStringLiteral("http://127.0.0.1:8084"));
        QCOMPARE(LastFMTracks::trackSearchUrl(), QStringLiteral("http://127.0.0.1:8085"));
        LastFMTracks tracks(nullptr);
        // Either of the two entries may be the current one, so both ids are accepted.
        QVERIFY(QStringList({"2", "4"}).contains(tracks.currentCredential()->applicationId));
        const AppStream::StationWebsites& websites = AppStream::stationWebsites();
        QCOMPARE(websites.directoryJsonUrl, QStringLiteral("http://127.0.0.1:8086"));
        QCOMPARE(websites.talkRootUrl, QStringLiteral("http://127.0.0.1:8087"));
        // Unlike radioUrl, this value is kept as written, with no scheme added.
        QCOMPARE(websites.talkSite, QStringLiteral("127.0.0.1:8087/talk"));
        // What the settings leave out keeps its built-in value.
        QCOMPARE(websites.broadcasterSite, QStringLiteral("bbc.co.uk/"));
        const LastFMTracks::DiscoveryServices& discovery = LastFMTracks::discoveryServices();
        QCOMPARE(discovery.echoNestUrl, QStringLiteral("http://127.0.0.1:8092"));
        QCOMPARE(discovery.echoNestKey, QStringLiteral("LOCALECHOKEY"));
        // The settings name a key for Echo Nest only, so this one stays at its built-in constant.
        QCOMPARE(discovery.lastFMKey, kDiscoveryApiKey);
    }

    void changedFolderIsKeptInTheStartupFileOnly()
    {
        const QString other = QDir::homePath() + QStringLiteral("/Other");
        settings().changeDataFolder(other);
        QCOMPARE(iniValue(startupFile(), "DataFolder").toString(), other);
        // The whole list is compared: the volume set in an earlier test belongs to the chosen
        // folder's file and must not turn up here.
        QCOMPARE(iniKeys(startupFile()), QStringList{"DataFolder"});
        QVERIFY(!iniKeys(settings().settingsFilePath()).contains(QStringLiteral("DataFolder")));
        // The running program stays on its folder until the next start.
        QCOMPARE(settings().dataFolder(), chosenFolder());
        QCOMPARE(settings().dataFilePath(QStringLiteral("schedules.xml")), chosenFolder() + "/schedules.xml");
        QCOMPARE(settings().settingsFilePath(), chosenFolder() + QStringLiteral("/Ondrel/Velmora.ini"));
        // Choosing a folder only records it; the folder is not made at this point.
        QVERIFY(!QFileInfo::exists(other));
    }

    void emptyFolderGoesBackToTheDefaultAtTheNextStart()
    {
        // The start-up file still names the folder from the test before. GetDataFolder gives the
        // stored choice, now empty, while dataFolder stays with the folder in use.
        settings().changeDataFolder(QString());
        QCOMPARE(settings().GetDataFolder(), QString());
        // The key is kept with an empty value rather than removed.
        QVERIFY(iniKeys(startupFile()).contains(QStringLiteral("DataFolder")));
        QCOMPARE(settings().dataFolder(), chosenFolder());
        QVERIFY(!QFileInfo::exists(defaultDataFolder()));
        QVERIFY(isOwnerOnly(startupFile()));
    }

    // Last: it deletes the folder in use.
    void uninstallInAChosenFolderDeletesOnlyTheProgramsItems()
    {
        // The letter and the photo stand for the user's own files. The logo, the cache file and
        // the account folder made next are the program's and have to go.
        QVERIFY(writeFile(chosenFolder() + QStringLiteral("/letter.odt")));
        QVERIFY(writeFile(chosenFolder() + QStringLiteral("/Photos/cat.jpg")));
        QVERIFY(writeFile(settings().logoFilePath(QStringLiteral("A1.jpg"))));
        QVERIFY(writeFile(settings().cacheFilePath(QStringLiteral("genres.dat"))));
        QVERIFY(writeFile(chosenFolder() + QStringLiteral("/Ann/Velmora.ini")));
        settings().deleteDataFolder();
        // The chosen folder itself has to remain, as it still holds the user's files. The settings
        // folder Ondrel is missing from the list too, so it must have been deleted with the rest.
        QCOMPARE(QDir(chosenFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"letter.odt", "Photos"}));
    }
};

VELMORA_TEST_MAIN(TestAppSettingsDataFolder)
#include "test_appsettings_datafolder.moc"
