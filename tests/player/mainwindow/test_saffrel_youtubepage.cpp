/*
 * Checks which pages the YouTube page asks for, by reading a local server's request log after
 * searches, first showings and link clicks. Some cases use a TreeYouTubeFrame of their own, others
 * go through the window that initTestCase() makes once the server's address is in the settings
 * file. Targets are compared as path and query, with the text percent-encoded. Several cases end
 * in verifyLoadedThenEnd(), whose marker search brings out a load too many.
 */
#include "bassqt/trackinfo.h"
#include "player/panes/treegoogle.h"
#include "player/panes/treesearchbrowserframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treeyoutubeframe.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/webpagetesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QStackedWidget>
#include <QUrlQuery>

using namespace WindowTesting;
using namespace WebPageTesting;
using TestSupport::PopupMenuHelper;

namespace {

// The encoded text follows directly: "A - B" gives "/results?search_query=A%20-%20B". The length
// of this prefix also serves to cut the text out of a target again.
const QString kResultsPage = QStringLiteral("/results?search_query=");

// Turns a menu into one list with "-" for separators, so that a single comparison covers texts,
// order and grouping.
QStringList menuShape(const PopupMenuHelper& menu)
{
    QStringList entries;
    for (const PopupMenuHelper::Entry& entry : menu.entries())
        entries << (entry.separator ? QStringLiteral("-") : entry.text);
    return entries;
}

} // namespace

// The Websites pane's YouTube page in the window: what it loads at its
// first showing and for the window's searches, and where its links lead.
class TestSaffrelYouTubePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_site.start());
        // The home page and the results page carry the same two links: "#other" leads to an
        // ordinary page of the site, "#video" to a watch address, which brings up a menu.
        const QByteArray links = "<html><body><a id=\"other\" href=\"/other\">other</a> "
                                 "<a id=\"video\" href=\"/watch?v=abc\">video</a></body></html>";
        m_site.route("/", freshPage(links));
        m_site.route("/results", freshPage(links));
        m_site.route("/other", freshPage("<html><body>other</body></html>"));
        m_site.route("/watch", freshPage("<html><body>watch</body></html>"));
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        shared.setValue("Services/YouTube", m_site.url(QString()).toString());
        // Written out now, since the window made below has to find the server's address in the
        // file.
        shared.sync();
        m_folder = StorageTest::installedProgramFolder();
        m_window = startOfflineWindow(kClosedDirectory);
        QVERIFY(websites());
    }

    // If initTestCase() stopped before the window was made, the pointer is still null and delete
    // does nothing.
    void cleanupTestCase() { delete m_window; }

    void init() { m_site.clearRequests(); }

    void cleanup()
    {
        // The window is shared, so a song left playing would turn up in the row that expects
        // nothing to play. The setting is put back for the case that switches it off.
        m_window->streamManager().setCurrentStream(nullptr);
        AppSettings::instance().SetYouTubeSupport(true);
    }

    // The page of a text the site searches is its results page; the text
    // is encoded so that "&" and "#" stay part of it.
    void theFirstShowingLoadsThePlayingSongsResults_data()
    {
        // The target is what the server must be asked for, searched the text it must decode to.
        // "R&B #1" has to arrive as "R%26B%20%231": a bare "&" would end the parameter, and a bare
        // "#" would begin a fragment, which is not sent to a server.
        QTest::addColumn<QString>("song");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("searched");
        QTest::newRow("playing") << "A - B" << false << kResultsPage + "A%20-%20B" << "A - B";
        QTest::newRow("nothing playing: the home page") << "" << false << "/" << "";
        QTest::newRow("Ctrl held, the question cancelled: the home page") << "A - B" << true << "/" << "";
        QTest::newRow("a text with & and #") << "R&B #1" << false << kResultsPage + "R%26B%20%231" << "R&B #1";
    }
    void theFirstShowingLoadsThePlayingSongsResults()
    {
        QFETCH(QString, song);
        QFETCH(bool, control);
        QFETCH(QString, target);
        QFETCH(QString, searched);
        // "A - B" is cut into artist "A" and title "B". "R&B #1" has no " - ", so all of it
        // becomes the artist and the title is empty.
        if (!song.isEmpty())
            PlayingTesting::announce(*m_window, song.section(" - ", 0, 0), song.section(" - ", 1));
        TestSupport::DialogAnswers answers;
        TreeYouTubeFrame frame(nullptr);
        holdControl(*m_window, control);
        frame.loadOnce();
        // Ctrl is released before the checks, since a failing one leaves the function and the key
        // would stay held for later cases.
        holdControl(*m_window, false);
        QCOMPARE(answers.seen(),
                 control ? QStringList{"QInputDialog: Text | Enter search text"} : QStringList());
        QVERIFY(m_site.waitForRequests(1));
        // A second showing must not load again; a further request would not fit the single target
        // expected below.
        frame.loadOnce();
        verifyLoadedThenEnd(frame, {target});
        // The home page's "/" is shorter than the prefix, so mid() gives an empty text, which is
        // what those rows expect.
        const QString query = target.mid(kResultsPage.size());
        QCOMPARE(QUrl::fromPercentEncoding(query.toLatin1()), searched);
    }

    void theSameTextLoadsOnceAnEmptyOneEachTime()
    {
        TreeYouTubeFrame frame(nullptr);
        // The number is the total of requests after the step: the repeated "A - B" leaves it at 1,
        // while each empty text adds one. A late extra load would still show in the final list.
        const QList<QPair<QString, int>> steps{{"A - B", 1}, {"A - B", 1}, {"", 2}, {"", 3}};
        for (const auto& step : steps) {
            frame.search(step.first, true);
            QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(m_site).size(), step.second, 10000);
        }
        verifyLoadedThenEnd(frame, {kResultsPage + "A%20-%20B", "/", "/"});
    }

    void aLinkToAnotherPageOfTheSiteIsFollowed()
    {
        TreeYouTubeFrame frame(nullptr);
        showOnScreen(frame);
        frame.search(QString(), true);
        // The link can be clicked only once the page is there, so the load is awaited first.
        QTRY_VERIFY_WITH_TIMEOUT(frame.view()->isPageLoaded(), 10000);
        PopupMenuHelper menu;
        // run() tells whether a menu came up. An ordinary link must bring none, while the video
        // link in aVideoLinkOffersToOpenItHere() must.
        QVERIFY(!menu.run([&] { clickElement(frame.view(), QStringLiteral("#other")); }));
        QTRY_COMPARE_WITH_TIMEOUT(frame.view()->url(), m_site.url(QStringLiteral("/other")), 10000);
        QCOMPARE(receivedTargets(m_site), (QStringList{"/", "/other"}));
    }

    void aVideoLinkOffersToOpenItHere_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("Open here") << "Open here" << QStringList{"/", "/watch?v=abc"};
        // An empty choice closes the menu without picking an entry, so no request may follow the
        // one for the home page.
        QTest::newRow("dismissed: the page stays") << "" << QStringList{"/"};
    }
    void aVideoLinkOffersToOpenItHere()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, targets);
        TreeYouTubeFrame frame(nullptr);
        showOnScreen(frame);
        frame.search(QString(), true);
        QTRY_VERIFY_WITH_TIMEOUT(frame.view()->isPageLoaded(), 10000);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { clickElement(frame.view(), QStringLiteral("#video")); }, choice));
        QCOMPARE(menuShape(menu), (QStringList{"Open here", "-", "View in default browser", "-", "View in VLC player",
                                               "-", "View in mini player", "-", "Add to bookmarks"}));
        // The last target is also where the view has to stand: "/watch?v=abc" after "Open here",
        // "/" after a dismissal.
        QTRY_COMPARE_WITH_TIMEOUT(frame.view()->url(), m_site.url(targets.last()), 10000);
        verifyLoadedThenEnd(frame, targets);
    }

    // The Track History and Bookmarks panes hand their tracks over.
    void theWindowSearchesOnTheYouTubePage()
    {
        // Another pane is put in front first, so that the checks prove the search itself brings
        // the Websites pane and its YouTube page forward.
        m_window->showPane(TreeTabsFrame::KeyboardPane, false);
        BASS::TrackInfo track;
        track.SetArtistTitle(QStringLiteral("A - B"), false);
        m_window->searchYouTubeForTrack(&track, true);
        QCOMPARE(m_window->currentPaneType(), int(TreeTabsFrame::WebsitesPane));
        QCOMPARE(websites()->pages()->currentWidget(), websites()->page(TreeSearchBrowserFrame::YouTubePage));
        QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(m_site), QStringList{kResultsPage + "A%20-%20B"}, 10000);
    }

    void withCtrlHeldTheVideoPlayerSearches()
    {
        CompanionPrograms::installArgumentWriter(m_folder, QStringLiteral("corvane"));
        TestSupport::CompanionServer player(QStringLiteral("Corvane"));
        BASS::TrackInfo track;
        track.SetArtistTitle(QStringLiteral("A - B"), false);
        holdControl(*m_window, true);
        m_window->searchYouTubeForTrack(&track, true);
        holdControl(*m_window, false);
        // The search goes to the companion as a JSON command, and the site must get no request
        // from it.
        QTRY_VERIFY_WITH_TIMEOUT(player.messages().contains("20|{\"Command\":\"Search\",\"Title\":\"A - B\"}"), 10000);
        QVERIFY(receivedTargets(m_site).isEmpty());
    }

    // The setting counts when the pane is made: a window made without it
    // has no YouTube page, and its searches go to the desktop browser.
    void withoutYouTubeSupportThereIsNoPageAndTheBrowserSearches()
    {
        // The window is made anew because changing the setting does not alter an existing pane.
        // cleanup() restores the setting but not the window, so a case that needs the page in
        // m_window has to stand before this one.
        delete m_window;
        AppSettings::instance().SetYouTubeSupport(false);
        m_window = startOfflineWindow(kClosedDirectory);
        QVERIFY(websites());
        QVERIFY(!websites()->page(TreeSearchBrowserFrame::YouTubePage));
        TestSupport::UrlCatcher browser({QStringLiteral("http")});
        BASS::TrackInfo track;
        track.SetArtistTitle(QStringLiteral("R&B - #1"), false);
        m_window->searchYouTubeForTrack(&track, true);
        QCOMPARE(browser.opened.size(), 1);
        // Compared fully encoded, so that "&" and "#" have to appear as "%26" and "%23" in the
        // address handed to the browser.
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 m_site.url(kResultsPage + "R%26B%20-%20%231").toString(QUrl::FullyEncoded));
        QVERIFY(receivedTargets(m_site).isEmpty());
    }

private:
    // Asked of the window at each call and not kept, because m_window is replaced during the run.
    // The result is null if the pane is not of this class.
    TreeSearchBrowserFrame* websites() const
    {
        return qobject_cast<TreeSearchBrowserFrame*>(m_window->paneOfType(TreeTabsFrame::WebsitesPane));
    }

    // The targets asked for since the test's start, and nothing more: a
    // last search ("end") marks that the loads before it are all in.
    void verifyLoadedThenEnd(TreeYouTubeFrame& frame, QStringList targets)
    {
        // A load that follows ends the one before, which may not have asked yet.
        QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(m_site).size(), targets.size(), 10000);
        // With {"/"} as targets one request is awaited, and the marker makes it two. A page loaded
        // twice would leave three entries or a wrong order, and the comparison would fail.
        frame.search(QStringLiteral("end"), true);
        targets << kResultsPage + QStringLiteral("end");
        QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(m_site).size(), targets.size(), 10000);
        QCOMPARE(receivedTargets(m_site), targets);
    }

    TestSupport::LocalHttpServer m_site;
    QString m_folder;
    // Owned by this class without a parent: deleted in cleanupTestCase(), or earlier by the case
    // that makes a new one.
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN(TestSaffrelYouTubePage)
#include "test_saffrel_youtubepage.moc"
