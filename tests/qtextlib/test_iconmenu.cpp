/*
 * Drives an IconMenu over shown item views and checks where its bar of icons sits, when it shows,
 * what it paints and what clicks and help events on it set off. Mouse moves are handed straight to
 * the menu through moveTo, at positions TreeFixture works out from the live row and column
 * geometry. Painting is judged by grabbing the bar and reading pixels along one line. Moves are
 * given in viewport coordinates, whereas hits and clicks count from the bar's own corner. Each
 * test adds its items for a view before it sends moves over that view.
 */
#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/minitoolbar.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeWidget>

using QT_EXT::IconMenu;
using QT_EXT::IconMenuItem;

namespace {

// A solid, opaque 16 by 16 picture, the same size the tests pass to addItem, so a pixel grabbed
// from the bar can be compared with the colour exactly.
QImage filled(const QColor& colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A shown three-column list of five rows.
class TreeFixture
{
public:
    TreeFixture()
    {
        view.setColumnCount(3);
        view.setHeaderLabels({"Name", "Genre", "Bitrate"});
        for (int i = 0; i < 5; ++i)
            new QTreeWidgetItem(&view, {QString("Station %1").arg(i), "Jazz", "128"});
        // Leaves free space below the five rows, which leavingOrAPositionWithoutRowHidesTheBar
        // needs for a position with no row.
        view.resize(400, 200);
        // A fixed width keeps every x offset the tests use in the first column, the largest being
        // 100, inside that column.
        view.header()->resizeSection(0, 150);
        view.show();
        // Row rectangles and header positions are read from the live view, so it has to be laid
        // out and on screen before a test asks for them.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    // The mouse over a row and column, in viewport coordinates.
    QPoint over(int row, int column, int x = 40) const
    {
        // The default x of 40 lies to the right of a one-icon bar, which covers 4 to 24. Tests
        // that need the mouse on the bar pass 10 or 12 instead.
        const QRect rect = view.visualItemRect(view.topLevelItem(row));
        return QPoint(view.header()->sectionViewportPosition(column) + x, rect.center().y());
    }

    QTreeWidget view;
};

// Calls mouseMove directly instead of posting the event, so the menu has reacted by the time this
// returns and its answer can be checked.
bool moveTo(IconMenu& menu, QAbstractItemView& view, const QPoint& position)
{
    QMouseEvent move(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    return menu.mouseMove(&view, &move);
}

// Colour of the bar's picture at x, halfway down.
QRgb barPixel(QWidget* bar, int x)
{
    // Grabbing renders the widget afresh, so a changed item state shows up here without waiting
    // for a repaint.
    return bar->grab().toImage().pixel(x, 8);
}

// Left and right columns of the bar's picture that show the colour.
QPair<int, int> columnsOf(QWidget* bar, const QColor& colour)
{
    // Gives {-1, -1} when the colour is absent. Gaps between the first and last match go
    // unnoticed, so each icon in a bar needs a colour of its own.
    const QImage picture = bar->grab().toImage();
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, 8) == colour.rgb()) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

} // namespace

// Each slot builds its own view and menu, so no state passes between tests. The view is declared
// before the menu attached to it, which means that the menu is destroyed first.
class TestIconMenu : public QObject
{
    Q_OBJECT
private slots:
    void oneIconIsLaidOutPaintedAndHitWhereItShows()
    {
        TreeFixture tree;
        IconMenu menu;
        auto* item = new IconMenuItem(&menu);
        item->image = filled(Qt::red);
        menu.addItem(&tree.view, item, QSize(16, 16));
        QCOMPARE(item->x, 4);
        QCOMPARE(item->index, 0);
        // One 16 pixel icon gives a bar 21 wide and 17 high, starting 4 pixels in. The other tests
        // build on these numbers.
        QCOMPARE(menu.rect(), QRect(4, 0, 21, 17));

        // Starts left of the bar and runs past its right edge, so both ends of the hit range are
        // pinned. That range, 1 to 15, is not the painted one, 3 to 18, so a change to one has to
        // be checked against the other.
        for (int x = -1; x <= 26; ++x) {
            const bool hit = menu.itemAt(x, 8) == item;
            QVERIFY2(hit == (x >= 1 && x <= 15), qPrintable(QString("x %1").arg(x)));
        }
        // The x would hit, but 18 lies below a bar 17 high.
        QVERIFY(!menu.itemAt(5, 18));

        QVERIFY(moveTo(menu, tree.view, tree.over(1, 0)));
        QCOMPARE(menu.bar()->size(), QSize(21, 17));
        QCOMPARE(columnsOf(menu.bar(), Qt::red), qMakePair(3, 18));
    }

    // Each icon is painted at its distance from the first and hit there.
    void aBarOfSeveralIconsShowsAndHitsEachOfThem()
    {
        TreeFixture tree;
        IconMenu menu;
        const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
        QList<IconMenuItem*> items;
        for (const QColor& colour : colours) {
            auto* item = new IconMenuItem(&menu);
            item->image = filled(colour);
            menu.addItem(&tree.view, item, QSize(16, 16));
            items << item;
        }
        // Icons are 20 pixels apart: the third is at 4 + 2 * 20 = 44, and the bar grows from 21 to
        // 21 + 2 * 20 = 61.
        QCOMPARE(items.last()->x, 44);
        QCOMPARE(menu.rect(), QRect(4, 0, 61, 17));
        QVERIFY(moveTo(menu, tree.view, tree.over(1, 0)));
        QCOMPARE(menu.bar()->size(), QSize(61, 17));
        for (int i = 0; i < items.size(); ++i) {
            // Left edges in the grabbed picture are 3, 23 and 43. For the second icon that means
            // columns 23 to 38 and a hit test at 28.
            const int left = 3 + 20 * i;
            QCOMPARE(columnsOf(menu.bar(), colours.at(i)), qMakePair(left, left + 15));
            QCOMPARE(menu.itemAt(left + 5, 8), items.at(i));
        }
        QVERIFY(!menu.itemAt(62, 8));
    }

    void theBarSitsOnTheHoveredRowBelowTheHeader()
    {
        TreeFixture tree;
        IconMenu menu;
        menu.addItem(&tree.view, new IconMenuItem(&menu), QSize(16, 16));
        moveTo(menu, tree.view, tree.over(2, 0));
        const int rowTop = tree.view.visualItemRect(tree.view.topLevelItem(2)).top();
        // The row's top counts from the viewport, but the bar's geometry starts higher, above the
        // header, so the header's height is added along with a gap of 2.
        QCOMPARE(menu.bar()->geometry(), QRect(4, rowTop + tree.view.header()->height() + 2, 21, 17));

        QListWidget list;
        list.addItems({"one", "two", "three"});
        list.resize(200, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        IconMenu listMenu;
        listMenu.addItem(&list, new IconMenuItem(&listMenu), QSize(16, 16));
        const QRect row = list.visualItemRect(list.item(1));
        QVERIFY(moveTo(listMenu, list, row.center()));
        // A list has no header, so only the gap of 2 remains between the row's top and the bar's.
        QCOMPARE(listMenu.bar()->geometry().top(), row.top() + 2);
        QVERIFY(listMenu.bar()->isVisible());
    }

    void aCentredBarSitsInTheMiddleOfTallRows()
    {
        TreeFixture tree;
        for (int i = 0; i < tree.view.topLevelItemCount(); ++i)
            tree.view.topLevelItem(i)->setSizeHint(0, QSize(100, 40));
        IconMenu menu;
        menu.setCentreVertically(true);
        menu.addItem(&tree.view, new IconMenuItem(&menu), QSize(16, 16));
        moveTo(menu, tree.view, tree.over(2, 0));
        const QRect row = tree.view.visualItemRect(tree.view.topLevelItem(2));
        // Confirms that the size hint took effect; in rows of ordinary height a centred bar could
        // hardly be told from one placed at the top.
        QCOMPARE(row.height(), 40);
        const QRect bar = menu.bar()->geometry();
        QCOMPARE(bar.height(), 17);
        // A 17 pixel bar in a 40 pixel row leaves 23 pixels to share out, which don't halve
        // evenly, hence the tolerance of one.
        QVERIFY(qAbs(bar.center().y() - (row.center().y() + tree.view.header()->height())) <= 1);
    }

    void eachNewRowIsAnnouncedOnce()
    {
        TreeFixture tree;
        IconMenu menu;
        menu.addItem(&tree.view, new IconMenuItem(&menu), QSize(16, 16));
        QList<int> announced;
        connect(&menu, &IconMenu::signal_showIconMenu, this,
                [&](QModelIndex& index, IconMenu* sender) {
                    QCOMPARE(sender, &menu);
                    announced << index.row();
                });

        // Three moves in one row, the first on the bar and two beside it, must add up to a single
        // announcement.
        moveTo(menu, tree.view, tree.over(1, 0, 10));
        moveTo(menu, tree.view, tree.over(1, 0, 60));
        moveTo(menu, tree.view, tree.over(1, 0, 100));
        QCOMPARE(announced, QList<int>{1});
        QCOMPARE(menu.currentIndex().row(), 1);
        moveTo(menu, tree.view, tree.over(3, 0));
        QCOMPARE(announced, (QList<int>{1, 3}));
        QCOMPARE(menu.currentIndex().row(), 3);
        QVERIFY(menu.bar()->isVisible());
    }

    void anotherColumnHidesTheBarUntilTheRowChanges()
    {
        TreeFixture tree;
        IconMenu menu;
        menu.addItem(&tree.view, new IconMenuItem(&menu), QSize(16, 16));
        moveTo(menu, tree.view, tree.over(1, 0));
        QVERIFY(menu.bar()->isVisible());

        moveTo(menu, tree.view, tree.over(1, 1));
        QVERIFY(!menu.bar()->isVisible());
        // Coming back to the first column isn't enough, because row 1 is still the current row and
        // so doesn't count as new.
        moveTo(menu, tree.view, tree.over(1, 0));
        QVERIFY(!menu.bar()->isVisible());
        moveTo(menu, tree.view, tree.over(2, 0));
        QVERIFY(menu.bar()->isVisible());

        // With any column allowed, a new row shows the bar even when it is entered through the
        // third column.
        menu.setAnyColumn(true);
        moveTo(menu, tree.view, tree.over(3, 2));
        QVERIFY(menu.bar()->isVisible());
        QCOMPARE(menu.currentIndex().row(), 3);
    }

    void leavingOrAPositionWithoutRowHidesTheBar()
    {
        TreeFixture tree;
        IconMenu menu;
        menu.addItem(&tree.view, new IconMenuItem(&menu), QSize(16, 16));
        moveTo(menu, tree.view, tree.over(1, 0));
        menu.leave(&tree.view);
        QVERIFY(!menu.bar()->isVisible());
        // Leaving hides the bar but keeps the index, so code acting on the current row can still
        // read it.
        QCOMPARE(menu.currentIndex().row(), 1);

        // The same row counts as new after a leave.
        moveTo(menu, tree.view, tree.over(1, 0));
        QVERIFY(menu.bar()->isVisible());
        // Two pixels above the viewport's lower edge there is no row, and mouseMove reports that
        // by returning false.
        QVERIFY(!moveTo(menu, tree.view, QPoint(40, tree.view.viewport()->height() - 2)));
        QVERIFY(!menu.bar()->isVisible());
    }

    void onlyOverBarRecordsTheRowWithoutShowingIt()
    {
        TreeFixture tree;
        IconMenu menu;
        menu.setOnlyOverBar(true);
        QVERIFY(menu.onlyOverBar());
        menu.addItem(&tree.view, new IconMenuItem(&menu), QSize(16, 16));
        int announced = 0;
        connect(&menu, &IconMenu::signal_showIconMenu, this, [&](QModelIndex&, IconMenu*) { ++announced; });

        // At 60 the mouse is in the row but right of the bar, which ends at 24. The bar is put in
        // place for the row, yet stays hidden and unannounced.
        moveTo(menu, tree.view, tree.over(2, 0, 60));
        QCOMPARE(menu.currentIndex().row(), 2);
        const int rowTop = tree.view.visualItemRect(tree.view.topLevelItem(2)).top();
        QCOMPARE(menu.bar()->geometry().top(), rowTop + tree.view.header()->height() + 2);
        QVERIFY(!menu.bar()->isVisible());
        QCOMPARE(announced, 0);

        // A new row entered directly over the bar's place shows and announces it with a single
        // move.
        moveTo(menu, tree.view, tree.over(3, 0, 10));
        QVERIFY(menu.bar()->isVisible());
        QCOMPARE(announced, 1);
    }

    // Moving onto the bar from beside it in the same row shows it.
    void onlyOverBarFollowsTheMovesWithinTheRow()
    {
        TreeFixture tree;
        IconMenu menu;
        menu.setOnlyOverBar(true);
        menu.addItem(&tree.view, new IconMenuItem(&menu), QSize(16, 16));
        QList<int> announced;
        connect(&menu, &IconMenu::signal_showIconMenu, this,
                [&](QModelIndex& index, IconMenu*) { announced << index.row(); });

        moveTo(menu, tree.view, tree.over(2, 0, 60));
        QVERIFY(!menu.bar()->isVisible());
        moveTo(menu, tree.view, tree.over(2, 0, 10));
        QVERIFY(menu.bar()->isVisible());
        moveTo(menu, tree.view, tree.over(2, 0, 12));
        // The step from 10 to 12 stays on the bar, so it adds no announcement.
        QCOMPARE(announced, QList<int>{2});
        moveTo(menu, tree.view, tree.over(2, 0, 60));
        QVERIFY(!menu.bar()->isVisible());
        moveTo(menu, tree.view, tree.over(2, 0, 10));
        // In this mode the signal goes with the bar appearing, not with the row changing, so the
        // same row is announced a second time.
        QCOMPARE(announced, (QList<int>{2, 2}));
    }

    void anItemWithItsStateSetShowsAndFiresTheAlternative()
    {
        TreeFixture tree;
        IconMenu menu;
        QAction play("Play");
        QAction stop("Stop");
        auto* item = new IconMenuItem(&menu);
        item->image = filled(Qt::green);
        item->altImage = filled(Qt::blue);
        item->action = &play;
        item->altAction = &stop;
        menu.addItem(&tree.view, item, QSize(16, 16));
        QCOMPARE(menu.itemById(&play), item);
        // Lookup goes by the main action only. The alternative action is no key, which is why
        // setItemState below is given play even though stop is what will fire.
        QVERIFY(!menu.itemById(&stop));
        QSignalSpy played(&play, &QAction::triggered);
        QSignalSpy stopped(&stop, &QAction::triggered);
        moveTo(menu, tree.view, tree.over(0, 0));

        QCOMPARE(barPixel(menu.bar(), 8), QColor(Qt::green).rgb());
        QTest::mouseClick(menu.bar(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(played.count(), 1);

        menu.setItemState(&play, true);
        QCOMPARE(barPixel(menu.bar(), 8), QColor(Qt::blue).rgb());
        QTest::mouseClick(menu.bar(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(stopped.count(), 1);
        // The count of play must stay at 1: the alternative replaces the main action and is not
        // fired in addition to it.
        QCOMPARE(played.count(), 1);
    }

    void clicksWithTwoButtonsOrOnAHiddenItemDoNothing()
    {
        TreeFixture tree;
        IconMenu menu;
        QAction play("Play");
        auto* item = new IconMenuItem(&menu);
        item->image = filled(Qt::green);
        item->action = &play;
        menu.addItem(&tree.view, item, QSize(16, 16));
        QSignalSpy played(&play, &QAction::triggered);
        moveTo(menu, tree.view, tree.over(0, 0));

        // QTest::mouseClick presses one button at a time, so a press with both held down is built
        // and sent by hand.
        QMouseEvent both(QEvent::MouseButtonPress, QPoint(8, 8), menu.bar()->mapToGlobal(QPoint(8, 8)),
                         Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(menu.bar(), &both);
        QCOMPARE(played.count(), 0);

        // Set on the item without telling the menu, so both the click and the next painting have
        // to read the flag afresh.
        item->hidden = true;
        QTest::mouseClick(menu.bar(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(played.count(), 0);
        QVERIFY(barPixel(menu.bar(), 8) != QColor(Qt::green).rgb());

        item->hidden = false;
        QTest::mouseClick(menu.bar(), Qt::LeftButton, {}, QPoint(8, 8));
        // The same click works once the item is back, which shows that the flag, not the position,
        // stopped it before.
        QCOMPARE(played.count(), 1);
    }

    void aVisibleIconShowsItsToolTip()
    {
        TreeFixture tree;
        IconMenu menu;
        auto* item = new IconMenuItem(&menu);
        item->toolTip = "Play this station";
        menu.addItem(&tree.view, item, QSize(16, 16));
        moveTo(menu, tree.view, tree.over(0, 0));

        // Sending the help event directly avoids depending on the real pointer and the hover
        // delay.
        QHelpEvent over(QEvent::ToolTip, QPoint(8, 8), menu.bar()->mapToGlobal(QPoint(8, 8)));
        QApplication::sendEvent(menu.bar(), &over);
        QTRY_COMPARE(QToolTip::text(), QString("Play this station"));
        // The tool tip is shared by the whole application, so it is taken down before another test
        // runs.
        QToolTip::hideText();
    }
};

// Q_OBJECT in a source file needs its moc output included after the class, as done below.
VELMORA_TEST_MAIN(TestIconMenu)
#include "test_iconmenu.moc"
