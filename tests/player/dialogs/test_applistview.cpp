/*
 * Checks the hooks that the list view offers to its subclasses: a selection that has come to rest,
 * a context menu request and the icon strip that follows the mouse. A recording subclass notes
 * each hook call, and a shown list of ten rows supplies real row positions. The settle hook runs
 * on a delay, so those tests wait with the event loop running; the others send an event and check
 * at once.
 */
#include "player/dialogs/applistview.h"
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/minitoolbar.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QStringListModel>

namespace {

// Records what reaches the hooks.
class RecordingListView : public AppListView
{
public:
    using AppListView::iconMenu;

    QList<QModelIndex> contextIndexes;
    QList<int> settledRows;
    // Each entry belongs to the entry at the same position in settledRows. It means something only
    // if the test restarts sinceLastChange at each change of selection.
    QList<qint64> settledAfterMs;
    QList<int> shownRows;
    QElapsedTimer sinceLastChange;

protected:
    void itemContextMenu(QModelIndex index) override { contextIndexes << index; }
    void selectionSettled(QModelIndex& index) override
    {
        settledRows << index.row();
        settledAfterMs << sinceLastChange.elapsed();
    }
    void iconMenuShown(QModelIndex& index, QT_EXT::IconMenu*) override { shownRows << index.row(); }
};

// A shown list of ten rows.
struct ShownListView
{
    // The view is taller than its ten rows are expected to need, so that a test can also hit the
    // empty space below them.
    ShownListView()
    {
        QStringList rows;
        for (int row = 0; row < 10; ++row)
            rows << QStringLiteral("Row %1").arg(row);
        model.setStringList(rows);
        view.setModel(&model);
        view.resize(300, 400);
        view.show();
    }

    // The position is relative to the viewport, so mouse events using it must go to viewport() and
    // not to the view.
    QPoint rowCentre(int row) const { return view.visualRect(model.index(row, 0)).center(); }
    void select(int row) { view.setCurrentIndex(model.index(row, 0)); }

    // Declared before the view, so the view is destroyed first and never points at a deleted
    // model.
    QStringListModel model;
    RecordingListView view;
};

} // namespace

// The list view the song and video lists build on.
class TestAppListView : public QObject
{
    Q_OBJECT
private slots:
    // Holding an arrow key down loads one row, after the key is let go.
    void aQuickRunOfSelectionChangesSettlesOnceHalfASecondAfterTheLast()
    {
        ShownListView list;
        int changes = 0;
        QTimer steps;
        steps.setInterval(15);
        // The twenty steps take about 300 ms and run twice through rows 0 to 9. The clock restarts
        // after each step, so it measures from the last one.
        connect(&steps, &QTimer::timeout, &list.view, [&] {
            list.select(changes % 10);
            list.view.sinceLastChange.start();
            if (++changes == 20)
                steps.stop();
        });
        QElapsedTimer run;
        run.start();
        steps.start();
        QTRY_COMPARE_WITH_TIMEOUT(list.view.settledRows.size(), 1, 5000);
        // With all twenty steps done at the single settle, none can have come in between. The last
        // step selected row 19 % 10 = 9.
        QCOMPARE(changes, 20);
        QCOMPARE(list.view.settledRows, QList<int>{19 % 10});
        // The range leaves 100 ms on either side of half a second, because timers do not fire
        // exactly on time.
        QVERIFY2(list.view.settledAfterMs.at(0) >= 400 && list.view.settledAfterMs.at(0) <= 600,
                 qPrintable(QString::number(list.view.settledAfterMs.at(0))));
    }

    // A list beside it, selected just after, is the clock: once its settle
    // has come, the cleared list's would have come too.
    void clearingTheSelectionCancelsAPendingSettle()
    {
        ShownListView cleared;
        ShownListView clock;
        cleared.select(3);
        cleared.view.clearSelection();
        // The current index outlives the cleared selection, so its presence alone must not let the
        // settle through.
        QCOMPARE(cleared.view.currentIndex().row(), 3);
        clock.select(4);
        QTRY_COMPARE_WITH_TIMEOUT(clock.view.settledRows.size(), 1, 3000);
        QVERIFY(cleared.view.settledRows.isEmpty());
    }

    void aContextMenuRequestGivesTheIndexUnderTheMouse()
    {
        ShownListView list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // The second point lies three pixels above the lower edge, under the last row. The request
        // must still arrive there, with an invalid index.
        for (const QPoint& position : {list.rowCentre(2), QPoint(10, list.view.viewport()->height() - 3)}) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, position, list.view.viewport()->mapToGlobal(position));
            QApplication::sendEvent(list.view.viewport(), &event);
        }
        QCOMPARE(list.view.contextIndexes.size(), 2);
        QCOMPARE(list.view.contextIndexes.at(0), list.model.index(2, 0));
        QVERIFY(!list.view.contextIndexes.at(1).isValid());
    }

    // If either side is below 16, the whole image becomes 16 by 16: 12 by 32 does not turn into 16
    // by 32. A size of 24 by 24 is kept.
    void stripIconsAreAtLeastSixteenPixels_data()
    {
        QTest::addColumn<QSize>("iconSize");
        QTest::addColumn<QSize>("image");
        QTest::newRow("narrow") << QSize(12, 32) << QSize(16, 16);
        QTest::newRow("low") << QSize(32, 10) << QSize(16, 16);
        QTest::newRow("large") << QSize(24, 24) << QSize(24, 24);
    }

    // The icon size is set before the item is added. The strip position, 20, must come through
    // unchanged.
    void stripIconsAreAtLeastSixteenPixels()
    {
        QFETCH(QSize, iconSize);
        QFETCH(QSize, image);
        RecordingListView view;
        view.setIconSize(iconSize);
        QAction play;
        view.addIconMenuItem(&play, QStringLiteral(":/Saffrel/Resources/playing.ico"), 20);
        QT_EXT::IconMenu* menu = view.iconMenu();
        QCOMPARE(menu->count(), 1);
        QCOMPARE(menu->item(0)->image.size(), image);
        QCOMPARE(menu->item(0)->action, &play);
        QCOMPARE(menu->item(0)->x, 20);
    }

    void theStripFollowsTheRowUnderTheMouse()
    {
        ShownListView list;
        QAction play;
        list.view.addIconMenuItem(&play, QStringLiteral(":/Saffrel/Resources/playing.ico"), 4);
        // The rows need their final places before the mouse is moved over them.
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        QVERIFY(!list.view.iconMenuIndex().isValid());
        QTest::mouseMove(list.view.viewport(), list.rowCentre(3));
        QCOMPARE(list.view.iconMenuIndex(), list.model.index(3, 0));
        QTest::mouseMove(list.view.viewport(), list.rowCentre(7));
        QCOMPARE(list.view.iconMenuIndex(), list.model.index(7, 0));
        // One report for each row entered, in the order the mouse reached them.
        QCOMPARE(list.view.shownRows, QList<int>({3, 7}));
        QVERIFY(list.view.iconMenu()->bar()->isVisible());
        // The leave event goes to the view itself, unlike the mouse moves, which go to its
        // viewport.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&list.view, &leave);
        QVERIFY(!list.view.iconMenu()->bar()->isVisible());
    }
};

VELMORA_TEST_MAIN(TestAppListView)
#include "test_applistview.moc"
