/*
 * Tests a result tab made of a station list, a filter line with a clear button, and an optional
 * station page at the right. Selecting a row reaches the page only after a delay, and the page
 * then looks up what is on at a loopback server that records its requests. Typing in the list
 * opens the filter line, whose text narrows the list some time later. The service addresses are
 * redirected in initTestCase(), before the first frame is built, and init() clears the recorded
 * requests between tests.
 */
#include "player/dialogs/lineeditlabel.h"
#include "player/panes/stationpanel.h"
#include "player/panes/stationsmodel.h"
#include "player/panes/treequicksearchlistframe.h"
#include "player/panes/treestationpanelframe.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "qtextlib/lineeditex.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QPushButton>
#include <QSignalSpy>

using PresetListTesting::PresetList;

namespace {

// Names and genres that "r" and "rock" tell apart.
void fillSearchResults(PresetList& presets)
{
    // Both "r" and "rock" leave r1 and r2, that is 2 of the 5 rows; the other three have no "r" in
    // their names, genres or countries.
    presets.add("r1", "Rock One", "Rock", "Spain");
    presets.add("r2", "Rock Two", "Rock", "Peru");
    presets.add("j1", "Jazz One", "Jazz", "Chad");
    presets.add("p1", "Pop One", "Pop", "Cuba");
    presets.add("c1", "Classic", "Classical", "Mali");
}

// The order of the members matters: the list is given a pointer to the stations inside presets, so
// presets has to be declared before the frame in order to be destroyed after it.
struct ResultFrameFixture
{
    explicit ResultFrameFixture(bool withPanel)
    {
        fillSearchResults(presets);
        // Panel and grouping are settled before initPane() builds the pane, and the stations come
        // after it. With grouping off, rows 0 to 4 of the model are the five stations themselves.
        frame.showStationPanel(withPanel);
        frame.list()->setGroupingAllowed(false);
        frame.initPane();
        frame.list()->setStationList(&presets.stations);
        frame.resize(700, 400);
        frame.show();
    }
    RecordingWindow window;
    PresetList presets;
    TreeQuickSearchListFrame frame;
};

} // namespace

// One result tab of the Search pane: the station page follows the list
// late, and typing filters the list.
class TestTreeQuickSearchListFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PresetListTesting::useOwnProgramFolder();
        qRegisterMetaType<Preset*>();
        QVERIFY(m_site.start());
        // An unanswered look-up would show the HTTP layer's error box.
        m_site.route("/search/", TestSupport::HttpRoute::text("<html></html>", "text/html"));
        // The directory and both services point at the local server, so the page's look-ups can be
        // counted.
        AppSettings::instance().setDirectoryUrl(m_site.url().toString());
        const QString site = m_site.url().toString(QUrl::StripTrailingSlash);
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/RadioTime"), site);
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/TuneIn"), site);
    }
    void init() { m_site.clearRequests(); }

    void quickSelectionChangesShowOnlyTheLastStation()
    {
        ResultFrameFixture fixture(true);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.frame));
        TreeStations* list = fixture.frame.list();
        QSignalSpy shown(&fixture.frame, &TreeQuickSearchListFrame::signal_timerSelChanged);
        // The loop never returns to the event loop, so no timer can fire between the five changes.
        // The page must therefore still be empty right after it, and a single report follows for
        // the last row.
        for (int row = 0; row < 5; ++row)
            list->setCurrentIndex(list->model()->index(row, 0));
        QVERIFY(!fixture.frame.stationPanel()->station());
        QVERIFY(shown.wait(3000));
        QCOMPARE(shown.count(), 1);
        // Taken from the list rather than from the presets, since the test does not assume which
        // station the last row holds.
        Preset* last = list->currentPreset();
        QCOMPARE(shown.at(0).at(0).value<Preset*>(), last);
        QCOMPARE(fixture.frame.stationPanel()->station(), last);
        // What is on now: one look-up, for the last station.
        const QByteArray lookUp = "/search/?query=" + QUrl::toPercentEncoding(last->stationName());
        QTRY_VERIFY_WITH_TIMEOUT(onNowLookUps().contains(lookUp), 5000);
        // The four stations passed over must not have been looked up; the query carries the name
        // percent-encoded, such as "Rock%20One".
        QCOMPARE(onNowLookUps().size(), 1);
    }

    void withoutThePanelTheSelectionIsStillReported()
    {
        ResultFrameFixture fixture(false);
        QVERIFY(!fixture.frame.rightWidget());
        QVERIFY(!fixture.frame.stationPanel());
        QSignalSpy shown(&fixture.frame, &TreeQuickSearchListFrame::signal_timerSelChanged);
        TreeStations* list = fixture.frame.list();
        // The report has to come from the frame itself, as there is no page here, and with no page
        // nothing may be looked up either.
        list->setCurrentIndex(list->model()->index(1, 0));
        QVERIFY(shown.wait(3000));
        QCOMPARE(shown.at(0).at(0).value<Preset*>(), list->currentPreset());
        QVERIFY(onNowLookUps().isEmpty());
    }

    void thePanelSitsAtTheRightAndCanGo()
    {
        ResultFrameFixture fixture(true);
        QWidget* panel = fixture.frame.rightWidget();
        QVERIFY(panel);
        QCOMPARE(fixture.frame.stationPanel()->stationList(), fixture.frame.list());
        // The page keeps its width at the list's right.
        QTRY_COMPARE(panel->width(), TreeStationPanelFrame::kPageWidth);
        // Both positions are mapped to the frame, because the two widgets may sit in different
        // parents and their own x values would not compare.
        QVERIFY(panel->mapTo(&fixture.frame, QPoint()).x()
                > fixture.frame.list()->mapTo(&fixture.frame, QPoint()).x());
        // The panel can also be taken away after the pane has been set up, not just left out
        // beforehand.
        fixture.frame.showStationPanel(false);
        QVERIFY(!fixture.frame.rightWidget());
    }

    void typingIntoTheListOpensTheFilterLine()
    {
        ResultFrameFixture fixture(true);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.frame));
        TreeStations* list = fixture.frame.list();
        QSignalSpy filtered(list, &TreeStations::signal_Filtered);
        QSignalSpy started(&fixture.frame, &TreeQuickSearchListFrame::signal_startFiltering);
        // The key has to reach the list and not the filter line, which the first character opens
        // and then receives as its text.
        list->setFocus();
        // The list reports the character as typed.
        QTest::keyClick(list, Qt::Key_R);
        LineEditLabel* line = fixture.frame.filterLine();
        QVERIFY(line);
        QVERIFY(line->isVisible());
        QCOMPARE(line->lineEdit()->text(), QStringLiteral("r"));
        // The filter is applied a little after the typing, so the row count is read once the list
        // has reported it.
        QTRY_VERIFY_WITH_TIMEOUT(!filtered.isEmpty(), 3000);
        QCOMPARE(filtered.last().at(1).toString(), QStringLiteral("r"));
        QCOMPARE(started.last().at(0).toString(), QStringLiteral("r"));
        QCOMPARE(list->stationsModel()->stationCount(), 2);
        QVERIFY(list->isFiltered());
        QPushButton* button = fixture.frame.clearButton();
        QCOMPARE(button->text(), QStringLiteral("Clear filter (r)"));
        QVERIFY(button->isVisible());
        // QRect::right() is left plus width minus 1. In a frame 700 wide that is 699, so the
        // button's x and width must add up to 699, not 700.
        QCOMPARE(button->x() + button->width(), fixture.frame.rect().right());
        QCOMPARE(line->width(), list->width() / 2);
    }

    void theButtonClearsTheFilterAndFocusesTheList()
    {
        ResultFrameFixture fixture(true);
        // Keyboard focus exists only in the active window, so without this the hasFocus() check at
        // the end could not succeed.
        QApplication::setActiveWindow(&fixture.frame);
        QVERIFY(QTest::qWaitForWindowActive(&fixture.frame));
        fixture.frame.slot_startFiltering(QChar());
        fixture.frame.slot_filterSearch(QStringLiteral("rock"));
        TreeStations* list = fixture.frame.list();
        QCOMPARE(list->stationsModel()->stationCount(), 2);
        QSignalSpy cleared(&fixture.frame, &TreeQuickSearchListFrame::signal_clearFilter);
        // A real click, so that the button's connection is tested along with the clearing: one
        // signal, all 5 stations back, the button hidden and the list focused.
        QTest::mouseClick(fixture.frame.clearButton(), Qt::LeftButton);
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!list->isFiltered());
        QCOMPARE(list->stationsModel()->stationCount(), 5);
        QVERIFY(!fixture.frame.clearButton()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), 3000);
    }

    void anEmptyFilterTextClearsTheListAndLeavesTheButtonsText()
    {
        ResultFrameFixture fixture(true);
        fixture.frame.slot_startFiltering(QChar());
        fixture.frame.slot_filterSearch(QStringLiteral("rock"));
        TreeStations* list = fixture.frame.list();
        QVERIFY(list->isFiltered());
        // Created after the "rock" filter, so the single report counted at the end is the one for
        // the empty text.
        QSignalSpy started(&fixture.frame, &TreeQuickSearchListFrame::signal_startFiltering);
        fixture.frame.slot_filterSearch(QString());
        QVERIFY(!list->isFiltered());
        QCOMPARE(list->stationsModel()->stationCount(), 5);
        // An empty text lifts the filter but does not rewrite the caption, which keeps the last
        // text that was not empty.
        QCOMPARE(fixture.frame.clearButton()->text(), QStringLiteral("Clear filter (rock)"));
        QCOMPARE(started.count(), 1);
    }

    void aPageLinkGivesTheListTheFocus()
    {
        ResultFrameFixture fixture(true);
        QApplication::setActiveWindow(&fixture.frame);
        QVERIFY(QTest::qWaitForWindowActive(&fixture.frame));
        // Emitting the page's signal stands in for a click on one of its links.
        emit fixture.frame.stationPanel()->signal_streamChanged(fixture.presets.stations.first());
        QTRY_VERIFY_WITH_TIMEOUT(fixture.frame.list()->hasFocus(), 3000);
    }

private:
    // Targets of the recorded look-ups in order of arrival. Other requests to the same server,
    // such as those for the directory, are left out so that sizes can be compared exactly.
    QList<QByteArray> onNowLookUps() const
    {
        QList<QByteArray> targets;
        for (const TestSupport::HttpRequest& request : m_site.requests()) {
            if (request.target.startsWith("/search/"))
                targets << request.target;
        }
        return targets;
    }

    TestSupport::LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestTreeQuickSearchListFrame)
#include "test_treequicksearchlistframe.moc"
