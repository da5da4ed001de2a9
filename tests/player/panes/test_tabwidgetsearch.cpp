/*
 * Checks how the search pane arranges its tabs from an order string in the settings, and how it
 * writes that string back when a tab is moved. A fixture builds one "Search by" tab and four
 * result tabs, numbered as kinds 0 to 3. The order lives in the AppSettings singleton, so it
 * outlasts each fixture. A test that depends on it therefore sets it first and builds the fixture
 * afterwards, and a second fixture then stands for a reopened pane.
 */
#include "player/panes/tabwidgetsearch.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QTabBar>

namespace {

QStringList tabTexts(const QTabWidget& tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

// Four result pages and the "Search by" page, in the pane's order.
struct SearchTabsFixture
{
    SearchTabsFixture()
    {
        tabs.addSearchByTab(new QLabel(QStringLiteral("map")));
        for (int kind = 0; kind < 4; ++kind)
            results << new QLabel(QString::number(kind));
        tabs.addResultTabs(results);
    }
    TabWidgetSearch tabs;
    QList<QWidget*> results;
};

const QString kStations = QStringLiteral("Stations");
const QString kCountry = QStringLiteral("Country Stations");
const QString kGenre = QStringLiteral("Genre Stations");
const QString kNetwork = QStringLiteral("Network Stations");
const QString kSearchBy = QStringLiteral("Search by");

} // namespace

// The tabs of the Search pane and the order of its result tabs.
class TestTabWidgetSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PresetListTesting::useOwnProgramFolder(); }

    void theSavedOrderPlacesTheResultTabsWhenItIsUsable_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("texts");
        const QStringList natural {kSearchBy, kStations, kCountry, kGenre, kNetwork};
        QTest::newRow("empty") << "" << natural;
        QTest::newRow("reversed") << "3,2,1,0" << QStringList {kSearchBy, kNetwork, kGenre, kCountry, kStations};
        QTest::newRow("saved move") << "2,0,1,3" << QStringList {kSearchBy, kGenre, kStations, kCountry, kNetwork};
        // An order has to name each of the four kinds exactly once. Too few kinds, a kind outside
        // 0 to 3 or a repeated kind drops the whole string in favour of the natural order, not
        // just the bad entry.
        QTest::newRow("three kinds") << "3,2,1" << natural;
        QTest::newRow("kind out of range") << "0,1,2,9" << natural;
        QTest::newRow("kind twice") << "0,0,1,2" << natural;
        QTest::newRow("negative") << "-1,0,1,2" << natural;
    }
    void theSavedOrderPlacesTheResultTabsWhenItIsUsable()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, texts);
        AppSettings::instance().SetSearchTabsOrder(order);
        SearchTabsFixture fixture;
        QCOMPARE(tabTexts(fixture.tabs), texts);
        // A kind belongs to the page and not to its place, so kindOf gives the same number however
        // the tabs were ordered.
        for (int kind = 0; kind < 4; ++kind)
            QCOMPARE(fixture.tabs.kindOf(fixture.results.at(kind)), kind);
        QVERIFY(fixture.tabs.isMovable());
    }

    void eachKindHasItsIcon()
    {
        AppSettings::instance().SetSearchTabsOrder(QString());
        SearchTabsFixture fixture;
        const char* icons[] = {"search.png", "RadioStation.ico", "regions.ico", "Track.png", "Network.png"};
        for (int i = 0; i < 5; ++i) {
            const QIcon expected(QStringLiteral(":/Saffrel/Resources/") + QLatin1String(icons[i]));
            QVERIFY2(!expected.isNull(), icons[i]);
            QCOMPARE(fixture.tabs.tabIcon(i).pixmap(16).toImage(), expected.pixmap(16).toImage());
        }
        QIcon icon;
        QString text;
        // 7 lies outside the four kinds, and tabInfo falls back to the text of kind 0.
        TabWidgetSearch::tabInfo(7, icon, text);
        QCOMPARE(text, kStations);
    }

    void movingATabWritesTheResultKindsLeftToRight()
    {
        AppSettings::instance().SetSearchTabsOrder(QString());
        SearchTabsFixture fixture;
        QTabBar* bar = fixture.tabs.tabBar();
        // Bar places count "Search by" as 0, so place 3 is Genre, kind 2. Moved to place 1 it
        // stands before kinds 0 and 1, which gives "2,0,1,3".
        bar->moveTab(3, 1);
        QCOMPARE(AppSettings::instance().GetSearchTabsOrder(), QStringLiteral("2,0,1,3"));
        // "Search by" between result tabs is no kind.
        bar->moveTab(0, 2);
        QCOMPARE(tabTexts(fixture.tabs).at(2), kSearchBy);
        QCOMPARE(AppSettings::instance().GetSearchTabsOrder(), QStringLiteral("2,0,1,3"));
        // The place of "Search by" is not part of the saved string, so it is first again here
        // although the first fixture has it at place 2.
        SearchTabsFixture reopened;
        QCOMPARE(tabTexts(reopened.tabs), (QStringList {kSearchBy, kGenre, kStations, kCountry, kNetwork}));
    }

    void aTabNameShowsTheTextAsTyped()
    {
        SearchTabsFixture fixture;
        fixture.tabs.setTabTextOf(fixture.results.at(2), QStringLiteral("drum&bass"));
        // Qt reads a single "&" in a tab text as the mark of a shortcut letter. The bar therefore
        // has to hold it doubled to show one.
        QCOMPARE(fixture.tabs.tabBar()->tabText(fixture.tabs.indexOf(fixture.results.at(2))),
                 QStringLiteral("drum&&bass"));
        // A widget that is no page of the tabs has no tab to rename, and the call must leave the
        // other names alone.
        QLabel stranger;
        fixture.tabs.setTabTextOf(&stranger, QStringLiteral("x"));
        QVERIFY(!tabTexts(fixture.tabs).contains(QStringLiteral("x")));
    }
};

VELMORA_TEST_MAIN(TestTabWidgetSearch)
#include "test_tabwidgetsearch.moc"
