/*
 * Checks a tree list widget from outside: its column reports, header storing, column menu, paging
 * row, icon strips and item handling. Tests change the list through its methods, its header or
 * simulated mouse input, then read the outcome from signal spies, the widget or the settings.
 * AppSettings is a singleton shared by the tests, and a header state is found there again through
 * the object name. A list can also write its state while being destroyed, so tests that look for a
 * stored state first remove what an earlier list of that name may have left.
 */
#include "player/dialogs/headerviewex.h"
#include "player/panes/treebase.h"
#include "player/storage/appsettings.h"
#include "player/storage/treeitem.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/minitoolbar.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace StorageTest;

namespace {

// A named list with three columns of 100 px.
void setUpList(TreeBase& list)
{
    // Stored header states are looked up by this name, so lists set up here share one entry in the
    // settings.
    list.setObjectName(QStringLiteral("TreeBaseStations_5"));
    list.setHeaderLabels({"Name", "Genre", "Bitrate"});
    // A stretched last section would take up the spare width, and the third column would not stay
    // at 100.
    list.header()->setStretchLastSection(false);
    for (int column = 0; column < 3; ++column)
        list.header()->resizeSection(column, 100);
}

// A list that counts the presses on its paging row.
class PagingList : public TreeBase
{
public:
    // Counts calls of the overridden hook, so a test can tell one call from none or several.
    int morePresses = 0;
    void moreRowClicked() override { ++morePresses; }
};

} // namespace

// The column reports of the pane lists and the storing of their headers.
class TestTreeBase : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this once before the test functions, so the program folder is set before a test
    // reaches the settings.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }

    // QTest calls the function of the same name without _data once for each row added here, and
    // QFETCH reads the row's values.
    void aUsersColumnChangeIsReportedOnlyWithHeaderSignalsOn_data()
    {
        QTest::addColumn<bool>("signalsOn");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void aUsersColumnChangeIsReportedOnlyWithHeaderSignalsOn()
    {
        QFETCH(bool, signalsOn);
        TreeBase list;
        setUpList(list);
        list.setHeaderSignalsEnabled(signalsOn);
        QSignalSpy resized(&list, &TreeBase::signal_columnResized);
        QSignalSpy moved(&list, &TreeBase::signal_columnMoved);
        // Changing the header itself stands in for the user's drag; the list's own methods for
        // repeating a change are tested separately below.
        list.header()->resizeSection(1, 150);
        // moveSection takes visual positions: the section shown third goes to the front.
        list.header()->moveSection(2, 0);
        QCOMPARE(resized.count(), signalsOn ? 1 : 0);
        QCOMPARE(moved.count(), signalsOn ? 1 : 0);
        if (signalsOn) {
            // The arguments are the list, the logical column, the old width and the new width:
            // column 1 went from 100 to 150.
            QCOMPARE(resized.first(), (QList<QVariant>{QVariant::fromValue<QTreeWidget*>(&list), 1, 100, 150}));
            // mid(1) skips the first argument. The rest is the logical column 2, its old visual
            // position 2 and its new position 0.
            QCOMPARE(moved.first().mid(1), (QList<QVariant>{2, 2, 0}));
        }
    }

    void aRepeatedChangeIsNotReportedButStoredOnce()
    {
        TreeBase list;
        setUpList(list);
        list.setHeaderSignalsEnabled(true);
        QSignalSpy resized(&list, &TreeBase::signal_columnResized);
        QSignalSpy moved(&list, &TreeBase::signal_columnMoved);
        // These two methods apply a change without reporting it, even though header signals are
        // on. With lists that repeat each other's changes, a report here would set off the next
        // repetition.
        list.resizeHeaderSection(1, 150);
        list.moveHeaderSection(2, 2, 0);
        QCOMPARE(list.header()->sectionSize(1), 150);
        QCOMPARE(list.header()->visualIndex(2), 0);
        QCOMPARE(resized.count() + moved.count(), 0);

        AppSettings& settings = AppSettings::instance();
        // Removing the entry first proves that the state found afterwards was written by the save
        // call below.
        settings.removeTreeHeaderState(&list);
        list.saveHeaderStateIfChanged();
        QCOMPARE(settings.GetTreeHeaderState(&list), list.header()->saveState());
        settings.removeTreeHeaderState(&list);
        // Nothing has changed since the last save, so this call must leave the removed entry
        // missing. An unconditional save would put it back.
        list.saveHeaderStateIfChanged();
        QVERIFY(settings.GetTreeHeaderState(&list).isEmpty());
        // Reports come back once the repetition is over.
        list.header()->resizeSection(0, 120);
        QCOMPARE(resized.count(), 1);
    }

    void aListWithoutColumnsIgnoresTheChanges()
    {
        TreeBase list;
        list.setObjectName(QStringLiteral("TreeBaseStations_6"));
        // A QTreeWidget starts with one column, so the empty header has to be asked for. The calls
        // below then name a column that does not exist and must neither crash nor mark the layout
        // as changed.
        list.setColumnCount(0);
        list.resizeHeaderSection(0, 150);
        list.moveHeaderSection(0, 0, 1);
        list.saveHeaderStateIfChanged();
        // The name ending in _6 keeps this check apart from states stored under the name that
        // setUpList gives.
        QVERIFY(AppSettings::instance().GetTreeHeaderState(&list).isEmpty());
    }

    void aRowTextLosesItsAmpersands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Just the ampersand goes. The spaces on both sides stay, which leaves two in a row.
        QTest::newRow("one") << "Rock & Roll"
                             << "Rock  Roll";
        // A doubled ampersand is dropped as well and does not become a single one, as it would in
        // a menu text.
        QTest::newRow("several") << "&A&&B" << "AB";
        QTest::newRow("none") << "Pop"
                              << "Pop";
    }
    void aRowTextLosesItsAmpersands()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TreeBase list;
        // A null parent makes a top-level row. With type 2 the row gets a record, and the final
        // true gives it one child row.
        QTreeWidgetItem* row = list.addItem(nullptr, 0, text, 2, QIcon(), true);
        QCOMPARE(row->text(0), shown);
        QCOMPARE(row->childCount(), 1);
        const TreeItem* record = list.itemRecord(row);
        QVERIFY(record);
        QCOMPARE(record->type(), 2);
        // Type 0 creates a row without a record, so callers of itemRecord must expect null.
        QVERIFY(!list.itemRecord(list.addItem(nullptr, 0, text, 0, QIcon(), false)));
    }

    void theHeaderMenuOffersColumnsFromTheSecondOn_data()
    {
        QTest::addColumn<bool>("resetEntry");
        QTest::addColumn<QStringList>("texts");
        // Name, column 0, is not offered, so the user cannot hide the first column from this menu.
        QTest::newRow("with reset") << true
                                    << QStringList{"Genre", "Bitrate", "Expand last column", "Reset columns"};
        QTest::newRow("without reset") << false << QStringList{"Genre", "Bitrate", "Expand last column"};
    }
    void theHeaderMenuOffersColumnsFromTheSecondOn()
    {
        QFETCH(bool, resetEntry);
        QFETCH(QStringList, texts);
        TreeBase list;
        setUpList(list);
        list.setResetEntry(resetEntry);
        list.setHeaderMenuEnabled(true);
        // The helper runs the given call, notes the entries of the popup that opens and returns
        // whether one opened. Without an entry to choose, it picks none.
        TestSupport::PopupMenuHelper menu;
        QVERIFY(menu.run([&] { list.showHeaderMenu(QPoint(10, 10)); }));
        QCOMPARE(menu.texts(), texts);
        // A check mark stands for a visible column.
        QVERIFY(menu.entry("Genre").checked);
    }

    // The symbol lies over the header's last 17 pixels, above the header.
    void theMenuSymbolOpensTheColumnMenu()
    {
        TreeBase list;
        setUpList(list);
        // Without frame and scroll bars the header begins at x 0 and spans the full 300 pixels,
        // which the positions checked below rely on.
        list.setFrameShape(QFrame::NoFrame);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto* head = qobject_cast<HeaderViewEx*>(list.header());
        QVERIFY(head);
        QVERIFY(!head->isMenuSymbolVisible());
        list.setHeaderMenuEnabled(true);
        QVERIFY(head->isMenuSymbolVisible());
        QCOMPARE(head->geometry().left(), 0);
        const QRect symbol = head->menuSymbolGeometry();
        // 300 - 17 = 283 is the first pixel of the symbol. QRect::right() is left + width - 1, so
        // the last one is 299.
        QCOMPARE(symbol.left(), 283);
        QCOMPARE(symbol.right(), 299);
        QCOMPARE(symbol.top(), head->geometry().top());
        QCOMPARE(symbol.bottom(), head->geometry().bottom());
        TestSupport::PopupMenuHelper menu;
        // Through the window: the click lands on whatever lies on top there.
        QVERIFY(menu.run(
            [&] { QTest::mouseClick(list.windowHandle(), Qt::LeftButton, Qt::NoModifier, symbol.center()); }));
        QCOMPARE(menu.texts(), (QStringList{"Genre", "Bitrate", "Expand last column"}));
        // The symbol follows the header: hiding the header hides it, and showing the header brings
        // it back while the menu is still enabled.
        list.setHeaderHidden(true);
        QVERIFY(!head->isMenuSymbolVisible());
        list.setHeaderHidden(false);
        QVERIFY(head->isMenuSymbolVisible());
        list.setHeaderMenuEnabled(false);
        QVERIFY(!head->isMenuSymbolVisible());
    }

    void aListWithoutHeaderMenuShowsNone()
    {
        TreeBase list;
        setUpList(list);
        TestSupport::PopupMenuHelper menu;
        // setHeaderMenuEnabled was not called, so even a direct request must open no popup.
        QVERIFY(!menu.run([&] { list.showHeaderMenu(QPoint(10, 10)); }));
    }

    void hidingAColumnStoresTheLayoutAndReportsItOnce()
    {
        TreeBase list;
        setUpList(list);
        list.setHeaderMenuEnabled(true);
        AppSettings& settings = AppSettings::instance();
        settings.removeTreeHeaderState(&list);
        QSignalSpy reported(&list, &TreeBase::columnVisibilityChanged);
        TestSupport::PopupMenuHelper menu;
        // Choosing the checked entry Genre hides column 1. This path both reports the change and
        // writes the header state at once.
        QVERIFY(menu.run([&] { list.showHeaderMenu(QPoint(10, 10)); }, "Genre"));
        QVERIFY(list.isColumnHidden(1));
        QCOMPARE(reported.count(), 1);
        QCOMPARE(settings.GetTreeHeaderState(&list), list.header()->saveState());

        // With the entry removed again, a state found below could come only from the
        // setColumnHidden call, which must neither report nor store.
        settings.removeTreeHeaderState(&list);
        list.setColumnHidden(1, true);
        QCOMPARE(reported.count(), 1);
        QVERIFY(settings.GetTreeHeaderState(&list).isEmpty());
    }

    void restoringAnEmptyOrBrokenStateKeepsTheSizes_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("not a header state");
    }
    void restoringAnEmptyOrBrokenStateKeepsTheSizes()
    {
        QFETCH(QByteArray, state);
        TreeBase list;
        setUpList(list);
        // 130 differs from the starting width, so a failed restore that reset the columns to 100
        // would be noticed.
        list.header()->resizeSection(1, 130);
        QVERIFY(!list.restoreColumnState(state));
        QCOMPARE(list.header()->sectionSize(0), 100);
        QCOMPARE(list.header()->sectionSize(1), 130);
        QCOMPARE(list.header()->sectionSize(2), 100);
    }

    void aStoredStateComesBackWithTheListsOwnSettings()
    {
        TreeBase source;
        setUpList(source);
        source.header()->resizeSection(1, 170);
        const QByteArray state = source.header()->saveState();
        TreeBase list;
        setUpList(list);
        // A saved QHeaderView state also carries whether sections are clickable. Restoring must
        // take over the widths but leave this list's own choice in place.
        list.header()->setSectionsClickable(true);
        QVERIFY(list.restoreColumnState(state));
        QCOMPARE(list.header()->sectionSize(1), 170);
        QVERIFY(list.header()->sectionsClickable());
    }

    void theLayoutIsStoredWhenTheListGoesUnlessTold()
    {
        AppSettings& settings = AppSettings::instance();
        auto list = std::make_unique<TreeBase>();
        setUpList(*list);
        settings.removeTreeHeaderState(list.get());
        list->header()->resizeSection(1, 140);
        const QByteArray state = list->header()->saveState();
        // The probe bears the same object name, so it can look up the state after the list itself
        // is gone.
        TreeBase probe;
        probe.setObjectName(list->objectName());
        // Destroying the list is what writes the layout; no save method is called before.
        list.reset();
        QCOMPARE(settings.GetTreeHeaderState(&probe), state);

        settings.removeTreeHeaderState(&probe);
        list = std::make_unique<TreeBase>();
        setUpList(*list);
        // With this switched off, destruction must leave the entry missing, although the list was
        // set up in the same way.
        list->setSaveOnClose(false);
        list.reset();
        QVERIFY(settings.GetTreeHeaderState(&probe).isEmpty());
    }

    void aPressOnThePagingRowAsksForMoreOnce()
    {
        PagingList list;
        list.resize(300, 200);
        list.setHeaderLabels({"Name"});
        QTreeWidgetItem* station = list.addTextRow("Station");
        QTreeWidgetItem* paging = list.addTextRow("Show more");
        list.setPagingRow(paging);
        // The rows have usable rectangles for the clicks once the list is shown and laid out.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(station).center());
        QCOMPARE(list.morePresses, 0);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(paging).center());
        QCOMPARE(list.morePresses, 1);
        // The right button on the paging row must not ask for more, so the count stays at 1.
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(paging).center());
        QCOMPARE(list.morePresses, 1);
    }

    void aStripShownOnlyOverItsRangeFollowsEveryMoveInTheRow()
    {
        TreeBase list;
        list.resize(400, 200);
        list.setHeaderLabels({"Name", "Genre"});
        QAction play(QStringLiteral("Play"));
        // The 2 ties the action to rows whose record has type 2. iconMenu(2) returns the strip for
        // that type, and the row added below uses the same number.
        list.addPlainIconMenuItem(&play, QSize(16, 16), 2, QString(), QStringLiteral("Play"));
        QT_EXT::IconMenu* menu = list.iconMenu(2);
        QVERIFY(menu);
        // From here on the strip shows only while the mouse is over its own range, not anywhere in
        // the row.
        menu->setOnlyOverBar(true);
        QTreeWidgetItem* row = list.addItem(nullptr, 0, "Station", 2, QIcon(), false);
        QTreeWidgetItem* plain = list.addTextRow("No record");
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int y = list.visualItemRect(row).center().y();
        // x 300 is inside the row but outside the strip. The moves below stay at the same height,
        // so the strip has to react to moves within one row and not just to a change of row.
        QTest::mouseMove(list.viewport(), QPoint(300, y));
        QVERIFY(!menu->bar()->isVisible());
        QTest::mouseMove(list.viewport(), QPoint(menu->rect().left() + 2, y));
        QVERIFY(menu->bar()->isVisible());
        // The context item is the row under the mouse, which tells a strip action what it applies
        // to.
        QCOMPARE(list.contextItem(), row);
        QTest::mouseMove(list.viewport(), QPoint(300, y));
        QVERIFY(!menu->bar()->isVisible());
        QTest::mouseMove(list.viewport(), QPoint(menu->rect().left() + 2, y));
        QVERIFY(menu->bar()->isVisible());
        // A row without record hides every strip.
        QTest::mouseMove(list.viewport(), QPoint(menu->rect().left() + 2, list.visualItemRect(plain).center().y()));
        QVERIFY(!menu->bar()->isVisible());
    }

    void takeAndFindWalkTheTree()
    {
        TreeBase list;
        QTreeWidgetItem* top = list.addTextRow("top");
        QTreeWidgetItem* child = list.addItem(top, 0, "child", 3, QIcon(), false);
        list.addTextRow("second");
        QCOMPARE(list.lastItem()->text(0), QStringLiteral("second"));
        // takeItem returns the index the item had in its parent or at the top level: 0 for the
        // only child and, below, 0 for the first top-level row.
        QCOMPARE(list.takeItem(child), 0);
        QCOMPARE(top->childCount(), 0);
        QCOMPARE(list.takeItem(top), 0);
        QCOMPARE(list.topLevelItemCount(), 1);
        // An item that is no longer in the tree gives -1, and so does null.
        QCOMPARE(list.takeItem(top), -1);
        QCOMPARE(list.takeItem(nullptr), -1);
        // Taken items no longer belong to the list, so the test deletes them. The child was taken
        // out of top first; otherwise deleting top would delete it too.
        delete top;
        delete child;
    }
};

VELMORA_TEST_MAIN(TestTreeBase)
#include "test_treebase.moc"
