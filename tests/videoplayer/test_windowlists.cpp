/*
 * Drives the main window through its search, related and history pages, checking which page is in
 * front, which script calls reached the list page and which titles it shows. The site is filled
 * once in initTestCase and shared by the tests, while readyWindow gives a test its own window and
 * Velmora server, and cleanup takes both away. Velmora's commands are passed straight to
 * slot_commandReceived, and what the window sends back is read from the fixture's server by
 * command number. Page loads and messages arrive later than the action that causes them, so those
 * checks wait, while checks on the window's own state mostly follow at once.
 */
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/videoplayer/listpagefixture.h"
#include "tests/videoplayer/windowtesting.h"
#include "videoplayer/videolistbrowser.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

using namespace WindowTesting;
using ListedVideo = TestSupport::VideoSiteServer::ListedVideo;

namespace {

// The widgets here are found by object name, so renaming one in the form makes the lookup return
// null and the test fail at its first use, not at build time.
QStackedWidget* stackOf(MainWindow& window)
{
    return window.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
}

QLineEdit* searchBoxOf(MainWindow& window)
{
    return window.findChild<QLineEdit*>(QStringLiteral("teSearch"));
}

QAction* actionOf(MainWindow& window, const char* name)
{
    return window.findChild<QAction*>(QLatin1String(name));
}

QString videoInformation(const QString& id)
{
    // arg puts the id at each %1, so "a" gives the address "...watch?v=a" and the title "Title a".
    // Nothing is escaped, and one test sets the text inside a single-quoted script string, so ids
    // must stay free of quotes and backslashes.
    return QStringLiteral("{\"id\":\"%1\",\"url\":\"http://v.test/watch?v=%1\",\"title\":\"Title %1\","
                          "\"thumbnail\":\"\",\"duration\":\"9\"}")
        .arg(id);
}

// The window's own play list, each id reported by the player page in turn.
void playVideos(MainWindow& window, const QStringList& ids)
{
    // The slot is called directly, without going through the page's bridge, so the window has
    // taken in the ids by the time this returns, in list order with the last one as the current
    // video.
    for (const QString& id : ids)
        window.slot_videoChanged(videoInformation(id));
}

QStringList titlesOf(const QStringList& ids)
{
    QStringList titles;
    // The wording has to match the title that videoInformation writes, since these are the titles
    // expected back from the list page.
    for (const QString& id : ids)
        titles << QStringLiteral("Title ") + id;
    return titles;
}

// "v<first>" to "v<last>", up or down.
QStringList videoIds(int first, int last)
{
    QStringList ids;
    // The loop ends one step past last, so both ends are included: videoIds(25, 6) counts down,
    // stops at 5 and gives 20 ids. Equal ends give a single id.
    const int step = first <= last ? 1 : -1;
    for (int i = first; i != last + step; i += step)
        ids << QStringLiteral("v%1").arg(i);
    return ids;
}

} // namespace

// Corvane's window with its list pages: the feeds menu, the search box and
// button, related videos, the history, and a picked video, with the real
// list page on a loopback video site.
class TestWindowLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // setUp goes first: it starts the site's server and writes its address to the settings
        // file, before a window is made.
        m_fixture.setUp();
        ListPageFixture::servePage(m_fixture.site);
        // Only these two feeds are given a list. The rows for the other feeds therefore expect the
        // right call but no titles.
        m_fixture.site.addFeed("most_popular", {{"p1", QStringLiteral("Popular One"), QString()}});
        m_fixture.site.addFeed("top_rated", {{"r1", QStringLiteral("Rated One"), QString()}});
        m_fixture.site.addSearch(QStringLiteral("jazz"), {{"j1", QStringLiteral("Jazz One"), QString()},
                                                          {"j2", QStringLiteral("Jazz Two"), QString()}});
        // The related list belongs to the video id "a", the one searchAndRelatedAskTheListPage
        // plays before it asks for related videos.
        m_fixture.site.addRelated("a", {{"ra", QStringLiteral("Related to A"), QString()}});
    }

    // Runs after each test and each data row. Only the window and the Velmora server go; the site
    // keeps its lists for the next test.
    void cleanup() { m_fixture.reset(); }

    void theFeedsMenuHasItsEntriesAndNumbers()
    {
        MainWindow& window = m_fixture.readyWindow();
        QStringList entries;
        QList<int> numbers;
        for (QAction* entry : window.feedsMenu()->actions()) {
            entries << entry->text();
            // A separator has no text and no data, so it appears as "" and 0, which keeps both
            // lists in step with the menu's positions.
            numbers << (entry->data().isValid() ? entry->data().toInt() : 0);
        }
        QCOMPARE(entries, (QStringList{"Most Popular", "Most Recent", "Most Viewed", "", "Top Fav", "Top Rated"}));
        // The numbers do not follow the menu's order: Most Recent stands second but carries 3, and
        // Top Rated stands last but carries 4. Code that took the position for the number would
        // open the wrong feed.
        QCOMPARE(numbers, (QList<int>{1, 3, 2, 0, 5, 4}));
    }

    // Index 3 is the separator.
    void aFeedOfTheMenuShowsOnTheSearchPage_data()
    {
        // The entry column is a position in the menu, not the number the entry carries. An empty
        // calls column marks the row where nothing may happen.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("Most Popular") << 0 << QStringList{"mostPopularVideos()"} << QStringList{"Popular One"};
        QTest::newRow("Most Recent") << 1 << QStringList{"mostRecentVideos()"} << QStringList();
        QTest::newRow("Most Viewed") << 2 << QStringList{"mostViewedVideos()"} << QStringList();
        QTest::newRow("separator") << 3 << QStringList() << QStringList();
        QTest::newRow("Top Fav") << 4 << QStringList{"topFavVideos()"} << QStringList();
        QTest::newRow("Top Rated") << 5 << QStringList{"topRatedVideos()"} << QStringList{"Rated One"};
    }

    void aFeedOfTheMenuShowsOnTheSearchPage()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, titles);
        MainWindow& window = m_fixture.readyWindow();
        QAction* chosen = window.feedsMenu()->actions().at(entry);
        chosen->trigger();
        // Triggering the separator must leave the window as it started: player page in front,
        // search box empty and the list page not even requested.
        if (calls.isEmpty()) {
            QCOMPARE(stackOf(window)->currentWidget(), window.playerPage());
            QVERIFY(searchBoxOf(window)->text().isEmpty());
            QVERIFY(!window.searchPage()->isPageRequested());
            return;
        }
        QCOMPARE(stackOf(window)->currentWidget(), window.searchPage());
        QCOMPARE(searchBoxOf(window)->text(), chosen->text());
        QCOMPARE(searchBoxOf(window)->toolTip(), chosen->text());
        // QLineEdit leaves the cursor at the end after setText, so position 0 means the window
        // moved it back, which keeps the start of a long text in sight.
        QCOMPARE(searchBoxOf(window)->cursorPosition(), 0);
        // The whole list of calls is compared, so asking for the feed twice fails as surely as not
        // asking.
        QCOMPARE(ListPageFixture::callsUpToNow(window.searchPage()), calls);
        QVERIFY(ListPageFixture::waitForTitles(window.searchPage(), titles));
    }

    // A list from Velmora, a row picked: the player plays it and Velmora
    // hears of it once it plays.
    void aPickedRowPlaysAndVelmoraHearsOfIt()
    {
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        // Command 13 fills the history page without bringing it forward, so the test does that
        // itself; the mouse click below needs the page in sight.
        stackOf(window)->setCurrentWidget(window.historyPage());
        const QString list = QString::fromUtf8(m_fixture.site.videoList(
            {{"id1", QStringLiteral("One"), QString()}, {"id2", QStringLiteral("Two"), QString()},
             {"id3", QStringLiteral("Three"), QString()}}));
        window.slot_commandReceived(13, list);
        QVERIFY(ListPageFixture::waitForTitles(window.historyPage(), {"One", "Two", "Three"}));
        // Rows count from 0, so row 1 is "Two" with the id id2, which the calls and messages below
        // must name.
        const QRect row = ListPageFixture::placeOf(window.historyPage(), 1);
        QTest::mouseClick(window.historyPage(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTRY_COMPARE(stackOf(window)->currentWidget(), window.playerPage());
        // Only the presence of this call is checked, so other calls the window makes to the player
        // page do not matter.
        QVERIFY(callsUpToNow(window).contains(QStringLiteral("loadPlayer('id2')")));
        // The test page's loadPlayer only records its call and never plays, so the test itself
        // reports the new video and then the playing state through the bridge. Velmora must then
        // get exactly one message 3, with the video's text unchanged.
        report(window, QStringLiteral("slot_PlayerVideoChanged('%1')").arg(videoInformation("id2")));
        report(window, QStringLiteral("slot_PlayerStateChange(1)"));
        QTRY_COMPARE(m_fixture.velmora->texts(3), QStringList{videoInformation("id2")});
    }

    void searchAndRelatedAskTheListPage()
    {
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        actionOf(window, "actionSearch")->trigger();
        QCOMPARE(stackOf(window)->currentWidget(), window.searchPage());
        QTest::keyClicks(searchBoxOf(window), QStringLiteral("jazz"));
        QTest::keyClick(searchBoxOf(window), Qt::Key_Return);
        QCOMPARE(window.lastSearchText(), QStringLiteral("jazz"));
        QVERIFY(ListPageFixture::waitForTitles(window.searchPage(), {"Jazz One", "Jazz Two"}));
        // The button on the search page searches the box again: once only.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btSearch")), Qt::LeftButton);
        // Return and the button both asked for "jazz", yet one call is expected: a search for the
        // text already shown is not sent again.
        QCOMPARE(ListPageFixture::callsUpToNow(window.searchPage()), QStringList{"searchVideos('jazz')"});

        // Playing "a" also makes the window send message 14. The wait for it lets the switch to
        // the player page happen before Related is triggered; otherwise it could come afterwards
        // and cover the related page.
        playVideos(window, {"a"});
        // The new video's notice brings the player page forward.
        QTRY_COMPARE(m_fixture.velmora->texts(14).size(), 1);
        // Related shows the playing video's list at once; the button asks
        // again only with Control.
        actionOf(window, "actionRelated")->trigger();
        QCOMPARE(stackOf(window)->currentWidget(), window.relatedPage());
        QVERIFY(ListPageFixture::waitForTitles(window.relatedPage(), {"Related to A"}));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblHeading"))->text(), QStringLiteral("Title a"));
        // This is the same button that searched before, now acting for the related page. Control
        // is not held, so the list already shown for "a" stays and the single call below is the
        // one the action made.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btSearch")), Qt::LeftButton);
        QCOMPARE(ListPageFixture::callsUpToNow(window.relatedPage()), QStringList{"relatedVideos('a')"});
        // The recorded call shows only that the page was asked; this shows that the request
        // reached the site with the right video id. The site's log holds other requests too, so
        // one match is enough.
        const QList<TestSupport::HttpRequest> asked = m_fixture.site.requests();
        QVERIFY(std::any_of(asked.cbegin(), asked.cend(), [](const TestSupport::HttpRequest& request) {
            return request.path() == "/related" && request.query() == "v=a";
        }));
    }

    // Search away from the search page takes the title of the video playing.
    void theSearchActionTakesTheTitle()
    {
        MainWindow& window = m_fixture.readyWindow();
        playVideos(window, {"t"});
        actionOf(window, "actionSearch")->trigger();
        QCOMPARE(stackOf(window)->currentWidget(), window.searchPage());
        QCOMPARE(searchBoxOf(window)->text(), QStringLiteral("Title t"));
        QCOMPARE(window.lastSearchText(), QStringLiteral("Title t"));
        // The title is only filled in, as text and as last search. The list page stays unrequested
        // until a search is really started.
        QVERIFY(!window.searchPage()->isPageRequested());
    }

    void relatedWithoutAVideoSaysSo()
    {
        // The helper is made before anything can open a box, because a modal box may hold up the
        // very call that opened it.
        TestSupport::ModalBoxHelper boxes;
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        actionOf(window, "actionRelated")->trigger();
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btSearch")), Qt::LeftButton);
        QVERIFY(boxes.waitForBoxes(1));
        // Both the action and the button ask for related videos with nothing played, but one box
        // in all is expected and no call reaches the page.
        QCOMPARE(boxes.texts(), QStringList{"No video found"});
        QCOMPARE(ListPageFixture::callsUpToNow(window.relatedPage()), QStringList());
    }

    // Played: ids in order; then command 13's text ("own": empty) or the
    // History action (with or without Control).
    void theHistoryListsWhatWasPlayed_data()
    {
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("sent");
        // Playing a, b, a gives a, b: a repeated video moves to its newest place and is listed
        // once.
        QTest::newRow("13 empty: newest first, once") << QStringList{"a", "b", "a"} << "13" << QStringList{"a", "b"}
                                                      << QStringList();
        // Command 13 with an empty text shows at most 20 videos: of v1 to v25 the list is v25 down
        // to v6, and v1 to v5 are left out.
        QTest::newRow("13 empty: 20 of 25") << videoIds(1, 25) << "13" << videoIds(25, 6) << QStringList();
        // History with Control held allows 50, so of v1 to v60 the list is v60 down to v11.
        QTest::newRow("Control: 50 of 60") << videoIds(1, 60) << "control" << videoIds(60, 11) << QStringList();
        QTest::newRow("Control: none played") << QStringList() << "control" << QStringList() << QStringList();
        // Without Control the window shows nothing of its own, though "a" was played. It sends
        // message 13 with the text "25" and waits for the answer.
        QTest::newRow("History asks Velmora") << QStringList{"a"} << "action" << QStringList() << QStringList{"25"};
        QTest::newRow("13 empty: none played") << QStringList() << "13" << QStringList() << QStringList();
    }

    void theHistoryListsWhatWasPlayed()
    {
        QFETCH(QStringList, played);
        QFETCH(QString, how);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, sent);
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        playVideos(window, played);
        if (how == QLatin1String("13")) {
            // The empty text makes the window list its own played videos. The page in front stays
            // the player, unlike after the History action.
            window.slot_commandReceived(13, QString());
            QCOMPARE(stackOf(window)->currentWidget(), window.playerPage());
        } else {
            holdControl(window, how == QLatin1String("control"));
            actionOf(window, "actionHistory")->trigger();
            // Control is released right after the action, so that it does not stay pressed for the
            // rows that follow.
            holdControl(window, false);
            QCOMPARE(stackOf(window)->currentWidget(), window.historyPage());
        }
        // Velmora's answer is what loads the page.
        QCOMPARE(window.historyPage()->isPageRequested(), sent.isEmpty());
        const QStringList calls = ListPageFixture::callsUpToNow(window.historyPage());
        // With nothing to show no loadVideos call is made, even in the rows where the page itself
        // is requested.
        QCOMPARE(calls, shown.isEmpty() ? QStringList() : QStringList{"loadVideos()"});
        QVERIFY(ListPageFixture::waitForTitles(window.historyPage(), titlesOf(shown)));
        // A message that should not come cannot be waited for, so the test allows 200 ms for a
        // stray one to arrive before it compares.
        QTest::qWait(200);
        QCOMPARE(m_fixture.velmora->texts(13), sent);
    }

    // Velmora's answer is shown; the same answer again reloads nothing.
    void velmorasHistoryIsShownOnce()
    {
        MainWindow& window = m_fixture.readyWindow();
        actionOf(window, "actionHistory")->trigger();
        // The request has to reach Velmora before the answer is given, so that the command below
        // comes as a reply to it.
        QTRY_COMPARE(m_fixture.velmora->texts(13), QStringList{"25"});
        const QString list = QString::fromUtf8(m_fixture.site.videoList({{"k1", QStringLiteral("Kept One"), QString()}}));
        window.slot_commandReceived(13, list);
        QVERIFY(ListPageFixture::waitForTitles(window.historyPage(), {"Kept One"}));
        window.slot_commandReceived(13, list);
        // Both commands carry the same text, and the second adds no loadVideos call. The exact
        // comparison would show a reload that looks the same on screen.
        QCOMPARE(ListPageFixture::callsUpToNow(window.historyPage()), QStringList{"loadVideos()"});
    }

    // A search from Velmora shows the window (out of the tray: see the
    // tray's tests) with the site's results on the search page.
    void velmorasSearchShowsTheSearchPage()
    {
        MainWindow& window = m_fixture.readyWindow();
        // This hides the window plainly, without the tray, so the command has to show a window
        // that is merely not visible.
        window.hide();
        window.slot_commandReceived(20, QStringLiteral("{\"Command\":\"Search\",\"Title\":\"jazz\"}"));
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(stackOf(window)->currentWidget(), window.searchPage());
        QCOMPARE(searchBoxOf(window)->text(), QStringLiteral("jazz"));
        QCOMPARE(searchBoxOf(window)->toolTip(), QStringLiteral("jazz"));
        QCOMPARE(window.lastSearchText(), QStringLiteral("jazz"));
        QVERIFY(ListPageFixture::waitForTitles(window.searchPage(), {"Jazz One", "Jazz Two"}));
    }

    void aSearchWithoutATitleChangesNothing()
    {
        MainWindow& window = m_fixture.readyWindow();
        // The key is "title" in lower case, which does not count as "Title". The command is
        // dropped as a whole: no page change and no list page requested.
        window.slot_commandReceived(20, QStringLiteral("{\"Command\":\"Search\",\"title\":\"jazz\"}"));
        QCOMPARE(stackOf(window)->currentWidget(), window.playerPage());
        QVERIFY(!window.searchPage()->isPageRequested());
    }

private:
    WindowFixture m_fixture;
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included here,
// after the class, for the test to link.
VELMORA_TEST_MAIN(TestWindowLists)
#include "test_windowlists.moc"
