/*
 * Opens the header's filters by handing the view the same command links that the page would, then
 * checks the entries offered and the stations left in the list. Stream types are chosen from a
 * popup menu, countries and genres in a dialog, and helpers answer both while they are open. The
 * menu and dialog tests use the same three stations, so the expected counts follow from that one
 * set. The last test hovers over a station's name link and checks that the tool tip depends on
 * where the pointer is when the delay ends.
 */
#include "player/panes/treestationview.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QCursor>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <QToolTip>
#include <QWebFrame>
#include <QWebPage>

using namespace StationViewTesting;
using TestSupport::PopupMenuHelper;

namespace {

// Three stations with two countries, three genres and two stream types. This gives France (2) and
// Spain (1), one station per genre, and MP3 (2) against AAC (1). Changing a station here changes
// the expected entries in the tests below.
void showMenuStations(TreeStationView& view)
{
    auto aac = station("m3", "Gamma", "Spain", "Jazz", 64);
    // The default stream is removed first. Otherwise Gamma would have a second stream beside the
    // AAC one.
    aac->clearStreams(true);
    addStream(*aac, "AAC", 64, true);
    for (const Preset::PresetPtr& preset : {station("m1", "Alpha", "France", "Rock"), station("m2", "Beta", "France", "Pop"), aac})
        view.appendStation(preset);
    QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
}

// Opens the filter menu of the id, as a header's filter link does.
bool runFilterMenu(PopupMenuHelper& menu, TreeStationView& view, int filterId, const QString& choose = QString())
{
    return menu.run(
        [&view, filterId] {
            bool accept = true;
            // The link's argument picks the filter: in these tests 2 is the country, 4 the genre
            // and 5 the stream type.
            view.linkClicked(QUrl(WebBrowserPage::commandLink("cmd10", QString::number(filterId))), &accept);
        },
        choose);
}

// Timers fire in the order they are due: past this, the tool tip's turn
// has come.
void waitPastToolTipDelay()
{
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy fired(&marker, &QTimer::timeout);
    // Must be longer than the tool tip's own delay. If that delay grew past 1300 ms, the "stays"
    // row would fail, while "moves on" would pass without having tested anything.
    marker.start(1300);
    QVERIFY(fired.wait(5000));
}

} // namespace

// The filter menus of the header, with their shared value entries.
class TestTreeStationViewMenus : public QObject
{
    Q_OBJECT
private slots:
    void theFilterMenuCountsValuesAndTicksTheChosenOne()
    {
        RecordingWindow window;
        TreeStationView view;
        showMenuStations(view);
        PopupMenuHelper menu;
        QVERIFY(runFilterMenu(menu, view, 5, "AAC (1)"));
        QCOMPARE(menu.texts(), QStringList({"AAC (1)", "MP3 (2)"}));
        QCOMPARE(names(view.currentList()), QStringList{"Gamma"});
        // The menu is opened again because the tick and the entry for clearing belong to an active
        // filter. The exact list compared above shows that neither extra entry was there before
        // the choice.
        QVERIFY(runFilterMenu(menu, view, 5));
        QVERIFY(menu.entry("AAC (1)").checked);
        QVERIFY(menu.texts().contains("Clear All Filters"));
    }

    // The entries belong to the program, not to the view that made them.
    void aViewMadeAfterTheFirstHasGoneStillShowsItsFilterMenus()
    {
        RecordingWindow window;
        PopupMenuHelper menu;
        {
            // The braces end the first view's life before the second is made. Entries owned by the
            // first view would be gone by then.
            TreeStationView first;
            showMenuStations(first);
            QVERIFY(runFilterMenu(menu, first, 5));
        }
        TreeStationView second;
        showMenuStations(second);
        QVERIFY(runFilterMenu(menu, second, 5));
        QCOMPARE(menu.texts(), QStringList({"AAC (1)", "MP3 (2)"}));
    }

    // Each row ticks one value and names the station that must remain: Spain leaves Gamma, Rock
    // leaves Alpha. The offered rows are compared in order, with their counts.
    void countryAndGenreGoThroughTheFilterDialog_data()
    {
        QTest::addColumn<int>("filterId");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("country") << 2 << QStringList({"France (2)", "Spain (1)"}) << "Spain (1)" << QStringList{"Gamma"};
        QTest::newRow("genre") << 4 << QStringList({"Jazz (1)", "Pop (1)", "Rock (1)"}) << "Rock (1)"
                               << QStringList{"Alpha"};
    }
    void countryAndGenreGoThroughTheFilterDialog()
    {
        QFETCH(int, filterId);
        QFETCH(QStringList, rows);
        QFETCH(QString, checked);
        QFETCH(QStringList, shown);
        RecordingWindow window;
        TestSupport::ModalBoxHelper boxes;
        QStringList offered;
        // Registered before the link is clicked, since the dialog opens and closes within that
        // call. The rows are collected here because the dialog is no longer open when they are
        // compared.
        boxes.onDialog("FilterDlgClass", [&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>("listItems");
            for (int i = 0; i < list->count(); ++i) {
                offered << list->item(i)->text();
                // Sets the state of every row, so a tick that was already there cannot widen the
                // filter.
                list->item(i)->setCheckState(list->item(i)->text() == checked ? Qt::Checked : Qt::Unchecked);
            }
            dialog->accept();
        });
        TreeStationView view;
        showMenuStations(view);
        bool accept = true;
        view.linkClicked(QUrl(WebBrowserPage::commandLink("cmd10", QString::number(filterId))), &accept);
        QCOMPARE(offered, rows);
        QCOMPARE(names(view.currentList()), shown);
    }

    void aToolTipShowsOnlyWhileThePointerStaysOnTheNameLink_data()
    {
        QTest::addColumn<bool>("stays");
        QTest::newRow("stays") << true;
        QTest::newRow("moves on") << false;
    }
    void aToolTipShowsOnlyWhileThePointerStaysOnTheNameLink()
    {
        QFETCH(bool, stays);
        RecordingWindow window;
        QToolTip::hideText();
        TreeStationView view;
        view.resize(800, 600);
        view.show();
        // The link's position on the screen can be relied on only once the window is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setTableLayout(false);
        view.appendStation(station("tt1", "Tipped Station", "France", "Rock"));
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        const QWebElement link = view.page()->mainFrame()->findFirstElement("a.clsLabelURL");
        QVERIFY(!link.isNull());
        // Reading offsetHeight makes the page finish its layout, so the link's geometry is up to
        // date when its centre is worked out.
        view.page()->mainFrame()->evaluateJavaScript("document.body.offsetHeight;");
        const QPoint onLink = view.mapToGlobal(link.geometry().center());
        // The pointer is placed before the hover is announced, so it is already on the link when
        // the delay begins.
        QCursor::setPos(onLink);
        emit view.page()->linkHovered(link.attribute("href"), QString(), QString());
        // Moves to the far corner of the 800 by 600 view without announcing that the link was
        // left. The view has to notice by itself that the pointer has gone.
        if (!stays)
            QCursor::setPos(view.mapToGlobal(QPoint(790, 590)));
        waitPastToolTipDelay();
        // The text is checked along with the visibility, so a tip from elsewhere does not count.
        // The tip is then hidden so that it cannot leak into the next row.
        QCOMPARE(QToolTip::isVisible() && QToolTip::text().contains("Tipped Station"), stays);
        QToolTip::hideText();
    }
};

VELMORA_TEST_MAIN(TestTreeStationViewMenus)
#include "test_treestationview_menus.moc"
