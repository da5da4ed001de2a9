/*
 * Shows a page of stations once, then changes one station through the view's setters and reads the
 * result straight from the page's elements. What is tested is that the row is altered in place:
 * apart from the jump to another page, no test waits for a load after the change. Two tests
 * instead put the state in place beforehand, in the recording window or the schedule list, and
 * check that the page is built with it. The station actions are tested without a page.
 */
#include "player/panes/treestationview.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/testmain.h"

using namespace StationViewTesting;

namespace {

// Compared as whole strings with the src attribute, so they must match what the page writes,
// character for character.
const QString kPlay = QStringLiteral("qrc:/Saffrel/Resources/play_large_over.png");
const QString kStop = QStringLiteral("qrc:/Saffrel/Resources/stop_large_over.png");

// A view showing stations "a1" .. "a<count>" on pages of ten.
void showStations(TreeStationView& view, int count)
{
    view.setRowsPerPage(10, false);
    // Names are padded to two digits and ids are not: 3 gives "a3" and "Station 03". The padding
    // makes sorting by name follow the numbers, which the paging test depends on.
    for (int i = 1; i <= count; ++i)
        view.appendStation(station(QStringLiteral("a%1").arg(i), QStringLiteral("Station %1").arg(i, 2, 10, QLatin1Char('0'))));
    QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
}

QString listenPicture(TreeStationView& view, const QString& id)
{
    // getAttribute returns the address as it was written, while the src property would return it
    // resolved against the page. If the element is missing the script fails and the result is an
    // empty string, so the comparison fails too.
    return view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.getElementById('idListenImage_%1').getAttribute('src')").arg(id)).toString();
}

} // namespace

// Rows of the page shown follow the program's changes without a new page.
class TestTreeStationViewLive : public QObject
{
    Q_OBJECT
private slots:
    // The states are applied in the order listed. Rows with two states check that the picture
    // depends on the last one: 4 followed by 0 must end on the play picture again.
    void theListenStateSwitchesThePlayPicture_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("picture");
        QTest::newRow("connected") << QList<int>{4} << kStop;
        QTest::newRow("stopped again") << QList<int>{4, 0} << kPlay;
        QTest::newRow("failed") << QList<int>{1, 8} << kPlay;
    }
    void theListenStateSwitchesThePlayPicture()
    {
        QFETCH(QList<int>, states);
        QFETCH(QString, picture);
        TreeStationView view;
        showStations(view, 2);
        for (int state : states)
            view.setListenState("a1", state);
        QCOMPARE(listenPicture(view, "a1"), picture);
        // The neighbouring row is checked as well, since a change for "a1" must not touch "a2".
        QCOMPARE(listenPicture(view, "a2"), kPlay);
    }

    void theSameListenStateRunsNoScript()
    {
        TreeStationView view;
        showStations(view, 1);
        view.setListenState("a1", 4);
        // Plants a picture the view knows nothing about. If setting state 4 a second time ran a
        // script, it would overwrite the mark; finding it still there shows that the repeated
        // state was dropped.
        view.page()->mainFrame()->evaluateJavaScript("document.getElementById('idListenImage_a1').src = 'marked.png'");
        view.setListenState("a1", 4);
        QVERIFY(listenPicture(view, "a1").endsWith("marked.png"));
    }

    void newStreamsReplaceTheLabelsAndTheAddressEvenWithAQuote()
    {
        TreeStationView view;
        showStations(view, 1);
        // Works on a copy, so the view's own station keeps its old streams until updateStreams is
        // called.
        Preset changed = *view.idMap().value("a1");
        changed.clearStreams(true);
        // The quote and bracket would end a JavaScript string early if the address were pasted
        // into a script as it is. The title must come back exactly equal to it.
        addStream(changed, "AAC", 64, true, "http://127.0.0.1:9/it's');alert('x");
        view.updateStreams(changed);
        QCOMPARE(element(view, "#idStreamType_a1").toPlainText(), QString("AAC"));
        QCOMPARE(element(view, "#idBitrate_a1").toPlainText(), QString("64k"));
        QCOMPARE(element(view, "#idListenURL_a1").attribute("title"), QString("http://127.0.0.1:9/it's');alert('x"));
    }

    void aFavouriteGetsAndLosesItsStar()
    {
        TreeStationView view;
        showStations(view, 1);
        view.setFavorite("a1", true);
        QVERIFY(view.idMap().value("a1")->isFavorite());
        QVERIFY(!element(view, "#idFavoritesImage_a1 img.clsFavImage").isNull());
        view.setFavorite("a1", false);
        // Looks for any picture, not just the favourite one, so the cell must really be empty.
        QVERIFY(element(view, "#idFavoritesImage_a1 img").isNull());
    }

    void aStationWithAScheduleKeepsItsMark()
    {
        Dravik::Schedule schedule =
            ScheduleTesting::schedule("Station 01", Dravik::Schedule::kDaily, QDate(2026, 3, 9), QTime(8, 0));
        schedule.preset.setStationId(QStringLiteral("a1"));
        // Has to happen before the page is built, because the mark is expected on "a1" from the
        // start. The list is a single shared instance, and the schedule remains in it after this
        // test.
        ScheduleList::instance().addSchedule(schedule, false);
        TreeStationView view;
        showStations(view, 2);
        QVERIFY(!element(view, "#idScheduledImage_a1 img.clsSmallImage").isNull());
        // Clearing the flag must not remove the mark while the list still has a schedule for the
        // station. "a2" has none, so there the same call does remove it.
        view.setScheduled("a1", false);
        QVERIFY(!element(view, "#idScheduledImage_a1 img.clsSmallImage").isNull());
        view.setScheduled("a2", true);
        QVERIFY(!element(view, "#idScheduledImage_a2 img.clsSmallImage").isNull());
        view.setScheduled("a2", false);
        QVERIFY(element(view, "#idScheduledImage_a2 img").isNull());
    }

    void scrollingToAStationOnAnotherPageFiltersByItsName()
    {
        TreeStationView view;
        showStations(view, 25);
        // With ten rows to a page, station 23 of 25 is on the third page. Instead of turning pages
        // the view filters by the name, which leaves one station, and the new page arrives later,
        // hence the polling.
        view.scrollToStation("a23");
        QVERIFY(view.isFilterActive());
        QCOMPARE(names(view.currentList()), QStringList{"Station 23"});
        QTRY_VERIFY_WITH_TIMEOUT(!element(view, "#idStationLogo_a23").isNull(), 5000);
    }

    void changedFieldsReplaceTheRowsTexts()
    {
        TreeStationView view;
        showStations(view, 1);
        Preset changed = *view.idMap().value("a1");
        // The tag in the name must show up as plain text. Unescaped, it would be taken as markup
        // and vanish from toPlainText.
        changed.setStationName("Renamed <b>");
        changed.setComment("New comment");
        view.updateStationFields(changed);
        QCOMPARE(element(view, "#idStationName_a1").toPlainText(), QString("Renamed <b>"));
        QCOMPARE(element(view, "#idStationComment_a1").toPlainText(), QString("New comment"));
        // The text passed separately wins over the comment stored in the station, which is still
        // "New comment".
        view.updateComment(changed, "Other");
        QCOMPARE(element(view, "#idStationComment_a1").toPlainText(), QString("Other"));
    }

    void twelveStationActionsWithTheEditEntryOnlyForEditableStations_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("text");
        QTest::newRow("directory") << false << "Station Properties...";
        QTest::newRow("own stations") << true << "Edit station...";
    }
    void twelveStationActionsWithTheEditEntryOnlyForEditableStations()
    {
        QFETCH(bool, editable);
        QFETCH(QString, text);
        TreeStationView view;
        // Set before the actions are created, as the text of "cmd13" depends on it.
        view.setStationsEditable(editable);
        view.createStationActions();
        QCOMPARE(view.stationActions().size(), 12);
        QCOMPARE(view.stationAction("cmd13")->text(), text);
        QCOMPARE(view.stationAction("cmd6")->text(), QString("Play"));
        // An unknown command gives a null action, so callers have to check for it.
        QVERIFY(!view.stationAction("cmd99"));
        QVERIFY(!view.stationAction("cmd32")->icon().isNull());
    }

    void anOpenStationShowsTheStopPicture()
    {
        RecordingWindow window;
        // The window has to know the open station before the page is built. No listen state is set
        // here, so the stop picture can come just from asking the window.
        window.openStations << "a2";
        TreeStationView view;
        showStations(view, 2);
        QCOMPARE(listenPicture(view, "a1"), kPlay);
        QCOMPARE(listenPicture(view, "a2"), kStop);
    }
};

VELMORA_TEST_MAIN(TestTreeStationViewLive)
#include "test_treestationview_live.moc"
