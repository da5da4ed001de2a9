/*
 * Checks when the countries pane builds its weather page, which rows make that page show a place,
 * and how the splitter between list and page keeps its sizes. The weather requests go to a local
 * server that is started once, so a test can also tell that none was sent. Tests fill the country
 * list themselves, look up a row with countriesFrameRow() and hand it to the frame. The page
 * exists only after show() with weather switched on, so locationPage() may be used only from then
 * on.
 */
#include "player/panes/listcountries.h"
#include "player/panes/treecountriesframe.h"
#include "player/panes/weatherbrowserpage.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "tests/player/services/weathertesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QSplitter>

using TestSupport::HttpRoute;

namespace {

const QSize kCountriesFrameSize(402, 300);

// Gives the first row with that country name, or -1 when there is none. An empty name finds the
// first row without a country, which is how the region row is reached.
int countriesFrameRow(const ListCountries& list, const QString& name)
{
    for (int row = 0; row < list.count(); ++row) {
        const NS_COUNTRIES::CountryApp* country = list.countryAt(row);
        if (name.isEmpty() ? !country : country && country->GetName() == name)
            return row;
    }
    return -1;
}

} // namespace

class TestTreeCountriesFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WeatherTesting::useWeatherServer(m_server));
        m_server.route("/geocode", HttpRoute::text("<r><latitude>1</latitude><longitude>2</longitude></r>"));
    }

    void init()
    {
        // The settings object is shared by the tests, and one of them switches the weather off, so
        // it is switched on again before each.
        AppSettings::instance().SetShowWeather(true);
        m_server.clearRequests();
    }

    void withoutWeatherOnlyTheListIsBuilt()
    {
        AppSettings::instance().SetShowWeather(false);
        TreeCountriesFrame frame;
        QVERIFY(frame.countryList());
        QVERIFY(!frame.locationPage());
        QCOMPARE(frame.splitter()->count(), 1);
        frame.countryList()->fillList();
        frame.slot_countryChanged(frame.countryList()->item(countriesFrameRow(*frame.countryList(), "France")));
        QCOMPARE(m_server.requestCount(), 0);
    }

    void onlyACountryRowShowsItsWeather_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("shown");
        QTest::newRow("country") << "France" << "France";
        QTest::newRow("region row") << "" << "";
    }

    void onlyACountryRowShowsItsWeather()
    {
        QFETCH(QString, country);
        QFETCH(QString, shown);
        TreeCountriesFrame frame;
        frame.show();
        QVERIFY(frame.locationPage());
        QCOMPARE(frame.rightWidget(), frame.splitter()->widget(1));
        frame.countryList()->fillList();
        const int row = countriesFrameRow(*frame.countryList(), country);
        QVERIFY(row >= 0);
        frame.slot_countryChanged(frame.countryList()->item(row));
        // For the region row the place name must stay empty, and no request is waited for.
        QCOMPARE(frame.locationPage()->placeName(), shown);
        if (!shown.isEmpty())
            QVERIFY(m_server.waitForRequests(1));
    }

    // The web page starts the web engine: a frame never shown makes none.
    void theWeatherPageComesOnFirstShowWithTheCountryChosenBefore()
    {
        TreeCountriesFrame frame;
        frame.countryList()->fillList();
        // The row is chosen while there is no page to tell, so the frame has to pick the choice up
        // when it is shown.
        frame.countryList()->setCurrentRow(countriesFrameRow(*frame.countryList(), "France"));
        QVERIFY(!frame.locationPage());
        // The splitter already has two widgets although the page is missing. The count must still
        // be two after show(), so the page takes the second place and is not added as a third.
        QCOMPARE(frame.splitter()->count(), 2);
        frame.show();
        QVERIFY(frame.locationPage());
        QCOMPARE(frame.splitter()->count(), 2);
        QCOMPARE(frame.locationPage()->placeName(), QString("France"));
        QVERIFY(m_server.waitForRequests(1));
    }

    void theStationsLinkIsPassedOnOncePerClick()
    {
        TreeCountriesFrame frame;
        frame.show();
        QSignalSpy search(&frame, &TreeCountriesFrame::signal_searchStations);
        bool accept = true;
        frame.locationPage()->handleCommand(kInternalLinkAddress + QStringLiteral("show_stations"), &accept);
        // Counted after each click: a signal passed on twice would already give 2 here.
        QCOMPARE(search.size(), 1);
        frame.locationPage()->handleCommand(kInternalLinkAddress + QStringLiteral("show_stations"), &accept);
        QCOMPARE(search.size(), 2);
    }

    void aSavedSplitterStateWins()
    {
        {
            // The inner block destroys the first frame before the second is made, so the second
            // can only know the sizes from what was saved.
            TreeCountriesFrame first;
            first.resize(kCountriesFrameSize);
            first.show();
            first.splitter()->setSizes({100, 298});
        }
        TreeCountriesFrame second;
        second.resize(kCountriesFrameSize);
        second.show();
        // Equal sizes are asked for after the saved 100 to 298 were restored. If they won, the
        // first would no longer be smaller than the last. The order is compared and not the
        // pixels, which depend on the layout.
        second.setSplitterSizes({200, 200});
        const QList<int> shown = second.splitter()->sizes();
        QVERIFY2(shown.first() < shown.last(), qPrintable(QString::number(shown.first())));
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTreeCountriesFrame)
#include "test_treecountriesframe.moc"
