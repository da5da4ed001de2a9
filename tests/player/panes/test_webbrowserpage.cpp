/*
 * WebBrowserPage, the base of the HTML list views, is tested for its paging numbers, its command
 * links, its simple pages and its escaping of outside text. A command travels as a link made of
 * the internal prefix, a command name and an argument. Navigation takes it apart again, runs the
 * commands the base knows and refuses to follow the link, while other web addresses go to the
 * external browser. RecordingPage overrides the methods those commands call and notes them as
 * short strings. Tests that read a rendered page go through loadPage() first, which waits until
 * loading has finished.
 */
#include "player/panes/webbrowserpage.h"
#include "player/storage/serviceaddresses.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QWebElement>
#include <QWebFrame>

#include <functional>

namespace {

// A list view with a filter that the test switches on, which records what
// the base's commands ran.
class RecordingPage : public WebBrowserPage
{
public:
    // Serves as the answer of isFilterActive(), which decides what the filter command does.
    bool filterActive = false;
    QStringList calls;

    bool isFilterActive() const override { return filterActive; }
    // The force flag is written as a number, so showPage(3, true) is noted as "page 3 1".
    void showPage(int page, bool force) override { calls << QStringLiteral("page %1 %2").arg(page).arg(force); }
    void clearAllFilters() override
    {
        calls << QStringLiteral("clear");
        // Switched off as well, so that isFilterActive() agrees with what was just cleared.
        filterActive = false;
    }
    // Gives the tests a way into handleNavigation(). It takes accept by reference, so the pointer
    // passed here must not be null.
    void navigate(const QString& url, bool* accept) { handleNavigation(QUrl(url), *accept); }
};

// A page without pictures may finish loading inside the call.
bool loadPage(WebBrowserPage& view, const std::function<void()>& show)
{
    // The spy has to exist before show() runs, or a load that finishes inside the call would be
    // missed.
    QSignalSpy finished(&view, &QWebView::loadFinished);
    show();
    // The count is checked before waiting: wait() needs a new signal, and after a load that is
    // already finished it would run into its timeout and return false.
    return !finished.isEmpty() || finished.wait();
}

} // namespace

// The base of the HTML lists: paging, command links, the simple pages.
class TestWebBrowserPage : public QObject
{
    Q_OBJECT
private slots:
    void thePageCountRoundsUp_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // An empty list still has one page. The other rows follow from ten rows per page: 11 rows
        // need 2 pages and 25 need 3.
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one page") << 10 << 1;
        QTest::newRow("one more") << 11 << 2;
        QTest::newRow("two and a half") << 25 << 3;
    }
    void thePageCountRoundsUp()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        WebBrowserPage view;
        QCOMPARE(view.pageCount(rows), pages);
    }

    void theFirstRowOfAPageCountsFromZero()
    {
        WebBrowserPage view;
        // Pages count from 1 but rows from 0, so page 3 starts at row (3 - 1) * 10 = 20.
        QCOMPARE(view.firstRow(1), 0);
        QCOMPARE(view.firstRow(3), 20);
    }

    void anUnchangedRowCountRendersNothing()
    {
        RecordingPage view;
        QVERIFY(loadPage(view, [&view] { view.clearPage(); }));
        // Ten is the value the view already has, so nothing is rendered; only the change to 20
        // leads to a forced showPage() of page 1.
        view.setRowsPerPage(10, true);
        QVERIFY(view.calls.isEmpty());
        view.setRowsPerPage(20, true);
        QCOMPARE(view.calls, QStringList{"page 1 1"});
    }

    void thePagingBarLinksEveryPageAndMarksTheCurrentOne()
    {
        WebBrowserPage view;
        // The text is nothing but the placeholder, so what remains after the call is the bar alone
        // and can be compared in full.
        QString page = QStringLiteral("{REFRESH}");
        // Three pages with page 2 current: 1 and 3 get a plain underlined number, while 2 gets
        // brackets and the selected class but stays a link.
        view.pagesHtml(page, 3, 2);
        const QString p = kInternalLinkAddress;
        QCOMPARE(page, QStringLiteral("<table class=\"page\" cellpadding=\"4\"><tr><td><b>Pages: </b></td>"
                                      "<td><a href=\"%1_cmd1_1\" title=\"\"><u>1</u></a></td>"
                                      "<td><a href=\"%1_cmd1_2\" title=\"\" class=\"clsSelPage\">[2]</a></td>"
                                      "<td><a href=\"%1_cmd1_3\" title=\"\"><u>3</u></a></td></tr></table>")
                           .arg(p));
    }

    void commandLinksComeBackWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("argument");
        QTest::newRow("page") << "cmd1" << "4";
        QTest::newRow("blank") << "cmd18" << "United Kingdom";
        QTest::newRow("ampersand") << "cmd17" << "R&B";
        // The underscore also separates command and argument, so the link has to be split at the
        // right one: "a_b" must not come back as "a" or "b".
        QTest::newRow("underscore") << "cmd30" << "a_b";
        // The quote could end a quoted attribute or script string, and the braces look like a
        // template placeholder, so both must survive being put into a page.
        QTest::newRow("quote and brace") << "cmd17" << "it's {GENRE}";
        QTest::newRow("empty") << "cmd11" << "";
    }
    void commandLinksComeBackWhole()
    {
        QFETCH(QString, command);
        QFETCH(QString, argument);
        WebBrowserPage view;
        // Through QUrl as a clicked link arrives.
        const QString link = QUrl(WebBrowserPage::commandLink(command, argument)).toString(QUrl::FullyEncoded);
        QString parsedCommand;
        QString parsedArgument;
        view.parseCommandUrl(link, &parsedCommand, &parsedArgument);
        QCOMPARE(parsedCommand, command);
        QCOMPARE(parsedArgument, argument);
    }

    void onlyAddressesThatStartWithThePrefixAreCommands()
    {
        WebBrowserPage view;
        // A preset text shows the difference between outputs left alone and outputs that were
        // emptied.
        QString command = QStringLiteral("unchanged");
        QString argument = command;
        // The prefix stands in the middle of the address here, as part of a query, and must not
        // turn the address into a command.
        view.parseCommandUrl(QStringLiteral("http://example.org/?next=") + kInternalLinkAddress + "_cmd1_2", &command,
                             &argument);
        QCOMPARE(command, QString("unchanged"));
        QCOMPARE(argument, QString("unchanged"));
    }

    void anOutsideLinkOpensInTheBrowserAndThePageStays()
    {
        TestSupport::UrlCatcher catcher{{"http", "https"}};
        RecordingPage view;
        bool accept = true;
        view.navigate(QStringLiteral("https://example.org/station"), &accept);
        QVERIFY(!accept);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://example.org/station")});
    }

    void baseCommandsRunAndNoCommandLinkNavigates_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("page") << "cmd1_3" << false << QStringList{"page 3 1"};
        // A page argument that is not a number reads as 0, and showPage() is still called with it.
        QTest::newRow("no number is page 0") << "cmd1_x" << false << QStringList{"page 0 1"};
        // While a filter is active, this command clears it and does nothing more; the argument 2
        // leaves no trace in the calls.
        QTest::newRow("filter while filtered") << "cmd10_2" << true << QStringList{"clear"};
        QTest::newRow("clear filters") << "cmd11_0" << false << QStringList{"clear"};
        // The base does not know this command and runs nothing, yet the link must still be
        // refused, so that a subclass can act on it without the page being left.
        QTest::newRow("a subclass's command") << "cmd6_st1" << false << QStringList{};
    }
    void baseCommandsRunAndNoCommandLinkNavigates()
    {
        QFETCH(QString, command);
        QFETCH(bool, filtered);
        QFETCH(QStringList, calls);
        TestSupport::UrlCatcher catcher{{"http", "https"}};
        RecordingPage view;
        view.filterActive = filtered;
        bool accept = true;
        view.navigate(kInternalLinkAddress + "_" + command, &accept);
        QVERIFY(!accept);
        QCOMPARE(view.calls, calls);
        QVERIFY(catcher.opened.isEmpty());
    }

    void theLoadingTextChangesInPlace()
    {
        WebBrowserPage view;
        QVERIFY(loadPage(view, [&view] { view.showLoading(); }));
        QCOMPARE(view.page()->mainFrame()->findFirstElement("#idLoadingMess").toPlainText(), QString("Loading..."));
        // The text is given without dots and the view adds them. The element is read straight
        // afterwards with no wait, so the change must happen in the loaded page and not through a
        // new load.
        view.updateLoadingText(QStringLiteral("Loading 5 stations"), true);
        QCOMPARE(view.page()->mainFrame()->findFirstElement("#idLoadingMess").toPlainText(),
                 QString("Loading 5 stations..."));
    }

    void theSimplePagesShowTheirText()
    {
        WebBrowserPage view;
        QVERIFY(loadPage(view, [&view] { view.showNothingFound(); }));
        QCOMPARE(view.page()->mainFrame()->documentElement().findFirst("body").toPlainText().trimmed(),
                 QString("Nothing found"));
    }

    void aResourcePictureLoadsAndScriptsRunWithAnEmptyBaseAddress()
    {
        WebBrowserPage view;
        // The script sets the title, which shows afterwards whether scripts ran at all.
        const QString html = QStringLiteral("<html><body><img id=\"pic\" src=\"%1\"/>"
                                            "<script>document.title = 'ran';</script></body></html>")
                                 .arg(view.resourceBaseUrl("RadioStation.png"));
        QVERIFY(loadPage(view, [&] { view.setPageHtml(html); }));
        QCOMPARE(view.page()->mainFrame()->title(), QString("ran"));
        // A picture that failed to load has a natural width of 0, so a larger value proves that
        // the resource was found and decoded.
        QVERIFY(view.page()->mainFrame()->evaluateJavaScript("document.getElementById('pic').naturalWidth").toInt()
                > 0);
    }

    // The two placeholders share their 101-multiplier hash.
    void placeholdersWithTheSameHashKeepTheirOwnText()
    {
        WebBrowserPage view;
        // Taken as a signed byte, \x85 is -123, and 65 * 101 - 123 = 6442 = 63 * 101 + 79, the sum
        // for "?O". The braces add the same to both, so the hashes are equal and only comparing
        // the text tells the placeholders apart.
        QString html = QString::fromLatin1("{A\x85} {?O}");
        view.fillTemplate(html, "{A\x85}", "one");
        view.fillTemplate(html, "{?O}", "two");
        QCOMPARE(html, QString("one two"));
    }

    void outsideTextsAreEscaped()
    {
        // The opening brace becomes an entity too, so outside text that reads like a placeholder
        // is not filled in by a later template step. The closing brace can stay as it is.
        QCOMPARE(WebBrowserPage::htmlText("<img src=x onerror=alert(1)>{STATION_LOGO} 'a\" & b"),
                 QString("&lt;img src=x onerror=alert(1)&gt;&#123;STATION_LOGO} &#39;a&quot; &amp; b"));
        QCOMPARE(WebBrowserPage::scriptText("it's \\ \"x\"\n</script>"),
                 QString("'it\\'s \\\\ \\\"x\\\"\\u000a\\u003c/script\\u003e'"));
    }
};

VELMORA_TEST_MAIN(TestWebBrowserPage)
#include "test_webbrowserpage.moc"
