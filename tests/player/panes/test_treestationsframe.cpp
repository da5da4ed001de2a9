/*
 * Exercises a TreeStationsFrame built around a TreeStations list: the delayed report of the
 * selected station, the side panel, typing into the filter, and default names. The tests that need
 * selection or filtering call initPane, fill the list from a PresetList, and then act on the list
 * with key events or direct calls. Selection reports pass through a QTimer inside the frame, so
 * those tests let the event loop run before they look at the signal. Presets are declared before
 * the frame, so the frame and its list go first.
 */
#include "player/panes/treestationpanelframe.h"
#include "player/panes/treestations.h"
#include "player/panes/treestationsframe.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QTimer>

using PresetListTesting::PresetList;
using PresetListTesting::useOwnProgramFolder;

namespace {

// The list is returned without a parent. The frame becomes its parent, as the last test checks,
// and so deletes it; callers must not.
TreeStations* newFramedList()
{
    auto* list = new TreeStations;
    list->setObjectName("TreeStationsFramed");
    list->setGroupingAllowed(false);
    return list;
}

// Names are padded to two digits, Station 00 to Station 11 for a count of 12, so that sorting by
// name keeps the order of creation. Unpadded, Station 10 would come before Station 2.
void fillNumbered(PresetList& presets, int count)
{
    for (int i = 0; i < count; ++i)
        presets.add(QStringLiteral("s%1").arg(i), QStringLiteral("Station %1").arg(i, 2, 10, QLatin1Char('0')),
                    "Jazz", "Spain");
}

} // namespace

// The frame around a model-based station list.
class TestTreeStationsFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useOwnProgramFolder();
        // QSignalSpy keeps signal arguments as QVariant values, so the pointer type has to be
        // known to the meta-type system before a spy watches a signal that carries it.
        qRegisterMetaType<Preset*>();
    }

    // Starting at row 0, ten presses of Down end on row 10. Each press changes the selection, yet
    // the signal may come only once and must carry the preset of the final row.
    void rapidSelectionChangesAreReportedOnceForTheLastRow()
    {
        RecordingWindow window;
        PresetList presets;
        fillNumbered(presets, 12);
        TreeStationsFrame frame(nullptr, newFramedList());
        frame.initPane();
        frame.stationList()->setStationList(&presets.stations);
        frame.resize(600, 500);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QSignalSpy reported(&frame, &TreeStationsFrame::signal_timerSelChanged);
        TreeStations* list = frame.stationList();
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(reported.wait(3000));
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.at(0).at(0).value<Preset*>(), list->currentPreset());
        QCOMPARE(list->currentIndex().row(), 10);
        // A stopped timer means that no further report is pending, so the count of one is final.
        auto* timer = frame.findChild<QTimer*>();
        QVERIFY(!timer->isActive());
    }

    void severalSelectedRowsReportNothing()
    {
        RecordingWindow window;
        PresetList presets;
        fillNumbered(presets, 3);
        TreeStationsFrame frame(nullptr, newFramedList());
        frame.initPane();
        frame.stationList()->setStationList(&presets.stations);
        QSignalSpy reported(&frame, &TreeStationsFrame::signal_timerSelChanged);
        auto* timer = frame.findChild<QTimer*>();
        frame.stationList()->selectAll();
        // This proves that a report was pending. The zero count below then comes from the decision
        // made when the timer runs out, not from a selection change that went unnoticed.
        QVERIFY(timer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 3000);
        QCOMPARE(reported.count(), 0);
    }

    // Hiding empties the right side of the frame without deleting the panel, so the third call
    // must bring back the very same widget, compared here by pointer.
    void theStationPanelIsKeptWhenHidden()
    {
        RecordingWindow window;
        TreeStationsFrame frame(nullptr, newFramedList());
        frame.resize(600, 400);
        frame.show();
        frame.showStationPanel(true);
        QWidget* panel = frame.rightWidget();
        QVERIFY(panel);
        QVERIFY(frame.stationPanel());
        frame.showStationPanel(false);
        QVERIFY(!frame.rightWidget());
        frame.showStationPanel(true);
        QCOMPARE(frame.rightWidget(), panel);
        // The page keeps its width at the list's right.
        QTRY_COMPARE(panel->width(), TreeStationPanelFrame::kPageWidth);
        // A widget's own x is relative to its parent, so both corners are mapped to the frame
        // before they are compared.
        QVERIFY(panel->mapTo(&frame, QPoint()).x() > frame.stationList()->mapTo(&frame, QPoint()).x());
    }

    void typingInTheListStartsTheFilter()
    {
        RecordingWindow window;
        PresetList presets;
        fillNumbered(presets, 3);
        TreeStationsFrame frame(nullptr, newFramedList());
        frame.initPane();
        frame.stationList()->setStationList(&presets.stations);
        // The key goes to the list, not to the filter box. Sent without Shift it produces a
        // lower-case k, which the box must already contain.
        QTest::keyClick(frame.stationList(), Qt::Key_K);
        QCOMPARE(frame.filterBox()->lineEdit()->text(), QString("k"));
    }

    // The frame takes its name from the list, as TreeStationsFrame_ followed by the list's name.
    // This list arrives unnamed, so it has to be given TreeStations before the frame's name is put
    // together.
    void anUnnamedListGetsItsName()
    {
        TreeStationsFrame frame(nullptr, new TreeStations);
        QCOMPARE(frame.stationList()->objectName(), QString("TreeStations"));
        QCOMPARE(frame.objectName(), QString("TreeStationsFrame_TreeStations"));
        QCOMPARE(frame.centerWidget(), frame.stationList());
        QCOMPARE(frame.stationList()->parentWidget(), &frame);
    }
};

VELMORA_TEST_MAIN(TestTreeStationsFrame)
#include "test_treestationsframe.moc"
