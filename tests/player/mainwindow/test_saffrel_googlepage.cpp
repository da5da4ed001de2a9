/*
 * Drives the Google page in the main window, and frames built on their own, against a local HTTP
 * server that plays the search service. The server's address goes into the shared settings before
 * the window starts, and each test row begins with empty answers and a cleared request log. Tests
 * read the outcome from two places: the elements of the rendered page and the requests the server
 * has logged. Since silence can't prove that no further search is coming, the search checks send
 * one more search as an end mark and compare the whole log.
 */
#include "bassqt/trackinfo.h"
#include "player/panes/treegoogle.h"
#include "player/panes/treegoogleframe.h"
#include "player/panes/treesearchbrowserframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appdatabase.h"
#include "player/storage/video.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/webpagetesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QWebElement>
#include <QWebFrame>

using namespace WindowTesting;
using namespace WebPageTesting;
using TestSupport::HttpRequest;
using TestSupport::HttpRoute;
using TestSupport::PopupMenuHelper;

namespace {

// The closing slash matters: routes are made by appending a service name such as "web", and
// searchedServices() cuts this prefix off to get the name back.
const QByteArray kSearchPath = "/ajax/services/search/";
const QString kSearchPage = QStringLiteral("qrc:/Saffrel/Resources/google_wide.html");
const QString kPageTitle = QStringLiteral("All in one - Google");
const QByteArray kOembed = "<oembed><title>Blue in Green</title></oembed>";

// An answer of the search service with one result per title and link.
HttpRoute searchAnswer(const QList<QPair<QString, QString>>& results)
{
    // An empty list still makes a successful answer with status 200, which the page shows as "No
    // results". It differs from a failed request, which HttpRoute::withStatus(500) gives.
    QJsonArray list;
    for (const auto& result : results)
        list.append(QJsonObject{{"GsearchResultClass", "GwebSearch"},
                                {"titleNoFormatting", result.first},
                                {"unescapedUrl", result.second}});
    const QJsonObject answer{{"responseData", QJsonObject{{"results", list}}}, {"responseStatus", 200}};
    return HttpRoute::text(QJsonDocument(answer).toJson(QJsonDocument::Compact), "application/json");
}

QWebFrame* pageFrame(TreeGoogleFrame& frame)
{
    return frame.view()->page()->mainFrame();
}

// An element without text adds an empty string, while a selector that matches nothing leaves the
// list empty. So QStringList{QString()} as the expected value means that the area is there but
// blank.
QStringList elementTexts(TreeGoogleFrame& frame, const QString& selector)
{
    QStringList texts;
    for (const QWebElement& element : pageFrame(frame)->findAllElements(selector))
        texts << element.toPlainText();
    return texts;
}

// Loads the page without searching. The result is false when the page isn't loaded within 10
// seconds, so callers put the call in QVERIFY.
bool loadPage(TreeGoogleFrame& frame)
{
    frame.initPane();
    return TestSupport::waitFor([&frame] { return frame.view()->isPageLoaded(); }, 10000);
}


// A link in the page's video area, as a result list may write it.
void putVideoLink(TreeGoogleFrame& frame, const QString& address)
{
    // Replaces whatever the area holds, so the page must be loaded first. The address is escaped
    // because it lands in an attribute: "/watch?v=abc&x=1" is written with "&amp;x=1" and read
    // back by the page with the plain "&".
    QWebElement area = pageFrame(frame)->findFirstElement(QStringLiteral("#id_videos"));
    area.setInnerXml(QStringLiteral("<a id=\"video\" href=\"%1\">video</a>").arg(address.toHtmlEscaped()));
}

} // namespace

// The Websites pane's Google page in the window: when it loads its search
// page, what it asks the search service, how it writes the answers, and
// where its links and the video link menu lead.
class TestSaffrelGooglePage : public QObject
{
    Q_OBJECT
private slots:
    // The order is fixed: the server must run before its address is known, and the address must be
    // in the settings before the window is made. When a check fails here, Qt Test runs none of the
    // test functions.
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_service.start());
        // The address without a path. It serves as the base of all three services and as the start
        // of the links that count as videos.
        m_site = m_service.url(QString()).toString();
        m_service.route("/oembed", HttpRoute::text(kOembed, "text/xml"));
        m_service.route("/add_bookmark.php", HttpRoute::text("OK"));
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        shared.setValue("Services/AllInOneSearch", m_site);
        shared.setValue("Services/YouTube", m_site);
        shared.setValue("Services/WebSite", m_site);
        // Writes the values to disk now, so that other readers of the same file find them before
        // the window starts.
        shared.sync();
        m_folder = StorageTest::installedProgramFolder();
        // The same folder and name under which eachVideoMenuEntryDoesWhatItSays() installs its
        // argument writer, so choosing VLC starts that program.
        AppSettings::instance().SetVLCPlayer(m_folder + QStringLiteral("/vlc"));
        m_window = startOfflineWindow(kClosedDirectory);
        QVERIFY(websites());
    }

    // After a failed start the pointer is still null, and deleting it does nothing.
    void cleanupTestCase() { delete m_window; }

    // Runs before each test function and each data row. Tests replace the "web" or "video" route
    // with their own results, so all four go back to empty answers here; otherwise one row's
    // results would show up in the next.
    void init()
    {
        for (const char* service : {"web", "video", "blogs", "images"})
            m_service.route(kSearchPath + service, searchAnswer({}));
        m_service.clearRequests();
    }

    // The host builds every pane at start: the page loads when first shown.
    void theSearchPageLoadsAtItsFirstUseOnce()
    {
        // This is the window's own page, shared by the whole run, so the test has to come before
        // any other that shows it. Qt Test runs the slots in the order of their declaration.
        TreeGoogleFrame* page = websites()->googlePage();
        QVERIFY(page);
        // Checked before view() is called, so the result tells only what the window's start did.
        QVERIFY(!page->browser());
        TreeGoogle* view = page->view();
        QVERIFY(view->url().isEmpty());
        QCOMPARE(m_service.requestCount(), 0);
        // The spy is in place before the page is first shown. Showing it again and searching for
        // an empty text must then leave the count at one load.
        QSignalSpy loads(view, &QWebView::loadStarted);
        websites()->slot_Google();
        QTRY_VERIFY_WITH_TIMEOUT(view->isPageLoaded(), 10000);
        websites()->slot_Google();
        page->search(QString(), true);
        QCOMPARE(loads.size(), 1);
        QCOMPARE(view->url(), QUrl(kSearchPage));
        QCOMPARE(view->title(), kPageTitle);
        for (const char* id : {"id_search_control", "id_web", "id_videos", "id_images", "id_blog"})
            QVERIFY2(!pageFrame(*page)->findFirstElement(QStringLiteral("#") + id).isNull(), id);
        QCOMPARE(m_service.requestCount(), 0);
    }

    // A last search ("end") marks that the searches before it are all in.
    void eachTextIsSearchedOnceOnTheLoadedPage_data()
    {
        // "searched" is the one text that may reach the service; empty means that none may.
        QTest::addColumn<bool>("loadedFirst");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("searched");
        QTest::newRow("loaded") << true << QStringList{"A - B"} << "A - B";
        QTest::newRow("loaded, the same text again") << true << QStringList{"A - B", "A - B"} << "A - B";
        QTest::newRow("loading: the first text waits, the second is dropped") << false << QStringList{"A", "B"}
                                                                               << "A";
        QTest::newRow("empty text: the page loads all the same") << false << QStringList{""} << "";
    }
    void eachTextIsSearchedOnceOnTheLoadedPage()
    {
        QFETCH(bool, loadedFirst);
        QFETCH(QStringList, texts);
        QFETCH(QString, searched);
        TreeGoogleFrame frame(nullptr);
        if (loadedFirst)
            QVERIFY(loadPage(frame));
        // Without a first load, these calls come before the event loop can finish loading the
        // page. With "A" and "B" the log must then hold "A" four times and no "B".
        for (const QString& text : texts)
            frame.search(text, true);
        QTRY_VERIFY_WITH_TIMEOUT(frame.view()->isPageLoaded(), 10000);
        QCOMPARE(frame.view()->url(), QUrl(kSearchPage));
        verifySearchedOnce(frame, searched);
        // The last four requests belong to the "end" search. They are sorted because the four
        // services are asked independently and may be logged in any order.
        QStringList services = searchedServices().mid(searchedServices().size() - 4);
        services.sort();
        QCOMPARE(services, (QStringList{"blogs", "images", "video", "web"}));
    }

    // The search is made on a page that isn't loaded yet, so this also covers a text that waits
    // for the load before its answers are written.
    void theResultsBecomeLinksWithTheirTitles()
    {
        m_service.route(kSearchPath + "web", searchAnswer({{"One", "http://127.0.0.1:9/1"},
                                                           {"Two", "https://127.0.0.1:9/2"},
                                                           {"Three", "http://127.0.0.1:9/3"}}));
        TreeGoogleFrame frame(nullptr);
        frame.search(QStringLiteral("A - B"), true);
        QTRY_COMPARE_WITH_TIMEOUT(elementTexts(frame, "#id_web a"), (QStringList{"One", "Two", "Three"}), 10000);
        QCOMPARE(pageFrame(frame)->findFirstElement("#id_web a").attribute("href"), QString("http://127.0.0.1:9/1"));
        QCOMPARE(elementTexts(frame, "#id_search_control"), QStringList{"A - B"});
    }

    // The area names the service that failed, the reason and what to do.
    void aFailedSearchSaysSoInItsArea()
    {
        // Only the web search fails. The other three keep the empty answers from init(), so "No
        // results" in the blog area shows that one failure leaves the other areas working.
        m_service.route(kSearchPath + "web", HttpRoute::withStatus(500));
        TreeGoogleFrame frame(nullptr);
        frame.search(QStringLiteral("A - B"), true);
        QTRY_COMPARE_WITH_TIMEOUT(elementTexts(frame, "#id_blog"), QStringList{"No results"}, 10000);
        // The area reads "Loading..." until the failure arrives. Waiting for that text to go lets
        // the next lines read the final message.
        QTRY_VERIFY_WITH_TIMEOUT(elementTexts(frame, "#id_web") != QStringList{"Loading..."}, 10000);
        const QString said = elementTexts(frame, "#id_web").first();
        // The start and the end are compared, and the reason between them is left open.
        QVERIFY2(said.startsWith("The search service (127.0.0.1) did not answer: "), qPrintable(said));
        QVERIFY2(said.endsWith(". Check the connection to the internet, then search again."), qPrintable(said));
        QVERIFY(elementTexts(frame, "#id_web a").isEmpty());
    }

    // Before any search the page says what to do: "Loading..." stayed for
    // good while nothing was searched.
    void aPageWithoutASearchSaysHowToStartOne()
    {
        TreeGoogleFrame frame(nullptr);
        QVERIFY(loadPage(frame));
        QVERIFY(elementTexts(frame, "#id_search_control").first().startsWith("Nothing searched yet: choose Google"));
        // Each area must exist and be blank: a missing element would give an empty list and fail
        // the comparison.
        for (const char* area : {"#id_web", "#id_videos", "#id_images", "#id_blog"})
            QCOMPARE(elementTexts(frame, area), QStringList{QString()});
        QCOMPARE(m_service.requestCount(), 0);
    }

    // Search texts and answers are anyone's text: shown as typed, never run.
    void hostileTextsAreShownAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("links");
        // If this text were pasted into a double-quoted script string, its first quote would end
        // the string and the rest would set the title to "x". The next text does the same for
        // single quotes.
        const QString breakOut = QStringLiteral("\"); document.title='x'; (\"");
        const QString quoteOut = QStringLiteral("'); document.title='x'; ('");
        QTest::newRow("a title that ends the call") << breakOut << "http://127.0.0.1:9/r" << 1;
        QTest::newRow("single quotes") << quoteOut << "http://127.0.0.1:9/r" << 1;
        QTest::newRow("markup") << "<img src=x onerror=alert(1)>" << "http://127.0.0.1:9/r" << 1;
        // The result must still appear with its title, but without a link element around it, hence
        // 0 links.
        QTest::newRow("a script link: text only") << "Result" << "javascript:x" << 0;
    }
    void hostileTextsAreShownAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QFETCH(int, links);
        // The same text is the result's title and the search text, so one row covers both ways
        // into the page.
        m_service.route(kSearchPath + "web", searchAnswer({{text, link}}));
        TreeGoogleFrame frame(nullptr);
        frame.search(text, true);
        QTRY_COMPARE_WITH_TIMEOUT(elementTexts(frame, "#id_web div.result"), QStringList{text}, 10000);
        QCOMPARE(elementTexts(frame, "#id_web a").size(), links);
        QCOMPARE(elementTexts(frame, "#id_search_control"), QStringList{text});
        // A changed title would mean that the text had run as script; an img element, checked
        // next, that it had been parsed as markup.
        QCOMPARE(frame.view()->title(), kPageTitle);
        QVERIFY(pageFrame(frame)->findAllElements("img[src='x']").toList().isEmpty());
    }

    // An empty "answer" leaves the dialog without one, so "<empty>" stands for accepting the
    // dialog with no text. Both must end without a search.
    void refreshSearchesThePlayingSongOrTheTextAskedFor_data()
    {
        QTest::addColumn<QString>("song");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QString>("searched");
        const QString asked = QStringLiteral("QInputDialog: Text | Enter search text");
        // No answer given: a dialog is cancelled.
        QTest::newRow("playing") << "A - B" << false << "" << QStringList() << "A - B";
        QTest::newRow("playing, Ctrl held") << "A - B" << true << "C" << QStringList{asked} << "C";
        QTest::newRow("nothing playing, cancelled") << "" << false << "" << QStringList{asked} << "";
        QTest::newRow("nothing playing, empty text") << "" << false << "<empty>" << QStringList{asked} << "";
    }
    void refreshSearchesThePlayingSongOrTheTextAskedFor()
    {
        QFETCH(QString, song);
        QFETCH(bool, control);
        QFETCH(QString, answer);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, searched);
        // Splits at the first " - ": "A - B" is announced as artist "A" and title "B".
        if (!song.isEmpty())
            PlayingTesting::announce(*m_window, song.section(" - ", 0, 0), song.section(" - ", 1));
        TestSupport::DialogAnswers answers;
        QString proposed;
        if (!answer.isEmpty())
            answers.acceptAfter([&proposed, answer](QDialog* dialog) {
                auto* input = static_cast<QInputDialog*>(dialog);
                // Read before the text is replaced, to keep what the dialog offered by itself.
                // With Ctrl held that must be the playing song.
                proposed = input->textValue();
                input->setTextValue(answer == QLatin1String("<empty>") ? QString() : answer);
            });
        TreeGoogleFrame frame(nullptr);
        holdControl(*m_window, control);
        frame.refresh();
        // The window is shared, so the key and the current stream are both put back before the
        // checks. A failing check returns at once and would otherwise leave them set for the next
        // row.
        holdControl(*m_window, false);
        m_window->streamManager().setCurrentStream(nullptr);
        QCOMPARE(answers.seen(), dialogs);
        if (control)
            QCOMPARE(proposed, song);
        verifySearchedOnce(frame, searched);
    }

    // The address must reach the desktop browser while the page stays where it is: its own address
    // and its results are unchanged after the click.
    void anOrdinaryLinkOpensInTheDesktopBrowser()
    {
        m_service.route(kSearchPath + "web", searchAnswer({{"Page", "http://127.0.0.1:9/page"}}));
        TestSupport::UrlCatcher browser({QStringLiteral("http")});
        TreeGoogleFrame frame(nullptr);
        showOnScreen(frame);
        frame.search(QStringLiteral("A - B"), true);
        QTRY_COMPARE_WITH_TIMEOUT(elementTexts(frame, "#id_web a"), QStringList{"Page"}, 10000);
        clickElement(frame.view(), QStringLiteral("#id_web a"));
        QTRY_COMPARE(browser.opened, QList<QUrl>{QUrl("http://127.0.0.1:9/page")});
        QCOMPARE(frame.view()->url(), QUrl(kSearchPage));
        QCOMPARE(elementTexts(frame, "#id_web a"), QStringList{"Page"});
    }

    void aVideoLinkOffersItsMenu()
    {
        // The link lies under the address set as the video service. Its second parameter makes
        // sure that an "&" survives on the way.
        m_service.route(kSearchPath + "video",
                        searchAnswer({{"Clip", m_site + QStringLiteral("/watch?v=abc&x=1")}}));
        TreeGoogleFrame frame(nullptr);
        showOnScreen(frame);
        frame.search(QStringLiteral("A - B"), true);
        QTRY_COMPARE_WITH_TIMEOUT(elementTexts(frame, "#id_videos a"), QStringList{"Clip"}, 10000);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { clickElement(frame.view(), QStringLiteral("#id_videos a")); }));
        QStringList entries;
        for (const PopupMenuHelper::Entry& entry : menu.entries())
            entries << (entry.separator ? QStringLiteral("-") : entry.text);
        QCOMPARE(entries, (QStringList{"View in default browser", "-", "View in VLC player", "-",
                                       "View in mini player", "-", "Add to bookmarks"}));
        // Each entry must have something connected to it; the text comparison alone would accept
        // an entry that does nothing.
        QVERIFY(menu.unconnected().isEmpty());
    }

    void eachVideoMenuEntryDoesWhatItSays_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("effect");
        // The first word of "effect" picks the check, and what follows the colon is the expected
        // value: "bookmark: abc" expects the video "abc" among the bookmarks.
        QTest::newRow("default browser") << "/watch?v=abc&x=1" << "View in default browser" << "browser";
        QTest::newRow("mini player") << "/watch?v=abc&x=1" << "View in mini player" << "corvane: 3|abc";
        QTest::newRow("VLC") << "/watch?v=abc&x=1" << "View in VLC player" << "vlc";
        QTest::newRow("bookmark") << "/watch?v=abc&x=1" << "Add to bookmarks" << "bookmark: abc";
        // The menu opens for this link and the next one too, but adding the bookmark ends in a
        // message box, with no title request and nothing stored.
        QTest::newRow("bookmark, relative link") << "relative" << "Add to bookmarks" << "box: Video not found";
        QTest::newRow("bookmark, another host") << "other" << "Add to bookmarks" << "box: Video not found";
        QTest::newRow("dismissed") << "/watch?v=abc&x=1" << "" << "";
    }
    void eachVideoMenuEntryDoesWhatItSays()
    {
        QFETCH(QString, path);
        QFETCH(QString, choice);
        QFETCH(QString, effect);
        // "relative" and "other" are keywords for whole addresses; any other path is put behind
        // the service's address.
        const QString address = path == QLatin1String("relative") ? QStringLiteral("/watch?v=abc")
                                : path == QLatin1String("other") ? QStringLiteral("http://127.0.0.1:9/watch?v=abc")
                                                                 : m_site + path;
        CompanionPrograms::installArgumentWriter(m_folder, QStringLiteral("vlc"));
        CompanionPrograms::installArgumentWriter(m_folder, QStringLiteral("corvane"));
        TestSupport::CompanionServer player(QStringLiteral("Corvane"));
        TestSupport::UrlCatcher browser({QStringLiteral("http")});
        TestSupport::ModalBoxHelper boxes;
        // Bookmarks are kept in the database and outlive a row, so one left from an earlier row
        // would break the checks for none.
        AppDatabase::instance().clearWishLists();
        TreeGoogleFrame frame(nullptr);
        showOnScreen(frame);
        // The link is put into an element of the page, which has to be loaded for that.
        QVERIFY(loadPage(frame));
        putVideoLink(frame, address);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { clickElement(frame.view(), QStringLiteral("#video")); }, choice));
        // No choice may lead the page itself away, not even a dismissed menu.
        QCOMPARE(frame.view()->url(), QUrl(kSearchPage));
        if (effect == QLatin1String("browser"))
            QTRY_COMPARE(browser.opened, QList<QUrl>{QUrl(address)});
        else if (effect == QLatin1String("vlc"))
            QCOMPARE(CompanionPrograms::waitForLines(CompanionPrograms::logPath(m_folder, "vlc"), 2).last(), address);
        else if (effect.startsWith(QLatin1String("corvane: ")))
            QTRY_VERIFY_WITH_TIMEOUT(player.messages().contains(effect.mid(9)), 10000);
        else if (effect.startsWith(QLatin1String("bookmark: ")))
            QTRY_COMPARE_WITH_TIMEOUT(bookmarkedVideos(), QStringList{effect.mid(10)}, 10000);
        else if (effect.startsWith(QLatin1String("box: ")))
            QTRY_COMPARE(boxes.texts(), QStringList{effect.mid(5)});
        // Besides its own effect, a row must show none of the others: the browser stays unused and
        // no bookmark appears unless the row asks for it.
        if (!effect.startsWith(QLatin1String("browser")))
            QVERIFY(browser.opened.isEmpty());
        if (!effect.startsWith(QLatin1String("bookmark")))
            QVERIFY(bookmarkedVideos().isEmpty());
        // Only a bookmark that succeeds looks up the video, and does so once. The rows that end in
        // a box must stop before the request.
        QCOMPARE(requestsTo("/oembed"), effect.startsWith(QLatin1String("bookmark:")) ? 1 : 0);
    }

    // The Track History, Bookmarks and Currently Playing panes hand tracks over.
    void aTrackHandedOverIsSearchedOnTheShownGooglePage()
    {
        // Starts from another pane, so that the switch to Websites is really made by the
        // hand-over.
        m_window->showPane(TreeTabsFrame::KeyboardPane, false);
        BASS::TrackInfo track;
        track.SetArtistTitle(QStringLiteral("A - B"), false);
        m_window->searchGoogleForTrack(&track, true);
        QCOMPARE(m_window->currentPaneType(), int(TreeTabsFrame::WebsitesPane));
        QCOMPARE(websites()->pages()->currentWidget(), websites()->googlePage());
        // One search sends its text to four services, so four entries of "A - B" mean that the
        // whole search has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(searchedTexts().count("A - B") == 4, 10000);
    }

private:
    // Null when the pane is missing or of another type; initTestCase() checks this once, and the
    // tests use the result without asking again.
    TreeSearchBrowserFrame* websites() const
    {
        return qobject_cast<TreeSearchBrowserFrame*>(m_window->paneOfType(TreeTabsFrame::WebsitesPane));
    }

    // Since the requests were cleared, the text alone (none when empty) was
    // searched once, by each of the four searches; a last search ("end")
    // marks that the searches before it are all in.
    void verifySearchedOnce(TreeGoogleFrame& frame, const QString& searched)
    {
        QStringList expected;
        if (!searched.isEmpty()) {
            expected = QStringList{searched, searched, searched, searched};
            // The first four must be in before "end" is sent, or the two searches could mix in the
            // log and the ordered comparison would fail.
            QTRY_COMPARE_WITH_TIMEOUT(searchedTexts().size(), 4, 10000);
        }
        frame.search(QStringLiteral("end"), true);
        expected << QStringList{"end", "end", "end", "end"};
        // Waits for the number first, then compares the content. For "A" the log must be four
        // times "A", then four times "end"; a repeated or unwanted search would stand among them
        // and break the match.
        QTRY_COMPARE_WITH_TIMEOUT(searchedTexts().size(), expected.size(), 10000);
        QCOMPARE(searchedTexts(), expected);
    }

    // The text of each search the service received, in order.
    QStringList searchedTexts() const
    {
        QStringList texts;
        for (const HttpRequest& request : m_service.requests()) {
            // Skips the requests for video titles and bookmarks. The text arrives percent-encoded
            // and is decoded in full, so "A%20-%20B" compares equal to "A - B".
            if (request.path().startsWith(kSearchPath))
                texts << QUrlQuery(QString::fromLatin1(request.query())).queryItemValue("q", QUrl::FullyDecoded);
        }
        return texts;
    }

    QStringList searchedServices() const
    {
        QStringList services;
        for (const HttpRequest& request : m_service.requests()) {
            // "/ajax/services/search/web" gives "web".
            if (request.path().startsWith(kSearchPath))
                services << QString::fromLatin1(request.path().mid(kSearchPath.size()));
        }
        return services;
    }

    // Counts exact matches of the path; the query is kept apart and plays no part.
    int requestsTo(const QByteArray& path) const
    {
        int count = 0;
        for (const HttpRequest& request : m_service.requests())
            count += request.path() == path ? 1 : 0;
        return count;
    }

    // The keys are the video ids, such as "abc" from "/watch?v=abc".
    static QStringList bookmarkedVideos()
    {
        AppDatabase::VideoMap videos;
        AppDatabase::instance().wishListVideos(videos);
        return videos.keys();
    }

    TestSupport::LocalHttpServer m_service;
    QString m_site;
    QString m_folder;
    // Owned by this class and deleted in cleanupTestCase(), while the server above is still alive
    // to answer it.
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN(TestSaffrelGooglePage)
#include "test_saffrel_googlepage.moc"
