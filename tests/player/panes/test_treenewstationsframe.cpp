/*
 * Drives a pane that lists recently added stations against an HTTP server on loopback, checking
 * the request it sends, the order of its rows and its handling of the user's country. Some tests
 * build a pane of their own; the others borrow the one inside the main window that initTestCase()
 * starts, and so share its view and client. Before each test init() puts back the three-station
 * reply, forgets the recorded requests and stores Peru again, because tests change the route and
 * the stored country.
 */
#include "player/panes/treenewstationsframe.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/panes/treenewstationsview.h"
#include "player/services/brontalradioapi.h"
#include "qtextlib/spinboxex.h"
#include "player/panes/treetabsframe.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/countrylookupserver.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using TestSupport::HttpRoute;

namespace {

// The id doubles as the end of the station's address. The time is fixed at 10:00:00, so stations
// differ by their day alone: "2024-12-31" becomes 2024-12-31T10:00:00 in the DateAdded element.
QString addedStation(const QString& id, const QString& name, const QString& added)
{
    return DirectoryTest::stationXml(id, name, QStringLiteral("http://127.0.0.1:9/") + id,
                                     QStringLiteral("<DateAdded>%1T10:00:00</DateAdded>").arg(added));
}

// Three stations in neither date nor name order.
QByteArray threeNewStations()
{
    // Newest first these are Bravo, Alpha, Charlie; oldest first Charlie, Alpha, Bravo. The
    // reply's own order, Alpha, Bravo, Charlie, is neither, so a missing sort by date shows up in
    // both directions.
    return DirectoryTest::stationsReply({addedStation("n1", "Alpha", "2024-12-31"),
                                         addedStation("n2", "Bravo", "2025-01-02"),
                                         addedStation("n3", "Charlie", "2024-12-30")})
        .toUtf8();
}

// The bar's widgets from left to right: button and label texts, or the
// class of the others.
QStringList newStationsBar(const TreeNewStationsFrame& frame)
{
    QList<QWidget*> widgets;
    for (QWidget* widget : frame.findChildren<QWidget*>()) {
        // findChildren() walks the whole subtree, so the parent check below is what limits the
        // result to the bar: buttons and labels elsewhere in the pane, and the inner widgets of
        // the two boxes, have another parent.
        if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLabel*>(widget) || widget == frame.daysBox()
            || widget == frame.countriesBox())
            if (widget->parentWidget() == frame.daysBox()->parentWidget())
                widgets << widget;
    }
    // Sorting by x needs a finished layout, so the pane has to be sized and shown before this is
    // called; findChildren() promises no order from left to right.
    std::sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    QStringList items;
    for (const QWidget* widget : qAsConst(widgets)) {
        if (const auto* button = qobject_cast<const QPushButton*>(widget))
            items << button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            items << label->text();
        else
            items << QString::fromLatin1(widget->metaObject()->className());
    }
    return items;
}

// Compares without the mnemonic mark, so "Show New Stations" finds the button captioned "&Show New
// Stations". Returns null when no caption matches.
QPushButton* newStationsButton(const TreeNewStationsFrame& frame, const QString& text)
{
    for (QPushButton* button : frame.findChildren<QPushButton*>()) {
        if (QString(button->text()).remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

// Gives the header cells in document order, so the last text belongs to the rightmost column. The
// page must already be rendered, or the list is empty.
QStringList newStationsHeaderTexts(TreeStationView& view)
{
    QStringList texts;
    for (const QWebElement& cell : view.page()->mainFrame()->findAllElements("td.header"))
        texts << cell.toPlainText().trimmed();
    return texts;
}

// The menu holds its actions only once it has been filled, so call showSortMenu() first; null
// means there is no such entry.
QAction* dateAddedAction(TreeStationView& view)
{
    for (QAction* action : view.sortMenu()->actions()) {
        if (QString(action->text()).remove(QLatin1Char('&')) == QLatin1String("Date Added"))
            return action;
    }
    return nullptr;
}

} // namespace

// The New Stations pane, the directory on loopback.
class TestTreeNewStationsFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WindowTesting::useInstalledProgram();
        // The server has to listen before the window starts, because its address is handed to
        // startOfflineWindow() below.
        QVERIFY(m_directory.start());
        QVERIFY(m_lookup.start());
        AppSettings::instance().SetAppCountry(QStringLiteral("Peru"));
        m_window = WindowTesting::startOfflineWindow(m_directory.url().toString());
        QVERIFY(m_window->isOffline());
    }

    // The panes borrowed by the tests end with the window. The servers are members of the test
    // object, so they are still there while the window is torn down.
    void cleanupTestCase() { delete m_window; }

    void init()
    {
        m_directory.route(DirectoryTest::kListPath, HttpRoute::text(threeNewStations(), "text/xml"));
        m_directory.clearRequests();
        AppSettings::instance().SetAppCountry(QStringLiteral("Peru"));
    }

    void theBarReadsButtonDaysLabelButtonCountries()
    {
        TreeNewStationsFrame pane;
        pane.resize(900, 400);
        pane.show();
        // The captions are compared with their ampersands, so a changed keyboard mnemonic fails
        // here too.
        QCOMPARE(newStationsBar(pane), (QStringList{"&Show New Stations", "QT_EXT::SpinBoxEx", "From days",
                                                    "Show &Local Stations", "ComboBoxCountries"}));
        QCOMPARE(pane.daysBox()->minimum(), 1);
        QCOMPARE(pane.daysBox()->maximum(), 7);
        QCOMPARE(pane.daysBox()->value(), 1);
        QVERIFY(pane.newStationsView()->allStations().isEmpty());
    }

    void theDaysGoToTheDirectory_data()
    {
        // Both rows must lead to the same request: a click on the button, or the Return key
        // pressed inside the days box.
        QTest::addColumn<bool>("returnKey");
        QTest::newRow("button") << false;
        QTest::newRow("return in the box") << true;
    }
    void theDaysGoToTheDirectory()
    {
        QFETCH(bool, returnKey);
        TreeNewStationsFrame pane;
        pane.show();
        pane.daysBox()->setValue(3);
        if (returnKey)
            QTest::keyClick(pane.daysBox(), Qt::Key_Return);
        else
            newStationsButton(pane, "Show New Stations")->click();
        // The server records the request before the view has read the reply, hence two waits: one
        // for the request, one for the three rows.
        QTRY_COMPARE_WITH_TIMEOUT(m_directory.requests().size(), 1, 10000);
        QVERIFY2(m_directory.requests().constFirst().target.endsWith("&new_stations=3"),
                 m_directory.requests().constFirst().target.constData());
        QTRY_COMPARE_WITH_TIMEOUT(pane.newStationsView()->allStations().size(), 3, 10000);
    }

    void theUsersCountryIsChosenLaterWithoutARequestThenAChangeAsks()
    {
        TreeNewStationsFrame pane;
        // The box takes the stored country some time after construction, so the test has to wait.
        // That choice is made by the program and must not load anything: a request id of 0 means
        // nothing was asked yet.
        QTRY_COMPARE_WITH_TIMEOUT(pane.countriesBox()->currentCountryName(), QString("Peru"), 10000);
        QCOMPARE(pane.newStationsView()->lastRequestId(), 0);
        QVERIFY(m_directory.requests().isEmpty());
        ComboBoxCountries* countries = pane.countriesBox();
        // Choosing "Europe" neither sends a request nor replaces the stored Peru, whereas
        // "Germany" below does both.
        countries->setCurrentIndex(countries->findText("Europe"));
        QCOMPARE(pane.newStationsView()->lastRequestId(), 0);
        QCOMPARE(AppSettings::instance().GetAppCountry(), QString("Peru"));
        countries->selectCountry("Germany");
        QVERIFY(pane.newStationsView()->lastRequestId() != 0);
        QCOMPARE(AppSettings::instance().GetAppCountry(), QString("Germany"));
        QTRY_COMPARE_WITH_TIMEOUT(m_directory.requests().size(), 1, 10000);
        const QString sql = DirectoryTest::sentQuery(m_directory.requests().constFirst().target);
        QVERIFY2(sql.contains("AND Country=N'Germany' ORDER BY RadioStations.DateAdded DESC"), qPrintable(sql));
    }

    // Without a stored country the bar takes it when the look-up answers;
    // the window goes on meanwhile, and the choice asks nothing.
    void theLookedUpCountryIsChosenWhenItComes()
    {
        // Emptying the stored country is what makes the pane depend on the look-up; init() stores
        // Peru again for the next test.
        AppSettings::instance().SetAppCountry(QString());
        m_lookup.answer("Chile", 2000);
        m_lookup.use(true);
        TreeNewStationsFrame pane;
        TestSupport::GuiStallProbe probe;
        // Started before slot_Init(), so a look-up that blocked inside that call would count as a
        // stall as well.
        probe.start();
        pane.slot_Init();
        // Checked without returning to the event loop: the answer must not be there yet, or the
        // wait below would prove nothing.
        QVERIFY(pane.countriesBox()->currentCountryName() != QLatin1String("Chile"));
        QTRY_COMPARE_WITH_TIMEOUT(pane.countriesBox()->currentCountryName(), QString("Chile"), 15000);
        probe.stop();
        QVERIFY2(probe.longestStallMs() < 50, qPrintable(probe.figures().text()));
        QCOMPARE(AppSettings::instance().GetAppCountry(), QString("Chile"));
        QCOMPARE(pane.newStationsView()->lastRequestId(), 0);
        QVERIFY(m_directory.requests().isEmpty());
        pane.countriesBox()->selectCountry("Germany");
        QVERIFY(pane.newStationsView()->lastRequestId() != 0);
    }

    void aNewRequestStopsTheRunningOneAndEmptiesTheList()
    {
        TreeNewStationsView& view = *newStationsPane()->newStationsView();
        view.loadNewStations(1);
        QTRY_COMPARE_WITH_TIMEOUT(view.allStations().size(), 3, 10000);
        // The rows can arrive before the client is idle. Waiting for both keeps the first load's
        // end out of the signals counted below.
        QTRY_VERIFY_WITH_TIMEOUT(!view.directoryClient()->isBusy(), 10000);
        HttpRoute slow = HttpRoute::text(threeNewStations(), "text/xml");
        // At 32 bytes every 300 ms, 320 bytes take about three seconds, so the second load is
        // still running when the third one starts.
        slow.pieceSize = 32;
        slow.pieceDelayMs = 300;
        m_directory.route(DirectoryTest::kListPath, slow);
        view.loadNewStations(2);
        QVERIFY(view.allStations().isEmpty());
        const int running = view.lastRequestId();
        // No wait follows the next load: the running request has to be reported as finished inside
        // loadNewStations(4) itself, exactly once and with its own id.
        QSignalSpy finished(view.directoryClient(), &BASS::BaseRadioAPI::signal_requestFinished);
        view.loadNewStations(4);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().at(0).toInt(), running);
        QVERIFY(view.lastRequestId() != running);
        // The reply is still the slow one and the view is shared, so the last request is stopped
        // rather than left running into the next test.
        view.directoryClient()->stopAllRequests();
    }

    void rowsComeNewestFirstWithTheirDateAdded()
    {
        TreeNewStationsView& view = *newStationsPane()->newStationsView();
        view.loadNewStations(7);
        // Waits for the rendered text and not just for the station list, because the checks below
        // read the page's HTML.
        QTRY_VERIFY_WITH_TIMEOUT(view.page()->mainFrame()->toPlainText().contains("Charlie"), 10000);
        QCOMPARE(StationViewTesting::names(view.allStations()), (QStringList{"Bravo", "Alpha", "Charlie"}));
        const QString html = view.page()->mainFrame()->toHtml();
        QVERIFY(html.contains("<td>02-Jan-2025</td>"));
        QCOMPARE(newStationsHeaderTexts(view).constLast(), QString("Date Added"));
        const QWebElement link = view.page()->mainFrame()->findAllElements("td.header").last().findFirst("a");
        QVERIFY2(!link.attribute("href").contains("cmd9"), qPrintable(link.attribute("href")));
        // The title runs from the first row's date to the last row's: Bravo's 2 January to
        // Charlie's 30 December.
        QCOMPARE(view.pageTitle(1), QString("02-Jan-2025 - 30-Dec-2024"));
    }

    void dateAddedInTheSortMenuGivesOldestFirstThenNewest()
    {
        TreeNewStationsView& view = *newStationsPane()->newStationsView();
        view.loadNewStations(7);
        QTRY_COMPARE_WITH_TIMEOUT(view.allStations().size(), 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(view.areStationsShown() && view.currentPage() == 1, 10000);
        // This leaves the rows in name order, which is neither of the two date orders, so the
        // first trigger below has a visible effect.
        view.showSortMenu(QStringLiteral("2"));
        QCOMPARE(StationViewTesting::names(view.allStations()), (QStringList{"Alpha", "Bravo", "Charlie"}));
        QAction* action = dateAddedAction(view);
        QVERIFY(action);
        // Emitting the menu's signal stands in for a click on the entry. The first time gives the
        // oldest first, and the same action again turns the order round.
        emit view.sortMenu()->triggered(action);
        QCOMPARE(StationViewTesting::names(view.allStations()), (QStringList{"Charlie", "Alpha", "Bravo"}));
        QVERIFY(action->isChecked());
        emit view.sortMenu()->triggered(action);
        QCOMPARE(StationViewTesting::names(view.allStations()), (QStringList{"Bravo", "Alpha", "Charlie"}));
    }

private:
    // Valid between initTestCase() and cleanupTestCase(); the pane belongs to the window, so
    // callers must not delete it.
    TreeNewStationsFrame* newStationsPane() const
    {
        return qobject_cast<TreeNewStationsFrame*>(m_window->paneOfType(TreeTabsFrame::NewStationsPane));
    }

    TestSupport::LocalHttpServer m_directory;
    CountryLookupServer m_lookup;
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN(TestTreeNewStationsFrame)
#include "test_treenewstationsframe.moc"
