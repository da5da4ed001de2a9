/*
 * Checks a WeatherAPI from outside, against a loopback HTTP server that plays both the geocoding
 * and the weather service. One group of tests starts a lookup and compares the request targets the
 * server recorded with the status and ready signals that came back. The other group hands reply
 * text straight to parseWeather and compares the HTML. The small builders at the top produce the
 * XML for both groups. The settings must name the server before a lookup runs, and routes and
 * recorded requests are reset before every test, so a test overrides only the route it is about.
 */
#include "player/services/weatherapi.h"
#include "tests/player/services/weathertesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QUrl>

using TestSupport::HttpRoute;

namespace {

const QString kTestAppId = QStringLiteral("appid-0123456789");
const QString kTestAccessCode = QStringLiteral("A0123456789");

// The inner text goes in as raw XML, so a caller must write an ampersand in a value as an entity.
QByteArray geocodeReply(const QByteArray& inner)
{
    return "<?xml version=\"1.0\"?><ResultSet><Result>" + inner + "</Result></ResultSet>";
}

const QByteArray kParisCoordinates = "<city>Paris</city><latitude>48.85</latitude><longitude>2.35</longitude>";

// Title, link and date are inserted as raw XML and need their own escaping. The description sits
// in CDATA, so it can hold HTML tags as they are, but not the sequence that closes a CDATA
// section.
QByteArray weatherItem(const QByteArray& title, const QByteArray& date, const QByteArray& link,
                       const QByteArray& description)
{
    return "<item><title>" + title + "</title><link>" + link + "</link><pubDate>" + date
        + "</pubDate><description><![CDATA[" + description + "]]></description></item>";
}

// Only the title and the two temperatures vary. Picture and prediction are the same for each day,
// and the table test relies on those fixed values.
QByteArray forecastDay(const QByteArray& title, const QByteArray& high, const QByteArray& low)
{
    return "<aws:forecast><aws:title alttitle=\"x\">" + title
        + "</aws:title><aws:short-prediction>Sunny</aws:short-prediction>"
          "<aws:image>http://img.test/sun.gif</aws:image><aws:description>Clear</aws:description>"
          "<aws:prediction>Sunny all day</aws:prediction><aws:high units=\"C\">"
        + high + "</aws:high><aws:low units=\"C\">" + low + "</aws:low></aws:forecast>";
}

// An empty state still yields an aws:state element, only without text. That is the "no state"
// case, not a reply that lacks the element.
QByteArray forecastReply(const QByteArray& state, const QByteArray& days)
{
    return "<aws:weather><aws:forecasts><aws:location><aws:city>Paris</aws:city><aws:state>" + state
        + "</aws:state><aws:country>France</aws:country></aws:location>" + days
        + "</aws:forecasts></aws:weather>";
}

// Argument 0 of signal_Status is the text; argument 1, read directly in the tests, is false when a
// step failed.
QString statusText(const QSignalSpy& spy, int index)
{
    return spy.at(index).at(0).toString();
}

} // namespace

class TestWeatherAPI : public QObject
{
    Q_OBJECT
private slots:
    // The server has to start first because its address is written into the settings. The last
    // check guards a precondition: the "Netherlands" row tests the fallback to the country name
    // only while the countries file gives no capital for it.
    void initTestCase()
    {
        QVERIFY(WeatherTesting::useWeatherServer(m_server));
        const QString shared = StorageTest::sharedFile();
        StorageTest::writeIni(shared, QStringLiteral("Services/WeatherAppId"), kTestAppId);
        StorageTest::writeIni(shared, QStringLiteral("Services/WeatherAccessCode"), kTestAccessCode);
        QCOMPARE(StorageTest::settings().weatherUrl(), m_server.url().toString().chopped(1));
        QVERIFY(StorageTest::settings().countriesFile().capital(QStringLiteral("Netherlands")).isEmpty());
    }

    // Qt Test runs this before each test function and each data row. An override such as a status
    // 500 therefore does not reach the next row, and request counts and indexes start again from
    // zero.
    void init()
    {
        m_server.clearRequests();
        m_server.route("/getLiveCompactWeatherRSS.aspx",
                       HttpRoute::text("<rss>" + weatherItem("Now", "Mon", "http://w.test/1", "Mild") + "</rss>"));
        m_server.route("/getForecastRSS.aspx", HttpRoute::text(forecastReply("", forecastDay("Mon", "25", "12"))));
        m_server.route("/geocode", HttpRoute::text(geocodeReply(kParisCoordinates)));
    }

    // The capital is looked up, else the country; the weather is asked for
    // at the place found, current conditions first.
    void aCountryLeadsToThreeRequests_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("geocoding");
        QTest::addColumn<QByteArray>("place");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("capital, coordinates in lower case")
            << "France" << kParisCoordinates << QByteArray("Paris") << QByteArray("&lat=48.85&long=2.35");
        // The element names are capitalised here and lower case in the row above; both spellings
        // must be understood.
        QTest::newRow("no capital: the country")
            << "Netherlands" << QByteArray("<Latitude>52.1</Latitude><Longitude>5.3</Longitude>")
            << QByteArray("Netherlands") << QByteArray("&lat=52.1&long=5.3");
        QTest::newRow("only a postal code")
            << "France" << QByteArray("<ZipPostalCode>75001</ZipPostalCode>") << QByteArray("Paris")
            << QByteArray("&zipcode=75001");
        // The XML entity decodes to "1&x=2", which must be encoded again for the query as
        // "1%26x%3D2". Left as it is, it would add a parameter x to the weather request.
        QTest::newRow("reply values cannot add parameters")
            << "France" << QByteArray("<latitude>1&amp;x=2</latitude><longitude>3</longitude>")
            << QByteArray("Paris") << QByteArray("&lat=1%26x%3D2&long=3");
    }

    void aCountryLeadsToThreeRequests()
    {
        QFETCH(QString, country);
        QFETCH(QByteArray, geocoding);
        QFETCH(QByteArray, place);
        QFETCH(QByteArray, key);
        m_server.route("/geocode", HttpRoute::text(geocodeReply(geocoding)));
        WeatherAPI weather;
        QSignalSpy ready(&weather, &WeatherAPI::signal_Ready);
        QSignalSpy status(&weather, &WeatherAPI::signal_Status);
        weather.lookupCapitalWeather(country);
        QVERIFY(ready.wait(10000));
        const QList<TestSupport::HttpRequest> requests = m_server.requests();
        QCOMPARE(requests.size(), 3);
        // Targets are compared whole, so the order of the parameters and the absence of further
        // ones are part of the check.
        QCOMPARE(requests.at(0).target, "/geocode?appid=" + kTestAppId.toLatin1() + "&q=" + place);
        const QByteArray query = "ACode=" + kTestAccessCode.toLatin1() + key + "&unittype=1";
        QCOMPARE(requests.at(1).target, "/getLiveCompactWeatherRSS.aspx?" + query);
        QCOMPARE(requests.at(2).target, "/getForecastRSS.aspx?" + query);
        QCOMPARE(status.size(), 3);
        QCOMPARE(statusText(status, 0), QStringLiteral("Looking up city"));
        QCOMPARE(statusText(status, 1), QStringLiteral("Getting weather"));
        QCOMPARE(statusText(status, 2), QStringLiteral("Getting weather"));
        for (const QList<QVariant>& one : status)
            QVERIFY(one.at(1).toBool());
        // The ready signal carries both replies in one string: it begins with the current
        // conditions set up in init, and the forecast heading is found further on.
        const QString html = ready.first().at(0).toString();
        QVERIFY(html.startsWith(QStringLiteral("Mon<br/><b><a href=\"http://w.test/1\">Now</a></b>")));
        QVERIFY(html.contains(QStringLiteral("Forecast for")));
    }

    // The geocoding reply arrives normally but holds neither coordinates nor a postal code. The
    // lookup must report failure itself, and the single request shows that no weather was asked
    // for.
    void aPlaceWithoutKeyFailsTheLookup()
    {
        m_server.route("/geocode", HttpRoute::text(geocodeReply("<city>Nowhere</city>")));
        WeatherAPI weather;
        QSignalSpy ready(&weather, &WeatherAPI::signal_Ready);
        QSignalSpy status(&weather, &WeatherAPI::signal_Status);
        weather.lookupCapitalWeather(QStringLiteral("France"));
        QTRY_COMPARE_WITH_TIMEOUT(status.size(), 2, 10000);
        QCOMPARE(statusText(status, 1), QStringLiteral("Lookup failed"));
        QCOMPARE(status.at(1).at(1).toBool(), false);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(ready.size(), 0);
    }

    // The expected count includes the failing request: a failure at the forecast, the third step,
    // leaves 3 requests.
    void aFailedStepEndsTheChain_data()
    {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<int>("requests");
        QTest::newRow("geocoding") << QByteArray("/geocode") << 1;
        QTest::newRow("current conditions") << QByteArray("/getLiveCompactWeatherRSS.aspx") << 2;
        QTest::newRow("forecast") << QByteArray("/getForecastRSS.aspx") << 3;
    }

    void aFailedStepEndsTheChain()
    {
        QFETCH(QByteArray, failing);
        QFETCH(int, requests);
        m_server.route(failing, HttpRoute::withStatus(500));
        WeatherAPI weather;
        QSignalSpy ready(&weather, &WeatherAPI::signal_Ready);
        QSignalSpy status(&weather, &WeatherAPI::signal_Status);
        weather.lookupCapitalWeather(QStringLiteral("France"));
        // The emptiness test comes first because last() may not be called on an empty list.
        // Waiting on the status is needed since a failed chain emits no ready signal.
        QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && !status.last().at(1).toBool(), 10000);
        QVERIFY(!statusText(status, status.size() - 1).isEmpty());
        QCOMPARE(m_server.requestCount(), requests);
        QCOMPARE(ready.size(), 0);
    }

    // The replies of the first lookup, aborted, report nothing.
    void aSecondLookupForgetsTheFirst()
    {
        HttpRoute slow = HttpRoute::text(geocodeReply(kParisCoordinates));
        slow.silentRequests = 1;
        m_server.route("/geocode", slow);
        WeatherAPI weather;
        QSignalSpy ready(&weather, &WeatherAPI::signal_Ready);
        QSignalSpy status(&weather, &WeatherAPI::signal_Status);
        weather.lookupCapitalWeather(QStringLiteral("France"));
        // The first request must have reached the server before the second lookup starts.
        // Otherwise there would be nothing under way to abort, and index 1 below might not be the
        // second lookup.
        QVERIFY(m_server.waitForRequests(1));
        weather.lookupCapitalWeather(QStringLiteral("Netherlands"));
        QVERIFY(ready.wait(10000));
        QCOMPARE(ready.size(), 1);
        // An aborted reply reported as an error would show up here as a status with false.
        for (const QList<QVariant>& one : status)
            QVERIFY2(one.at(1).toBool(), qPrintable(one.at(0).toString()));
        QVERIFY(m_server.requests().at(1).target.endsWith("&q=Netherlands"));
    }

    void aPlaceGoesPercentEncoded()
    {
        WeatherAPI weather;
        QVERIFY(weather.lookupCity(QStringLiteral("Paris, \u00cele-de-France")));
        QVERIFY(m_server.waitForRequests(1));
        QVERIFY(m_server.lastRequest().target.endsWith("&q=Paris%2C%20%C3%8Ele-de-France"));
        QVERIFY(!weather.lookupCity(QString()));
    }

    // The longitude is "2" in every row, so the rows with an empty latitude also show that a
    // longitude alone does not count as coordinates.
    void theLocationKeyIsTheFirstThatApplies_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("cityCode");
        QTest::addColumn<QString>("postalCode");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("coordinates win") << "1" << "77" << "75001" << QByteArray("&lat=1&long=2");
        QTest::newRow("city code") << "" << "77" << "75001" << QByteArray("&citycode=77");
        QTest::newRow("postal code") << "" << "" << "75001" << QByteArray("&zipcode=75001");
        QTest::newRow("nothing") << "" << "" << "" << QByteArray();
    }

    void theLocationKeyIsTheFirstThatApplies()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, cityCode);
        QFETCH(QString, postalCode);
        QFETCH(QByteArray, key);
        IPLocation location;
        location.Latitude = latitude;
        location.Longitude = QStringLiteral("2");
        location.cityCode = cityCode;
        location.ZipPostalCode = postalCode;
        WeatherAPI weather;
        // The return value tells whether a request was started. The true selects the forecast
        // address, and the 1 comes back as unittype=1.
        QCOMPARE(weather.requestWeather(location, true, 1), !key.isEmpty());
        // Without a key no request is expected, so there is nothing to wait for.
        if (key.isEmpty())
            return;
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(m_server.lastRequest().target,
                 "/getForecastRSS.aspx?ACode=" + kTestAccessCode.toLatin1() + key + "&unittype=1");
    }

    // Only the first item's date appears, once at the top, and the feed's own title is left out.
    // Comparing the whole string pins both down.
    void currentConditionsListTheItems()
    {
        const QByteArray reply = "<rss><channel><title>Feed</title>"
            + weatherItem("One", "Mon 10:00", "http://w.test/1", "<p>first</p>")
            + weatherItem("Two", "Mon 11:00", "http://w.test/2", "second")
            + weatherItem("Three", "Mon 12:00", "https://w.test/3", "third") + "</channel></rss>";
        WeatherAPI weather;
        QString html;
        weather.parseWeather(QString::fromUtf8(reply), html, false);
        QCOMPARE(html, QStringLiteral("Mon 10:00<br/>"
                                      "<b><a href=\"http://w.test/1\">One</a></b><br/><br/><p>first</p>"
                                      "<b><a href=\"http://w.test/2\">Two</a></b><br/><br/>second"
                                      "<b><a href=\"https://w.test/3\">Three</a></b><br/><br/>third"));
    }

    // The entities in title and date are decoded by the XML reading, so the text must be escaped
    // anew for HTML. The title's "onerror" may remain as plain text, which is why the check looks
    // for the opening tag instead.
    void itemTextsCannotRunInThePage()
    {
        const QByteArray reply = "<rss>"
            + weatherItem("&lt;img src=x onerror=y&gt;", "&lt;b&gt;x", "javascript:run()",
                          "<p onclick=\"run()\">hi</p><script>run()</script>")
            + "</rss>";
        WeatherAPI weather;
        QString html;
        weather.parseWeather(QString::fromUtf8(reply), html, false);
        QVERIFY(!html.contains(QStringLiteral("<img")));
        QVERIFY(!html.contains(QStringLiteral("javascript")));
        QVERIFY(!html.contains(QStringLiteral("onclick")));
        QVERIFY(!html.contains(QStringLiteral("<script")));
        QVERIFY(html.startsWith(QStringLiteral("&lt;b&gt;x<br/>")));
        QVERIFY(html.contains(QStringLiteral("&lt;img src=x onerror=y&gt;")));
    }

    // A known code is replaced by the state's name, an unknown one is shown unchanged, and an
    // empty one drops out together with its comma.
    void aForecastBecomesAHeadingAndATable_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("place");
        QTest::newRow("a US state's code") << QByteArray("CA") << "Paris, California, France";
        QTest::newRow("an unknown code") << QByteArray("ZZ") << "Paris, ZZ, France";
        QTest::newRow("no state") << QByteArray() << "Paris, France";
    }

    void aForecastBecomesAHeadingAndATable()
    {
        QFETCH(QByteArray, state);
        QFETCH(QString, place);
        const QByteArray days = forecastDay("Mon", "25", "12") + forecastDay("Tue", "26", "13")
            + forecastDay("Wed", "27", "14");
        WeatherAPI weather;
        QString html;
        weather.parseWeather(QString::fromUtf8(forecastReply(state, days)), html, true);
        const QString map = QStringLiteral("http://map.test/maps?hl=en&amp;q=")
            + QString::fromLatin1(QUrl::toPercentEncoding(place));
        // Both values go into one arg call, which replaces the markers in a single pass. The
        // encoded place contains "%2C" and "%20", which a second, chained arg call would take for
        // markers.
        QVERIFY2(html.startsWith(QStringLiteral("<b>Forecast for <a href=\"%1\" title=\"Click for Google maps\">%2</a>"
                                                "</b><br/><table class=\"tblDefault\">")
                                     .arg(map, place)),
                 qPrintable(html));
        // Days are columns: the rows hold titles, pictures, highs and lows, so three days give 4
        // rows and 3 x 4 = 12 cells.
        QCOMPARE(html.count(QStringLiteral("<tr>")), 4);
        QCOMPARE(html.count(QStringLiteral("<td>")), 12);
        QVERIFY(html.contains(QStringLiteral("<tr><td>Mon</td><td>Tue</td><td>Wed</td></tr>")));
        QVERIFY(html.contains(
            QStringLiteral("<td><img src=\"http://img.test/sun.gif\" title=\"Sunny all day\" ></td>")));
        // The C comes from the units attribute of the reply. Highs are bold, lows are plain.
        QVERIFY(html.contains(QStringLiteral("<td><b>25C</b></td>")));
        QVERIFY(html.contains(QStringLiteral("<td>14C</td>")));
        QVERIFY(html.endsWith(QStringLiteral("</table>")));
    }

    void aForecastWithoutDaysHasFourEmptyRows()
    {
        WeatherAPI weather;
        QString html;
        weather.parseWeather(QString::fromUtf8(forecastReply("", "")), html, true);
        QVERIFY(html.endsWith(
            QStringLiteral("<table class=\"tblDefault\"><tr></tr><tr></tr><tr></tr><tr></tr></table>")));
    }

private:
    // Shared by all tests, since the settings keep the address it was given in initTestCase.
    TestSupport::LocalHttpServer m_server;
};

// The moc output is included after the class because a Q_OBJECT class declared in a source file
// needs it in the same translation unit.
VELMORA_TEST_MAIN(TestWeatherAPI)
#include "test_weatherapi.moc"
