/*
 * Shows the frame at 240 by 400 and checks that the station panel is its child and its one center
 * widget, with no header. The geometry is compared last and with retries, because layout may
 * settle only after show returns; the expected rectangle runs from x 0 to x 240, so it is 241
 * wide.
 */
#include "player/panes/stationpanel.h"
#include "player/panes/treestationpanelframe.h"
#include "tests/support/testmain.h"

// The frame around the station page.
class TestTreeStationPanelFrame : public QObject
{
    Q_OBJECT
private slots:
    void theStationPageFillsTheUntitledFrame()
    {
        TreeStationPanelFrame frame;
        frame.resize(240, 400);
        frame.show();
        QCOMPARE(frame.objectName(), QString("TreeStationPanelFrame"));
        QVERIFY(frame.stationPanel() != nullptr);
        QCOMPARE(frame.stationPanel()->parentWidget(), &frame);
        QCOMPARE(frame.centerWidget(), frame.stationPanel());
        QCOMPARE(frame.centerWidgets().size(), 1);
        QVERIFY(frame.header() == nullptr);
        // The base's center place reaches one pixel past the right edge.
        QTRY_COMPARE(frame.stationPanel()->geometry(), QRect(QPoint(0, 0), QPoint(240, 399)));
    }
};

VELMORA_TEST_MAIN(TestTreeStationPanelFrame)
#include "test_treestationpanelframe.moc"
