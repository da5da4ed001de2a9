/*
 * A WeatherBrowserPage is run against a local HTTP server that plays the geocoding, current
 * weather and forecast services. showWeather() takes a place, the place is looked up first, and
 * the page then shows a stations link with the weather below it. The tests wait for text or
 * elements to appear in the page, since the answers arrive asynchronously, and then check texts,
 * links and the requests the server received. Clicks are imitated by passing addresses to
 * handleCommand(). The server is shared by the tests and put back to its default answers before
 * each of them.
 */
#include "player/panes/weatherbrowserpage.h"
#include "player/storage/serviceaddresses.h"
#include "tests/player/services/weathertesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>

using TestSupport::HttpRoute;

namespace {

const QByteArray kWeatherPageGeocode =
    "<ResultSet><Result><latitude>48.85</latitude><longitude>2.35</longitude></Result></ResultSet>";
// "Now in town" is the text the tests look for to see that the current weather was shown. The link
// is the same address that the "item" row below passes as an outside link.
const QByteArray kWeatherPageNow =
    "<rss><item><title>Now in town</title><link>http://w.test/now</link><pubDate>Mon</pubDate>"
    "<description><![CDATA[Mild]]></description></item></rss>";
// This answer does not contain the words "Forecast for", so the page itself must add them; seeing
// them means that the forecast part has been built.
const QByteArray kWeatherPageForecast =
    "<aws:weather><aws:location><aws:city>Paris</aws:city><aws:country>France</aws:country></aws:location>"
    "<aws:forecast><aws:title>Mon</aws:title><aws:high units=\"C\">25</aws:high></aws:forecast></aws:weather>";

// With no match, findFirstElement() returns a null element instead of failing, so callers test for
// absence with isNull().
QWebElement weatherPageElement(WeatherBrowserPage& view, const QString& selector)
{
    return view.page()->mainFrame()->findFirstElement(selector);
}

// Reads the rendered text anew on every call, so it can be used in a polling check while the page
// is still changing.
QString weatherPageText(WeatherBrowserPage& view)
{
    return view.page()->mainFrame()->toPlainText();
}

} // namespace

class TestWeatherBrowserPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WeatherTesting::useWeatherServer(m_server));
    }

    // Runs before every test and every data row. Some tests replace the geocode route, and the
    // request log must hold only the current test's requests, because tests read the first one or
    // wait for a number of them.
    void init()
    {
        m_server.clearRequests();
        m_server.route("/geocode", HttpRoute::text(kWeatherPageGeocode));
        m_server.route("/getLiveCompactWeatherRSS.aspx", HttpRoute::text(kWeatherPageNow));
        m_server.route("/getForecastRSS.aspx", HttpRoute::text(kWeatherPageForecast));
    }

    void aCountryShowsTheLinkAboveItsWeather()
    {
        WeatherBrowserPage view;
        view.showWeather(QStringLiteral("France"), true);
        QCOMPARE(view.placeName(), QStringLiteral("France"));
        // The forecast is the section to wait for: the checks below expect the current weather to
        // be there already, and above it.
        QTRY_VERIFY_WITH_TIMEOUT(weatherPageText(view).contains(QStringLiteral("Forecast for")), 10000);
        const QString text = weatherPageText(view);
        QVERIFY2(text.startsWith(QStringLiteral("Click for Stations from France")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Now in town")));
        QVERIFY(text.indexOf(QStringLiteral("Now in town")) < text.indexOf(QStringLiteral("Forecast for")));
        // The loading message has to be removed from the document, not just emptied.
        QVERIFY(weatherPageElement(view, QStringLiteral("#idLoadingMess")).isNull());
        // The place given was "France", but the lookup asks for the city: the first request ends
        // in "&q=Paris", which is eight characters long.
        QCOMPARE(m_server.requests().first().target.right(8), QByteArray("&q=Paris"));
    }

    void aFailureShowsItsTextThenOnlyTheLink()
    {
        // A well-formed answer with no result in it counts as a failed lookup. The route is
        // changed before showWeather(), so the first request already gets it.
        m_server.route("/geocode", HttpRoute::text(QByteArray("<ResultSet></ResultSet>")));
        WeatherBrowserPage view;
        view.showWeather(QStringLiteral("France"), true);
        // The failure text appears in the same element as the loading message, and the next check
        // waits for that element to vanish by itself, leaving only the link.
        QTRY_COMPARE_WITH_TIMEOUT(weatherPageElement(view, QStringLiteral("#idLoadingMess")).toPlainText(),
                                  QStringLiteral("Lookup failed"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(weatherPageElement(view, QStringLiteral("#idLoadingMess")).isNull(), 10000);
        QCOMPARE(weatherPageText(view).trimmed(), QStringLiteral("Click for Stations from France"));
    }

    // The first lookup, cut short, leaves no trace on the page.
    void theSecondCountryWins()
    {
        HttpRoute slow = HttpRoute::text(kWeatherPageGeocode);
        // The first geocode request stays unanswered, so the lookup for France is still open when
        // Germany is asked for.
        slow.silentRequests = 1;
        m_server.route("/geocode", slow);
        WeatherBrowserPage view;
        view.showWeather(QStringLiteral("France"), true);
        // Without this wait, the request for Germany could be the first to reach the server and be
        // the one left without an answer.
        QVERIFY(m_server.waitForRequests(1));
        view.showWeather(QStringLiteral("Germany"), true);
        QTRY_VERIFY_WITH_TIMEOUT(weatherPageText(view).contains(QStringLiteral("Forecast for")), 10000);
        // Checking the start of the text also rules out a France link left standing above the new
        // one.
        QVERIFY(weatherPageText(view).startsWith(QStringLiteral("Click for Stations from Germany")));
        QCOMPARE(view.placeName(), QStringLiteral("Germany"));
    }

    void outsideLinksOpenInTheBrowserAndThePageStays_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("item") << "http://w.test/now";
        // The address carries a query with an encoded comma and blank, which must reach the
        // browser still encoded.
        QTest::newRow("map") << "http://map.test/maps?hl=en&q=Paris%2C%20France";
    }

    void outsideLinksOpenInTheBrowserAndThePageStays()
    {
        QFETCH(QString, link);
        TestSupport::UrlCatcher catcher{{"http", "https"}};
        WeatherBrowserPage view;
        view.showWeather(QStringLiteral("France"), true);
        QTRY_VERIFY_WITH_TIMEOUT(weatherPageText(view).contains(QStringLiteral("Forecast for")), 10000);
        // The copy is taken only after the forecast has appeared; a section arriving later would
        // change the page and spoil the comparison.
        const QString before = view.page()->mainFrame()->toHtml();
        // Starts as true, so a false afterwards can only come from handleCommand().
        bool accept = true;
        view.handleCommand(link, &accept);
        QVERIFY(!accept);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(link)});
        QCOMPARE(view.page()->mainFrame()->toHtml(), before);
    }

    void theStationsLinkAsksOncePerClick()
    {
        TestSupport::UrlCatcher catcher{{"http", "https"}};
        WeatherBrowserPage view;
        QSignalSpy search(&view, &WeatherBrowserPage::signal_searchStations);
        view.showWeather(QStringLiteral("France"), true);
        // The slot is called directly, and from here on the test needs only the link, not the
        // weather.
        view.slot_setWeather();
        QTRY_VERIFY_WITH_TIMEOUT(!weatherPageElement(view, QStringLiteral("a.clsTagLabel")).isNull(), 10000);
        const QString href = weatherPageElement(view, QStringLiteral("a.clsTagLabel")).attribute(QStringLiteral("href"));
        QCOMPARE(href, kInternalLinkAddress + QStringLiteral("show_stations"));
        bool accept = true;
        view.handleCommand(href, &accept);
        // The same link a second time must ask again, hence two signals for two clicks.
        view.handleCommand(href, &accept);
        QCOMPARE(search.size(), 2);
        // An unknown command under the internal prefix is swallowed: no further signal, no
        // browser, and accept is false so the page does not navigate.
        view.handleCommand(kInternalLinkAddress + QStringLiteral("other"), &accept);
        QVERIFY(!accept);
        QCOMPARE(search.size(), 2);
        QVERIFY(catcher.opened.isEmpty());
    }

    void thePlaceIsPlainTextInTheLink()
    {
        WeatherBrowserPage view;
        // The place holds markup on purpose. If it went into the page unescaped, the link's plain
        // text would end in "AB" instead of showing the tags.
        view.showWeather(QStringLiteral("A<b>B</b>"), true);
        view.slot_setWeather();
        QTRY_VERIFY_WITH_TIMEOUT(!weatherPageElement(view, QStringLiteral("a.clsTagLabel")).isNull(), 10000);
        QCOMPARE(weatherPageElement(view, QStringLiteral("a.clsTagLabel")).toPlainText(),
                 QStringLiteral("Click for Stations from A<b>B</b>"));
    }

private:
    // One server serves the whole class; its routes and request log are the only state the tests
    // share.
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestWeatherBrowserPage)
#include "test_weatherbrowserpage.moc"
