/*
 * Checks what the browse lists share: loading, row access, icon clicks and delayed selection
 * reports. Mouse events are sent to positions on the icon or beside it, and the cursor shape shows
 * which of the two the list recognised. Icon clicks and selection changes are reported from the
 * event loop some time later, so the tests wait on signal spies, both for a report that must come
 * and for one that must not.
 */
#include "player/panes/listwidgetbase.h"
#include "tests/player/panes/browselisttest.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using namespace BrowseListTest;

namespace {

// A shown list of plain rows with icons.
void fillRows(ListWidgetBase& list, int rows)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    for (int row = 0; row < rows; ++row)
        list.addListItem(QIcon(picture), QStringLiteral("Row %1").arg(row));
    list.resize(300, 300);
    list.show();
    // The mouse positions are worked out from the rows on screen, so the window has to be shown
    // before a test uses them.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
}

} // namespace

class TestListWidgetBase : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the tests because their spies record row pointers as signal arguments.
    void initTestCase() { registerRowType(); }

    void aLoadFillsOnceUnlessForced()
    {
        ListWidgetBase list(nullptr, true);
        QSignalSpy loading(&list, &ListWidgetBase::signal_Loading);
        QSignalSpy loaded(&list, &ListWidgetBase::signal_Loaded);
        list.loadList(false);
        // The second load without force must do nothing: no further row and no further signal.
        list.loadList(false);
        QCOMPARE(list.itemTexts(), QStringList{"All"});
        QCOMPARE(loading.count(), 1);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(list.isLoaded());
        list.loadList(true);
        // A forced load adds to the rows already there and does not clear them, so "All" stands
        // twice.
        QCOMPARE(list.itemTexts(), QStringList({"All", "All"}));
        QCOMPARE(loaded.count(), 2);
    }

    void rowLookupsPastTheEndGiveNothing()
    {
        ListWidgetBase list(nullptr, false);
        list.addListItem(QIcon(), QStringLiteral("one"), 7);
        QCOMPARE(list.rowData(0).toInt(), 7);
        QCOMPARE(list.textAt(1), QString());
        QVERIFY(!list.rowData(1).isValid());
        QCOMPARE(list.textAt(-1), QString());
        // Row 5 does not exist in a list of one row; writing to it and selecting it both have no
        // effect.
        list.setRowData(5, 3, Qt::UserRole);
        list.selectRow(5);
        QCOMPARE(list.currentText(), QString());
    }

    // An icon press is a click on the icon, reported a moment later; it
    // neither selects nor moves the current row.
    void aPressOnAnIconIsAnIconClickNotASelection()
    {
        ListWidgetBase list(nullptr, false);
        fillRows(list, 3);
        list.setCurrentRow(0);
        QSignalSpy clicks(&list, &ListWidgetBase::signal_iconClicked);
        sendMouse(list, QEvent::MouseMove, iconPoint(list, 2));
        QCOMPARE(list.viewport()->cursor().shape(), Qt::PointingHandCursor);
        sendMouse(list, QEvent::MouseButtonPress, iconPoint(list, 2), Qt::LeftButton);
        // Still zero straight after the press: the click is reported later, from the event loop.
        QCOMPARE(clicks.count(), 0);
        QVERIFY(clicks.wait());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).value<QListWidgetItem*>(), list.item(2));
        QCOMPARE(list.currentRow(), 0);
        // Both are checked because Qt keeps the current row and the selection separately.
        QCOMPARE(list.selectedItems(), QList<QListWidgetItem*>{list.item(0)});
    }

    void aPressBesideTheIconSelectsTheRow()
    {
        ListWidgetBase list(nullptr, false);
        fillRows(list, 3);
        QSignalSpy clicks(&list, &ListWidgetBase::signal_iconClicked);
        sendMouse(list, QEvent::MouseMove, textPoint(list, 1));
        QCOMPARE(list.viewport()->cursor().shape(), Qt::ArrowCursor);
        sendMouse(list, QEvent::MouseButtonPress, textPoint(list, 1), Qt::LeftButton);
        QCOMPARE(list.currentRow(), 1);
        // The wait gives a late icon click time to show up before its absence is accepted.
        QVERIFY(!clicks.wait(300));
    }

    void theHandStaysOverTheEmptySpaceBelowTheRows()
    {
        ListWidgetBase list(nullptr, false);
        fillRows(list, 2);
        sendMouse(list, QEvent::MouseMove, iconPoint(list, 1));
        // Same horizontal position as the icon, 40 pixels below the last row, where there is no
        // item. Moving there must not change the cursor.
        const QPoint below(iconPoint(list, 1).x(), list.visualItemRect(list.item(1)).bottom() + 40);
        QVERIFY(!list.itemAt(below));
        sendMouse(list, QEvent::MouseMove, below);
        QCOMPARE(list.viewport()->cursor().shape(), Qt::PointingHandCursor);
        sendMouse(list, QEvent::MouseMove, textPoint(list, 0));
        QCOMPARE(list.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void quickSelectionChangesAreReportedOnceForTheLast()
    {
        ListWidgetBase list(nullptr, false);
        fillRows(list, 4);
        QSignalSpy reported(&list, &ListWidgetBase::signal_timerSelChanged);
        // The three changes follow each other without a turn of the event loop, so they fall into
        // one delay.
        list.setCurrentRow(1);
        list.setCurrentRow(2);
        list.setCurrentRow(3);
        QVERIFY(reported.wait());
        // The first wait ends with the first report; this one makes sure that no second follows
        // for the earlier rows.
        QVERIFY(!reported.wait(800));
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.at(0).at(0).value<QListWidgetItem*>(), list.item(3));
    }

    void anEmptiedSelectionIsNotReported()
    {
        ListWidgetBase list(nullptr, false);
        fillRows(list, 2);
        QSignalSpy reported(&list, &ListWidgetBase::signal_timerSelChanged);
        list.setCurrentRow(1);
        // This empties the selection while the change to row 1 is still waiting to be reported,
        // and the report must then be dropped.
        list.clearSelection();
        QVERIFY(!reported.wait(1000));
    }

    // A row taken out before the click is reported gives no click.
    void aRowRemovedBeforeTheIconClickGivesNoClick()
    {
        ListWidgetBase list(nullptr, false);
        fillRows(list, 2);
        QSignalSpy clicks(&list, &ListWidgetBase::signal_iconClicked);
        sendMouse(list, QEvent::MouseMove, iconPoint(list, 1));
        sendMouse(list, QEvent::MouseButtonPress, iconPoint(list, 1), Qt::LeftButton);
        // takeItem hands the row over to the caller, which must delete it. A pointer kept for the
        // pending click would now be dangling, so the list has to notice the removal.
        delete list.takeItem(1);
        QVERIFY(!clicks.wait(400));
    }
};

VELMORA_TEST_MAIN(TestListWidgetBase)
#include "test_listwidgetbase.moc"
