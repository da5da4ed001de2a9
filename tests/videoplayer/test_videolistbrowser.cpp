/*
 * Runs the list view against a local video site and checks three ends of it: the page functions
 * that get called, the titles the page then shows, and the id signalled on a click. Each test
 * builds its own ListPageFixture, so the view starts unloaded and remembers no earlier request.
 * Calls made on the view are carried out only after the page has loaded, which is why the tests
 * wait for titles or gather the recorded calls before comparing. Data tables run several steps on
 * one view to show which repeats are dropped.
 */
#include "tests/support/testmain.h"
#include "tests/videoplayer/listpagefixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using ListedVideo = TestSupport::VideoSiteServer::ListedVideo;

namespace {

// The three lengths cover a count of seconds, a text already in minutes and seconds, and a missing
// one.
const QList<ListedVideo> kThree = {{"id1", QStringLiteral("One"), QStringLiteral("61")},
                                   {"id2", QStringLiteral("Two"), QStringLiteral("3:05")},
                                   {"id3", QStringLiteral("Three"), QString()}};

// A step of a table: the text, after "^" when Control is held.
void withControlMark(VideoListBrowser& view, const QString& step, void (VideoListBrowser::*operation)(const QString&))
{
    // "^abc" runs the operation with "abc" while Control is down, and "^" alone runs it with an
    // empty text. The key is released afterwards, or the next unmarked step would count as held
    // too.
    const bool control = step.startsWith(QLatin1Char('^'));
    if (control)
        QTest::keyPress(&view, Qt::Key_Control, Qt::ControlModifier);
    (view.*operation)(control ? step.mid(1) : step);
    if (control)
        QTest::keyRelease(&view, Qt::Key_Control, Qt::NoModifier);
}

} // namespace

// The list page and its view: what the view asks of the page, what the
// page then asks of the video site and shows, and the video picked.
class TestVideoListBrowser : public QObject
{
    Q_OBJECT
private slots:
    void aListIsShownInOrderOnceAndARowPicksItsVideo()
    {
        ListPageFixture page;
        const QString list = QString::fromUtf8(page.site.videoList(kThree));
        page.view.loadVideos(list);
        QVERIFY(page.waitForTitles({"One", "Two", "Three"}));
        // 61 seconds are shown as 1:01, while "3:05" below passes through unchanged.
        QCOMPARE(page.rows().at(0).findFirst(".duration").toPlainText(), QStringLiteral("1:01"));
        QCOMPARE(page.rows().at(1).findFirst(".duration").toPlainText(), QStringLiteral("3:05"));
        QCOMPARE(page.rows().at(0).findFirst("img").attribute("src"), page.site.thumbnailUrl("id1"));
        // The same list again must not reach the page: one recorded call for two requests.
        page.view.loadVideos(list);
        QCOMPARE(page.callsUpToNow(), QStringList{"loadVideos()"});

        QSignalSpy clicked(&page.view, &VideoListBrowser::signal_videoClicked);
        // Rows count from 0, so row 1 is the second video and the click must report id2.
        const QRect row = ListPageFixture::placeOf(&page.view, 1, QStringLiteral(".title"));
        QTest::mouseClick(&page.view, Qt::LeftButton, Qt::NoModifier, row.center());
        // The click travels through the page before the view signals it, so the count is polled.
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("id2"));
    }

    void aFeedIsAskedOfTheSiteAndShown_data()
    {
        QTest::addColumn<int>("feed");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("1") << 1 << QStringList{"mostPopularVideos()"} << QByteArray("most_popular");
        QTest::newRow("2") << 2 << QStringList{"mostViewedVideos()"} << QByteArray("most_viewed");
        QTest::newRow("3") << 3 << QStringList{"mostRecentVideos()"} << QByteArray("most_recent");
        QTest::newRow("4") << 4 << QStringList{"topRatedVideos()"} << QByteArray("top_rated");
        QTest::newRow("5") << 5 << QStringList{"topFavVideos()"} << QByteArray("top_favorites");
        // 0 and 6 lie just outside the known feeds 1 to 5 and must call nothing.
        QTest::newRow("0") << 0 << QStringList() << QByteArray();
        QTest::newRow("6") << 6 << QStringList() << QByteArray();
    }

    void aFeedIsAskedOfTheSiteAndShown()
    {
        QFETCH(int, feed);
        QFETCH(QStringList, calls);
        QFETCH(QByteArray, path);
        ListPageFixture page;
        const QByteArray feeds[] = {"most_popular", "most_viewed", "most_recent", "top_rated", "top_favorites"};
        // All five feeds exist on the site, each with one video titled after the feed, so the
        // title shown proves which feed was fetched.
        for (const QByteArray& name : feeds)
            page.site.addFeed(name, {{name + "-id", QString::fromLatin1(name), QString()}});
        page.view.showFeed(feed);
        // Holds for 0 and 6 as well: an unknown feed number still requests the page, though it
        // asks nothing of it.
        QVERIFY(page.view.isPageRequested());
        QCOMPARE(page.callsUpToNow(), calls);
        if (!path.isEmpty())
            QVERIFY(page.waitForTitles({QString::fromLatin1(path)}));
        else
            QVERIFY(page.titles().isEmpty());
    }

    // "^" before an id: Control held.
    void relatedVideosAreAskedOnceUnlessControlIsHeld_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("twice") << QStringList{"abc", "abc"} << QStringList{"relatedVideos('abc')"};
        QTest::newRow("again with Control") << QStringList{"abc", "^abc"}
                                            << QStringList{"relatedVideos('abc')", "relatedVideos('abc')"};
        // Both steps are made before the page can finish loading, and both calls are expected, so
        // a later waiting call must not replace an earlier one.
        QTest::newRow("another") << QStringList{"abc", "def"} << QStringList{"relatedVideos('abc')", "relatedVideos('def')"};
        QTest::newRow("empty") << QStringList{""} << QStringList();
        // Control overrides the check for a repeated id but not the one for an empty id.
        QTest::newRow("empty with Control") << QStringList{"^"} << QStringList();
    }

    void relatedVideosAreAskedOnceUnlessControlIsHeld()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, calls);
        ListPageFixture page;
        for (const QString& id : ids)
            withControlMark(page.view, id, &VideoListBrowser::showRelated);
        QCOMPARE(page.callsUpToNow(), calls);
    }

    void aSearchRunsOnceAndControlShowsTheMostPopular_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("twice") << QStringList{"jazz", "jazz"} << QStringList{"searchVideos('jazz')"};
        // A repeated text is dropped whether or not Control is held, so the second step brings
        // neither a search nor the most popular videos.
        QTest::newRow("Control does not force") << QStringList{"jazz", "^jazz"} << QStringList{"searchVideos('jazz')"};
        // "^rock" shows the most popular videos but still counts as the last text, so the plain
        // "rock" after it is taken for a repeat and dropped.
        QTest::newRow("Control, then the same") << QStringList{"^rock", "rock"} << QStringList{"mostPopularVideos()"};
        QTest::newRow("another") << QStringList{"jazz", "rock"}
                                 << QStringList{"searchVideos('jazz')", "searchVideos('rock')"};
        QTest::newRow("empty") << QStringList{""} << QStringList();
    }

    void aSearchRunsOnceAndControlShowsTheMostPopular()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, calls);
        ListPageFixture page;
        for (const QString& text : texts)
            withControlMark(page.view, text, &VideoListBrowser::search);
        QCOMPARE(page.callsUpToNow(), calls);
    }

    void theSearchResultsOfTheSiteAreShown()
    {
        ListPageFixture page;
        // The spaces and the "&" must reach the site as part of one search text; cut at the "&",
        // the search would not match this entry.
        page.site.addSearch(QStringLiteral("jazz ballads & more"), kThree);
        page.view.search(QStringLiteral("jazz ballads & more"));
        QVERIFY(page.waitForTitles({"One", "Two", "Three"}));
    }

    // Nothing is loaded at construction; the first call loads the page and
    // runs a second after the load. A list page reports no percentages.
    void theFirstCallLoadsThePageAndRunsASecondAfterItsLoad()
    {
        ListPageFixture page;
        // Gives a load started by the constructor time to show up in the request log before that
        // log is found empty.
        QTest::qWait(200);
        QVERIFY(!page.view.isPageRequested());
        QVERIFY(page.site.requests().isEmpty());
        // Both spies are set before the first call, since that call starts the load they observe.
        QSignalSpy progress(&page.view, &AppBrowser::signal_loadProgress);
        QSignalSpy ready(&page.view, &AppBrowser::signal_browserReady);
        page.view.search(QStringLiteral("jazz"));
        QVERIFY(ready.wait(ListPageFixture::kLoadTimeoutMs));
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        // Right after the load the call must still be waiting.
        QVERIFY(TestPage::calls(&page.view).isEmpty());
        QVERIFY(TestSupport::waitFor([&] { return !TestPage::calls(&page.view).isEmpty(); }, 10000));
        // The clock starts slightly after the ready signal was sent, so 900 ms is asked for and
        // not the full second.
        QVERIFY(sinceLoad.elapsed() >= 900);
        QCOMPARE(TestPage::calls(&page.view), QStringList{"searchVideos('jazz')"});
        // The reports must carry this fixed text each time, with no number in it.
        for (const QList<QVariant>& report : progress)
            QCOMPARE(report.first().toString(), QStringLiteral("Loading..."));
    }

    // Texts of the list go into the page as text, never as markup; ids
    // and search texts reach the page's functions as they are.
    void hostileTextsStayText_data()
    {
        QTest::addColumn<QString>("text");
        // If this were parsed as markup, the image would fail to load and its handler would record
        // "ran".
        QTest::newRow("markup") << QStringLiteral("<img src=x onerror=\"record('ran')\">");
        // Pasted unescaped into a quoted script argument, this would end the string and call x.
        QTest::newRow("quotes") << QStringLiteral("a'); x('");
        // A line feed and U+2028 both end a line in JavaScript source, so either one would break a
        // script that holds them raw.
        QTest::newRow("line break") << QStringLiteral("a\n'); x('\u2028");
    }

    void hostileTextsStayText()
    {
        QFETCH(QString, text);
        ListPageFixture page;
        // The text serves as video id here and as search text below. The prefixes "related " and
        // "found " make the three title lists differ, so no wait can be met by the list shown
        // before it.
        page.site.addRelated(text.toUtf8(), {{"rel", "related " + text, QString()}});
        page.site.addSearch(text, {{"found", "found " + text, QString()}});
        page.view.loadVideos(QString::fromUtf8(page.site.videoList({{"id1", text, text}})));
        QVERIFY(page.waitForTitles({text}));
        page.view.showRelated(text);
        QVERIFY(page.waitForTitles({"related " + text}));
        page.view.search(text);
        QVERIFY(page.waitForTitles({"found " + text}));
        QCOMPARE(page.callsUpToNow(), (QStringList{"loadVideos()", "relatedVideos('" + text + "')",
                                                   "searchVideos('" + text + "')"}));
        // Looks for the element itself, which would exist in the page even if its handler had not
        // run yet.
        QVERIFY(page.view.page()->mainFrame()->findAllElements(QStringLiteral("img[src=\"x\"]")).count() == 0);
        // An image error is reported asynchronously, so a handler gets time to run before the
        // calls are read again.
        QTest::qWait(100);
        const QStringList calls = page.callsUpToNow();
        QVERIFY(!calls.contains(QStringLiteral("ran")));
        QVERIFY(!calls.contains(QStringLiteral("x ran")));
    }

    // Only the answer to the latest request is shown; a list without
    // entries says so.
    void anEmptyOrBrokenListSaysNoVideos_data()
    {
        QTest::addColumn<QString>("list");
        // The rows go from valid but empty, to JSON cut off in the middle, to JSON whose entry has
        // the wrong type; the outcome is the same for all three.
        QTest::newRow("no entries") << QStringLiteral("{\"entry\":[]}");
        QTest::newRow("not json") << QStringLiteral("{\"entry\":");
        QTest::newRow("entry not a list") << QStringLiteral("{\"entry\":\"x\"}");
    }

    void anEmptyOrBrokenListSaysNoVideos()
    {
        QFETCH(QString, list);
        ListPageFixture page;
        // Fills the page first. On a fresh page the wait for no titles would be met at once,
        // without showing that the old rows are removed.
        page.view.loadVideos(QString::fromUtf8(page.site.videoList(kThree)));
        QVERIFY(page.waitForTitles({"One", "Two", "Three"}));
        page.view.loadVideos(list);
        QVERIFY(page.waitForTitles({}));
        QCOMPARE(page.view.page()->mainFrame()->findFirstElement("#status").toPlainText(),
                 QStringLiteral("No videos found"));
    }
};

VELMORA_TEST_MAIN(TestVideoListBrowser)
#include "test_videolistbrowser.moc"
