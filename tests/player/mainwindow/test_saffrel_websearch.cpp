/*
 * Checks where the main window sends video addresses, video ids and station searches, by standing
 * at the receiving ends. UrlCatcher collects addresses meant for the desktop browser,
 * CompanionServer the messages to the video player, CopyDataSink the records for the outside
 * browser, and installed argument writers log how a program was started. The setup writes the site
 * addresses to the shared settings before a window is built. Receivers are likewise created before
 * the window, and the tests pause before they conclude that nothing came.
 */
#include "bassqt/basscpp.h"
#include "platform/win/copydatasink.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/webpagetesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QSettings>

using namespace WindowTesting;
using namespace CompanionPrograms;
using namespace WebPageTesting;
using TestSupport::CompanionServer;
using TestSupport::UrlCatcher;

namespace {

// Has no slash at the end. The YouTube setting gets one added and the TuneIn setting does not, yet
// the expected addresses hold a single slash in both cases.
const QString kSite = QStringLiteral("http://127.0.0.1:9");

QStringList urlTexts(const UrlCatcher& catcher)
{
    QStringList texts;
    // The default form of QUrl::toString decodes some escapes, such as %20 to a space. Full
    // encoding keeps them, so the tests can see what was escaped.
    for (const QUrl& url : catcher.opened)
        texts << url.toString(QUrl::FullyEncoded);
    return texts;
}

} // namespace

// Where the window looks videos and stations up: the desktop browser, the
// video player, VLC or the outside browser.
class TestSaffrelWebSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        shared.setValue("Services/YouTube", kSite + QStringLiteral("/"));
        shared.setValue("Services/TuneIn", kSite);
        // Forces the values out to the ini file, so that other settings objects can read them when
        // a window is built.
        shared.sync();
        m_folder = StorageTest::installedProgramFolder();
        // Names the path where installArgumentWriter later puts its "vlc" program; both have to
        // use the same folder and name.
        AppSettings::instance().SetVLCPlayer(m_folder + QStringLiteral("/vlc"));
    }

    // Runs after each test, failed ones included. Mute is set through a static call and the
    // programs lie in a shared folder, so either could otherwise carry over into the next test.
    void cleanup()
    {
        BASS::CBass::SetMute(false);
        QFile::remove(QDir(m_folder).filePath(QStringLiteral("corvane")));
        QFile::remove(QDir(m_folder).filePath(QStringLiteral("vlc")));
    }

    void aVideoAddressOpensWhereTheModeSays_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("browser");
        QTest::addColumn<QStringList>("vlc");
        QTest::addColumn<QStringList>("videoPlayer");
        // The extra "t" parameter tells the targets apart: browser and VLC get the whole address,
        // while the video player gets just "ID".
        const QString url = QStringLiteral("http://site.test/watch?v=ID&t=1");
        QTest::newRow("browser") << 1 << QStringList({url}) << QStringList() << QStringList();
        QTest::newRow("video player: the id alone") << 2 << QStringList() << QStringList() << QStringList({"3|ID"});
        QTest::newRow("VLC") << 3 << QStringList() << QStringList({"--started-from-file", url}) << QStringList();
        // Mode 0 opens nothing, yet openVideoUrl must still return true for it, as the test checks
        // the result in every row.
        QTest::newRow("no mode") << 0 << QStringList() << QStringList() << QStringList();
    }

    void aVideoAddressOpensWhereTheModeSays()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, browser);
        QFETCH(QStringList, vlc);
        QFETCH(QStringList, videoPlayer);
        installArgumentWriter(m_folder, QStringLiteral("corvane"));
        // Installed for every row, so a row that expects no VLC would find the log lines of a
        // wrong start.
        installArgumentWriter(m_folder, QStringLiteral("vlc"));
        CompanionServer player(QStringLiteral("Corvane"));
        UrlCatcher catcher({QStringLiteral("http")});
        Saffrel window;
        QVERIFY(window.openVideoUrl(QStringLiteral("http://site.test/watch?v=ID&t=1"), mode));
        // An empty address is refused in each mode. It must also leave no trace, since the lists
        // compared below have room for the first call alone.
        QVERIFY(!window.openVideoUrl(QString(), mode));
        QTest::qWait(300);
        QCOMPARE(urlTexts(catcher), browser);
        // A busy machine may take seconds to start the player program.
        QCOMPARE(waitForLines(logPath(m_folder, QStringLiteral("vlc")), vlc.size()), vlc);
        // A started video player is spoken to once it has had its time.
        QTRY_COMPARE_WITH_TIMEOUT(player.messages(), videoPlayer, 5000);
    }

    // Unescaped, the "&" in the id would begin another query parameter and the "#" a fragment, so
    // "a&b#c" has to become a%26b%23c. The single caught address also shows that the empty id
    // opened nothing.
    void aVideoIdPlaysItsWatchPageEncoded()
    {
        UrlCatcher catcher({QStringLiteral("http")});
        Saffrel window;
        QVERIFY(window.playVideo(QStringLiteral("a&b#c"), 1));
        QVERIFY(!window.playVideo(QString(), 1));
        QCOMPARE(urlTexts(catcher), QStringList({kSite + QStringLiteral("/watch?v=a%26b%23c")}));
    }

    // With Ctrl held the video player searches; not linked yet it is
    // started first. Without Ctrl, and without the Websites pane's YouTube
    // page, the desktop browser shows the results.
    void aYouTubeSearchGoesToTheVideoPlayerOrTheBrowser_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QStringList>("videoPlayer");
        QTest::addColumn<QStringList>("browser");
        // Messages read as number, bar, text. The "3|x" is the test's own command that makes the
        // link, and the search follows as "20|" with JSON, where "&" and "#" stay as they are.
        QTest::newRow("Ctrl, linked") << true << true
                                      << QStringList({"3|x", "20|{\"Command\":\"Search\",\"Title\":\"A & B - C#\"}"})
                                      << QStringList();
        QTest::newRow("Ctrl, not linked: started, then searched")
            << false << true << QStringList({"3|", "20|{\"Command\":\"Search\",\"Title\":\"A & B - C#\"}"})
            << QStringList();
        // Here "3|x" stands alone, which proves that the search did not reach the linked player.
        // The browser gets the same title percent-encoded.
        QTest::newRow("no Ctrl, no YouTube page")
            << true << false << QStringList({"3|x"})
            << QStringList({kSite + QStringLiteral("/results?search_query=A%20%26%20B%20-%20C%23")});
    }

    void aYouTubeSearchGoesToTheVideoPlayerOrTheBrowser()
    {
        QFETCH(bool, linked);
        QFETCH(bool, control);
        QFETCH(QStringList, videoPlayer);
        QFETCH(QStringList, browser);
        installArgumentWriter(m_folder, QStringLiteral("corvane"));
        CompanionServer player(QStringLiteral("Corvane"));
        UrlCatcher catcher({QStringLiteral("http")});
        Saffrel window;
        if (linked)
            QVERIFY(window.sendPlayerCommand(3, QStringLiteral("x"), true));
        BASS::TrackInfo track;
        track.SetArtistTitle(QStringLiteral("A & B - C#"), false);
        // Ctrl is held just for the search and released before the waits, so it cannot affect
        // later steps or tests.
        holdControl(window, control);
        window.searchYouTubeForTrack(&track, true);
        holdControl(window, false);
        QVERIFY(player.waitForMessages(videoPlayer.size()));
        // waitForMessages covers the expected number; the extra pause lets a surplus message or
        // address show up in the comparisons.
        QTest::qWait(200);
        QCOMPARE(player.messages(), videoPlayer);
        QCOMPARE(urlTexts(catcher), browser);
    }

    void aSearchForNothingPlayingDoesNothing()
    {
        CompanionServer player(QStringLiteral("Corvane"));
        UrlCatcher catcher({QStringLiteral("http")});
        Saffrel window;
        // A null track must be harmless with either value of the second argument.
        window.searchYouTubeForTrack(nullptr, false);
        window.searchYouTubeForTrack(nullptr, true);
        QTest::qWait(200);
        QVERIFY(player.messages().isEmpty());
        QVERIFY(catcher.opened.isEmpty());
    }

    void tuneInGoesToTheOutsideBrowserUnlessControlIsHeld_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("outside browser") << false;
        QTest::newRow("control: the closed TuneIn page") << true;
    }

    void tuneInGoesToTheOutsideBrowserUnlessControlIsHeld()
    {
        QFETCH(bool, control);
        // Created before the searches, with the window class and title it is to be found by.
        Win::CopyDataSink browser(QStringLiteral("BrowserFrame"), QStringLiteral("Velmora Browser"));
        Saffrel window;
        Preset station;
        station.setStationName(QStringLiteral("Jazz & Blues #1"));
        holdControl(window, control);
        window.searchRadioTime(station);
        window.openTuneInUrl(QStringLiteral("http://tunein.test/station"));
        holdControl(window, false);
        // Read without a wait, so the records have to arrive while the two calls are running.
        const QList<Win::CopyData> records = browser.received();
        if (control) {
            QVERIFY(records.isEmpty());
            return;
        }
        // Two calls leave four records. The first pair is checked in full, 101 and then 102 with
        // the address; of the second call the last text is enough.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.at(0).dwData, quintptr(101));
        QCOMPARE(records.at(1).dwData, quintptr(102));
        const QByteArray first = records.at(1).data;
        // fromUtf16 counts 16-bit units while the data counts bytes, hence the division by two.
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const ushort*>(first.constData()), first.size() / 2),
                 kSite + QStringLiteral("/Search.aspx?query=Jazz%20%26%20Blues%20%231"));
        QCOMPARE(browser.lastText(), QStringLiteral("http://tunein.test/station"));
    }

private:
    // Set in initTestCase and used by cleanup to find the programs it removes.
    QString m_folder;
};

VELMORA_TEST_MAIN(TestSaffrelWebSearch)
#include "test_saffrel_websearch.moc"
