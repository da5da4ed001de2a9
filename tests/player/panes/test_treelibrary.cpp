/*
 * Checks a one-column tree list whose rows act as switches: how it is set up, and what it emits
 * when a row is selected or the selection is cleared. Each test builds its own tree and gives it
 * as parent to the rows, so the rows are freed with it. The program folder is set once, before the
 * first tree exists.
 */
#include "player/dialogs/scopedstylesheet.h"
#include "player/panes/treelibrary.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QHeaderView>

using namespace StorageTest;

class TestTreeLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }

    void theListHasOnePlayingColumnOfTallRows()
    {
        TreeLibrary tree;
        QCOMPARE(tree.columnCount(), 1);
        QCOMPARE(tree.headerItem()->text(0), QStringLiteral("Playing"));
        QCOMPARE(tree.indentation(), 0);
        QCOMPARE(tree.iconSize(), QSize(128, 256));
        QVERIFY(!tree.header()->sectionsMovable());
        QVERIFY(!tree.uniformRowHeights());
        QCOMPARE(tree.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(tree.header()->styleSheet(), headerViewStyleSheet());
    }

    // A stream row is a switch, never a lasting selection.
    void selectingAStreamRowReportsItAndLeavesNoRowCurrent()
    {
        TreeLibrary tree;
        auto* first = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Jazz FM")});
        auto* second = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Rock FM")});
        Q_UNUSED(first)
        QList<QTreeWidgetItem*> rows;
        QList<uint> types;
        connect(&tree, &TreeLibrary::signal_selectionChanged, this,
                [&](QTreeWidgetItem* row, uint type, bool doubleClicked) {
                    rows << row;
                    types << type;
                    // A failing check here returns from the lambda alone; the test is marked
                    // failed, but its body runs on.
                    QVERIFY(!doubleClicked);
                });
        second->setSelected(true);
        QCOMPARE(rows, QList<QTreeWidgetItem*>{second});
        QCOMPARE(types, QList<uint>{0});
        QCOMPARE(tree.currentItem(), nullptr);
    }

    void clearingTheSelectionReportsNothing()
    {
        TreeLibrary tree;
        // Selected before the counter is connected, so this row's own report is not counted and a
        // 0 below speaks for clearSelection() alone.
        auto* row = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Jazz FM")});
        row->setSelected(true);
        int reports = 0;
        connect(&tree, &TreeLibrary::signal_selectionChanged, this, [&] { ++reports; });
        tree.clearSelection();
        QCOMPARE(reports, 0);
    }
};

VELMORA_TEST_MAIN(TestTreeLibrary)
#include "test_treelibrary.moc"
