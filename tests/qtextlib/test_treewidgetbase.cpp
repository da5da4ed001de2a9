/*
 * Checks TreeWidgetBase through a small station list: header layout and sorting kept in QSettings,
 * header and context menus, the icon bar over the rows, and fonts. A view is set up by its
 * constructor, then initTree restores the stored state; from then on a header change starts a
 * delayed save, which destruction of the view completes early. Most persistence tests therefore
 * compare a first list with a second one, or read QSettings directly. PopupMenuHelper opens a menu
 * through a callback, can choose an entry, and reports what the menu held.
 */
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/minitoolbar.h"
#include "qtextlib/treewidgetbase.h"
#include "tests/qtextlib/edittesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSettings>
#include <QWheelEvent>

using QT_EXT::IconMenu;
using QT_EXT::TreeWidgetBase;
using TestSupport::PopupMenuHelper;

namespace {

const char* const kName = "StationList";

// A station list as subclasses build it; it notes when it writes its state
// and which rows the icon bar was shown for.
class StationList : public TreeWidgetBase
{
public:
    explicit StationList(const QString& name = kName)
    {
        setObjectName(name);
        setColumnCount(4);
        setHeaderLabels({"Name", "Genre", "Bitrate", "Listeners"});
        for (int i = 0; i < 5; ++i)
            new QTreeWidgetItem(this, {QString("Station %1").arg(i), "Jazz", "128", "12"});
        resize(500, 240);
        // Fixed widths give the tests a known start: a restored 60 or 77 differs from 100, and a
        // refused layout must leave 150 and 100.
        header()->resizeSection(0, 150);
        header()->resizeSection(1, 100);
        header()->resizeSection(2, 100);
    }

    // Notes the time, then saves as usual. The times mean something only once a test has started
    // the clock; the count is good without it. A save made while the base class is being destroyed
    // would not pass through here, since the override is gone by then.
    void saveState() override
    {
        saveTimes << clock.elapsed();
        TreeWidgetBase::saveState();
    }

    // Sends the event a right click produces to the header's viewport, at a point within the first
    // section.
    void openHeaderMenu()
    {
        const QPoint at(20, header()->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header()->mapToGlobal(at));
        QApplication::sendEvent(header()->viewport(), &event);
    }

    QList<qint64> saveTimes;
    QList<int> iconRows;
    QElapsedTimer clock;

protected:
    void onShowIconMenu(QModelIndex& index, IconMenu*) override { iconRows << index.row(); }
};

QByteArray storedLayout()
{
    return QSettings().value(kName).toByteArray();
}

QVariant storedSort(const char* key)
{
    // The sort lies beside the layout under keys of its own, "StationList_SortColumn" and
    // "StationList_SortOrder", so one can be reset without the other.
    return QSettings().value(QString("%1_%2").arg(kName, key));
}

// Saves a layout with the bitrate column hidden and the genre column
// 60 pixels wide, sorted by listeners, descending.
void storeCustomLayout()
{
    StationList list;
    list.setColumnHidden(2, true);
    list.header()->resizeSection(1, 60);
    list.setSort(3, 1);
    list.saveState();
}

// A move with no button held is what the icon bar follows. It is sent directly, so the result can
// be checked at once.
void sendMouseMove(QWidget* viewport, const QPoint& position)
{
    QMouseEvent move(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

} // namespace

class TestTreeWidgetBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Gives the test a settings store of its own, which init can clear before each test.
        QCoreApplication::setOrganizationName("VelmoraTests");
        QCoreApplication::setApplicationName("treewidgetbase");
    }

    void init()
    {
        QSettings().clear();
    }

    void initTreeRestoresWithoutSignalsOrWrites()
    {
        storeCustomLayout();
        const QByteArray stored = storedLayout();
        QVERIFY(!stored.isEmpty());

        StationList list;
        // Shown before the spies are set up, so that size changes from the first layout are not
        // counted as signals of initTree.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy resized(&list, &TreeWidgetBase::signal_columnResized);
        QSignalSpy moved(&list, &TreeWidgetBase::signal_columnMoved);
        list.clock.start();
        list.initTree();
        QVERIFY(list.signalsConnected());
        QVERIFY(list.isColumnHidden(2));
        QCOMPARE(list.header()->sectionSize(1), 60);
        QCOMPARE(list.sortColumn(), 3);
        QCOMPARE(list.sortOrder(), 1);

        // Longer than the two-second save delay, so a save started by restoring would have
        // happened by now.
        QTest::qWait(2300);
        QCOMPARE(resized.count(), 0);
        QCOMPARE(moved.count(), 0);
        QVERIFY(list.saveTimes.isEmpty());
        QCOMPARE(storedLayout(), stored);
    }

    void withoutStoredValuesTheViewKeepsItsOwnSetUp()
    {
        StationList list;
        list.initTree();
        // Column -1 stands for no sorting; the widths are those set by the constructor.
        QCOMPARE(list.sortColumn(), -1);
        QCOMPARE(list.sortOrder(), 0);
        QCOMPARE(list.header()->sectionSize(1), 100);
        QVERIFY(!list.isColumnHidden(2));
    }

    void aRefusedLayoutLeavesTheSectionsAsTheyWere()
    {
        QSettings().setValue(kName, QByteArray("not a header layout"));
        StationList list;
        // The return value tells the refusal; initTree below meets the same bytes through the
        // settings and must pass over them.
        QVERIFY(!list.restoreHeaderState("not a header layout"));
        list.initTree();
        QCOMPARE(list.header()->sectionSize(0), 150);
        QCOMPARE(list.header()->sectionSize(1), 100);
    }

    void theViewsOwnHeaderSettingsWinOverTheStoredOnes()
    {
        {
            StationList list;
            // The layout saved by QHeaderView also carries flags such as this one, so restoring it
            // as it is would make the next list's sections immovable.
            list.header()->setSectionsMovable(false);
            list.saveState();
        }
        StationList list;
        list.header()->setSectionsMovable(true);
        list.initTree();
        QVERIFY(list.header()->sectionsMovable());
    }

    // The changes come at about 0, 500 and 1000 ms. They share one write, and the delay runs from
    // the first of them without starting again.
    void headerChangesWithinTwoSecondsAreWrittenOnceTwoSecondsAfterTheFirst()
    {
        StationList list;
        list.initTree();
        QSignalSpy resized(&list, &TreeWidgetBase::signal_columnResized);
        QSignalSpy moved(&list, &TreeWidgetBase::signal_columnMoved);
        list.clock.start();
        list.header()->resizeSection(1, 80);
        QTest::qWait(500);
        list.header()->moveSection(2, 3);
        QTest::qWait(500);
        list.header()->resizeSection(0, 170);

        QTRY_COMPARE_WITH_TIMEOUT(list.saveTimes.size(), 1, 5000);
        QVERIFY2(list.saveTimes.first() >= 2000, qPrintable(QString::number(list.saveTimes.first())));
        // Waits another full delay, so that a second write for the later changes would show.
        QTest::qWait(2300);
        QCOMPARE(list.saveTimes.size(), 1);

        // View, column, old width, new width. Only the first signal is compared, because the later
        // resize of column 0 is reported as well.
        QCOMPARE(resized.first(), (QVariantList{QVariant::fromValue<QTreeWidget*>(&list), 1, 100, 80}));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().at(1).toInt(), 2);
        // What is stored is QHeaderView's own state, byte for byte.
        QCOMPARE(storedLayout(), list.header()->saveState());
        // The sort is written with the layout even when there is none, as -1 and 0.
        QCOMPARE(storedSort("SortColumn").toInt(), -1);
        QCOMPARE(storedSort("SortOrder").toInt(), 0);
    }

    void columnSignalsCanBeTurnedOffWhileChangesAreStillSaved()
    {
        StationList list;
        list.initTree();
        // Silences only the signals to the outside; the delayed save still has to notice the
        // change.
        list.setColumnSignalsEnabled(false);
        QSignalSpy resized(&list, &TreeWidgetBase::signal_columnResized);
        list.clock.start();
        list.header()->resizeSection(1, 90);
        QTRY_COMPARE_WITH_TIMEOUT(list.saveTimes.size(), 1, 5000);
        QCOMPARE(resized.count(), 0);
    }

    void aHeaderClickKeepsTheSortAndSavesIt()
    {
        StationList list;
        list.setSortingEnabled(true);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.initTree();
        // Ten pixels into the section, clear of the edge where a press would start a resize.
        const int x = list.header()->sectionViewportPosition(2) + 10;
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(list.sortColumn(), 2);
        // The click sets the order in the header's indicator, and the view's own value has to
        // follow it.
        QCOMPARE(list.sortOrder(), int(list.header()->sortIndicatorOrder()));
        // init has emptied the store, so the key appears only with the delayed save.
        QTRY_VERIFY_WITH_TIMEOUT(storedSort("SortColumn").isValid(), 5000);
        QCOMPARE(storedSort("SortColumn").toInt(), 2);
        QCOMPARE(storedSort("SortOrder").toInt(), list.sortOrder());
    }

    void aViewDestroyedSoonAfterAChangeStillKeepsIt()
    {
        {
            StationList list;
            list.initTree();
            // The list goes out of scope long before the two seconds are over, so the waiting
            // change has to be written on destruction.
            list.header()->resizeSection(1, 77);
        }
        StationList list;
        list.initTree();
        QCOMPARE(list.header()->sectionSize(1), 77);
    }

    void aViewWithoutNameKeepsNothing()
    {
        StationList list("");
        list.initTree();
        list.header()->resizeSection(1, 66);
        // Without an object name there is no key to store under, so even an explicit save writes
        // nothing.
        list.saveState();
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void theHeaderMenuListsTheColumnsAndShowsAHiddenOne()
    {
        StationList list;
        list.setColumnHidden(2, true);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.initTree();
        list.clock.start();

        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { list.openHeaderMenu(); }, "Bitrate"));
        QCOMPARE(menu.texts(), (QStringList{"Name", "Genre", "Bitrate", "Listeners", "Expand last column",
                                            "Reset columns"}));
        QVERIFY(menu.entry("Name").checked);
        QVERIFY(menu.entry("Bitrate").checkable);
        // The helper holds the entries as they were when the menu opened. Choosing "Bitrate" has
        // shown the column by now, but its entry is still recorded as unchecked.
        QVERIFY(!menu.entry("Bitrate").checked);
        QVERIFY(!list.isColumnHidden(2));

        // The second list may be built only after the delayed save, since the first one is still
        // alive and has written nothing before that.
        QTRY_COMPARE_WITH_TIMEOUT(list.saveTimes.size(), 1, 5000);
        StationList restored;
        restored.initTree();
        QVERIFY(!restored.isColumnHidden(2));
    }

    void uncheckingAColumnHidesIt()
    {
        StationList list;
        list.initTree();
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { list.openHeaderMenu(); }, "Genre"));
        QVERIFY(menu.entry("Genre").checked);
        QVERIFY(list.isColumnHidden(1));
    }

    void headerMenuEntriesGetDistinctAccelerators()
    {
        StationList list;
        list.initTree();
        const QStringList letters = contextMenuLetters(list.header(), list.header()->viewport());
        // Four columns, "Expand last column" and "Reset columns".
        QCOMPARE(letters.size(), 6);
        QVERIFY2(allDifferentAndSet(letters), qPrintable(letters.join(',')));
    }

    void theFirstColumnsEntryResetsTheColumns_data()
    {
        QTest::addColumn<QString>("entry");
        // The first column cannot be hidden from the menu; its entry does the same as "Reset
        // columns".
        QTest::newRow("first column") << "Name";
        QTest::newRow("reset columns") << "Reset columns";
    }

    void theFirstColumnsEntryResetsTheColumns()
    {
        QFETCH(QString, entry);
        storeCustomLayout();
        {
            StationList list;
            list.initTree();
            QVERIFY(list.isColumnHidden(2));
            // A change still waiting to be saved, as right after a show.
            list.header()->resizeSection(1, 70);
            PopupMenuHelper menu;
            QVERIFY(menu.run([&] { list.openHeaderMenu(); }, entry));
            QVERIFY(!list.isColumnHidden(0));
            // A reset leaves the list on screen as it is and takes effect for the next one built.
            QVERIFY(list.isColumnHidden(2));
            // The key stays with an empty value instead of being removed, which initTree treats as
            // no stored layout.
            QVERIFY(QSettings().contains(kName));
            QVERIFY(storedLayout().isEmpty());
            // A reset concerns the layout only; the stored sort survives it.
            QCOMPARE(storedSort("SortColumn").toInt(), 3);
            QCOMPARE(storedSort("SortOrder").toInt(), 1);
        }
        // Checked again after destruction: the width of 70 was still waiting to be saved, and
        // writing it now would undo the reset.
        QVERIFY(storedLayout().isEmpty());
        StationList next;
        next.initTree();
        QVERIFY(!next.isColumnHidden(2));
        QCOMPARE(next.header()->sectionSize(1), 100);
        QCOMPARE(next.sortColumn(), 3);
    }

    void expandLastColumnTogglesTheStretch()
    {
        StationList list;
        list.initTree();
        // A QTreeView stretches its last section by default, so the first choice turns the stretch
        // off and the second turns it on again.
        QVERIFY(list.header()->stretchLastSection());
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { list.openHeaderMenu(); }, "Expand last column"));
        QVERIFY(menu.entry("Expand last column").checked);
        QVERIFY(!list.header()->stretchLastSection());
        QVERIFY(menu.run([&] { list.openHeaderMenu(); }, "Expand last column"));
        QVERIFY(!menu.entry("Expand last column").checked);
        QVERIFY(list.header()->stretchLastSection());
    }

    void noHeaderMenuWhenDisabledOrWithoutSections_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("columns");
        QTest::newRow("menu disabled") << true << 4;
        QTest::newRow("no sections") << false << 0;
    }

    void noHeaderMenuWhenDisabledOrWithoutSections()
    {
        QFETCH(bool, disabled);
        QFETCH(int, columns);
        StationList list;
        list.setColumnCount(columns);
        list.setHeaderMenuEnabled(!disabled);
        list.initTree();
        PopupMenuHelper menu;
        // Both ways to the menu are tried, the direct call and the event; run returns false when
        // no menu opens.
        QVERIFY(!menu.run([&] { list.showHeaderMenu(QPoint(10, 10)); }));
        QVERIFY(!menu.run([&] { list.openHeaderMenu(); }));
    }

    void aLeftClickReportedForTheHeaderOpensItsMenu()
    {
        StationList list;
        list.initTree();
        PopupMenuHelper menu;
        // The slot receives the clicked widget with the position and opens the menu just for the
        // header, at the position given; a click reported for the list itself is ignored.
        QVERIFY(menu.run([&] { list.slot_mouseButtonLeft(list.header(), QPoint(30, 40)); }));
        QCOMPARE(menu.position(), QPoint(30, 40));
        QVERIFY(!menu.run([&] { list.slot_mouseButtonLeft(&list, QPoint(30, 40)); }));
    }

    void theContextMenuShowsTheViewsActions()
    {
        StationList list;
        QAction play("Play");
        QAction record("Record");
        QAction separator1;
        separator1.setSeparator(true);
        QAction separator2;
        separator2.setSeparator(true);
        list.addHiddenAction(&play);
        list.addHiddenAction(&separator1);
        // The second "Play" is ignored, so five additions give four entries: two actions and two
        // separators. texts() leaves the separators out, and entries() counts them.
        list.addHiddenAction(&play);
        list.addHiddenAction(&separator2);
        list.addHiddenAction(&record);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.initTree();
        QSignalSpy recorded(&record, &QAction::triggered);

        const QPoint overRow = list.visualItemRect(list.topLevelItem(1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, overRow, list.viewport()->mapToGlobal(overRow));
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { QApplication::sendEvent(list.viewport(), &event); }, "Record"));
        QCOMPARE(menu.texts(), (QStringList{"Play", "Record"}));
        QCOMPARE(menu.entries().size(), 4);
        QCOMPARE(menu.position(), list.viewport()->mapToGlobal(overRow));
        // The item under the click is remembered, so that an action can tell which row it is meant
        // for.
        QCOMPARE(list.contextItem(), list.topLevelItem(1));
        QCOMPARE(recorded.count(), 1);

        // Three pixels above the lower edge, below the five rows. The menu still opens there, but
        // the item from the click before must be forgotten.
        const QPoint below(20, list.viewport()->height() - 3);
        QContextMenuEvent empty(QContextMenuEvent::Mouse, below, list.viewport()->mapToGlobal(below));
        QVERIFY(menu.run([&] { QApplication::sendEvent(list.viewport(), &empty); }));
        QVERIFY(!list.contextItem());
    }

    void withoutActionsThereIsNoContextMenu()
    {
        StationList list;
        list.initTree();
        PopupMenuHelper menu;
        QVERIFY(!menu.run([&] { list.showContextMenu(QPoint(10, 10)); }));
    }

    void theIconBarFollowsTheMouseAndAWheelTurnHidesIt()
    {
        QTemporaryDir folder;
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        const QString iconFile = folder.filePath("play.png");
        QVERIFY(icon.save(iconFile));

        StationList list;
        QAction play("Play");
        list.addIconMenuItem(&play, iconFile, 0);
        QVERIFY(list.isIconMenuEnabled());
        QT_EXT::IconMenuItem* item = list.iconMenu()->item(0);
        // The first icon starts where the row's text is indented to, and the 32 pixel image is
        // scaled down to 16.
        QCOMPARE(item->x, list.indentation());
        QCOMPARE(item->image.size(), QSize(16, 16));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.initTree();
        QWidget* bar = list.iconMenu()->bar();

        // Any x within the viewport would do; it is the y that selects row 1.
        const QPoint row1(40, list.visualItemRect(list.topLevelItem(1)).center().y());
        sendMouseMove(list.viewport(), row1);
        QVERIFY(bar->isVisible());
        QCOMPARE(list.iconRows, QList<int>{1});

        // A delta of -120 is one notch of the wheel, which can move the rows away from under the
        // bar.
        QWheelEvent wheel(row1, list.viewport()->mapToGlobal(row1), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &wheel);
        QVERIFY(!bar->isVisible());

        // One pixel further down is still row 1, so the bar has to come back for the row it was
        // hidden on.
        sendMouseMove(list.viewport(), row1 + QPoint(0, 1));
        QVERIFY(bar->isVisible());
        QEvent leave(QEvent::Leave);
        // Sent to the list itself, as Qt does when the pointer leaves the widget.
        QApplication::sendEvent(&list, &leave);
        QVERIFY(!bar->isVisible());
    }

    void aFontChangeReachesTheBoldFontAndTheHeader()
    {
        StationList list;
        QVERIFY(list.boldFont().bold());
        QFont larger = list.font();
        larger.setPointSize(17);
        list.setFont(larger);
        // The bold font is derived from the view's font, so it must be made anew when that changes
        // and keep its weight.
        QCOMPARE(list.boldFont().pointSize(), 17);
        QVERIFY(list.boldFont().bold());
        QCOMPARE(list.header()->font().pointSize(), 17);
    }
};

VELMORA_TEST_MAIN(TestTreeWidgetBase)
#include "test_treewidgetbase.moc"
