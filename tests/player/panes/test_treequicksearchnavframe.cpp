/*
 * Tests a navigator of four fixed rows, and the frame around it, through the signal that asks for
 * a row's list. The signal carries the row number first and a string list second. Changing the
 * current row emits it, and so must choosing the first row again when it is already current.
 */
#include "player/panes/treequicksearchnavframe.h"
#include "player/panes/treequicksearchnavviewtree.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

class TestTreeQuickSearchNavFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder()); }

    void theNavigatorHasFourRowsWithTheirIcons_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("countries") << 0 << "Countries";
        QTest::newRow("genres") << 1 << "Genres";
        QTest::newRow("tags") << 2 << "Tags";
        QTest::newRow("networks") << 3 << "Networks";
    }

    void theNavigatorHasFourRowsWithTheirIcons()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        TreeQuickSearchNavViewTree navigator;
        QCOMPARE(navigator.count(), 4);
        QCOMPARE(navigator.iconSize(), QSize(24, 24));
        QCOMPARE(navigator.item(row)->text(), text);
        // The row number is also stored as the item's user data, so the two have to stay equal if
        // rows are moved or added.
        QCOMPARE(navigator.item(row)->data(Qt::UserRole).toInt(), row);
        // A null icon has no sizes, so this fails when an icon could not be loaded.
        QVERIFY(!navigator.item(row)->icon().availableSizes().isEmpty());
    }

    // The pane's first showing chooses the countries, even when the first
    // row already was current.
    void initPaneChoosesTheCountriesEveryTime()
    {
        TreeQuickSearchNavFrame frame;
        QCOMPARE(frame.centerWidget(), frame.navigator());
        QSignalSpy chosen(frame.navigator(), &TreeQuickSearchNavViewTree::signal_selectChanged);
        frame.initPane();
        // Row 0 is already current, and a plain setCurrentRow(0) would change nothing and so emit
        // nothing. The second report shows that selectFirst() does not depend on a change.
        frame.navigator()->selectFirst();
        QCOMPARE(chosen.size(), 2);
        for (const QList<QVariant>& one : chosen) {
            QCOMPARE(one.at(0).toInt(), 0);
            // The first row is asked for without further strings, both times.
            QVERIFY(one.at(1).toStringList().isEmpty());
        }
        QCOMPARE(frame.navigator()->currentRow(), 0);
    }

    void choosingARowAsksForItsList()
    {
        TreeQuickSearchNavViewTree navigator;
        QSignalSpy chosen(&navigator, &TreeQuickSearchNavViewTree::signal_selectChanged);
        // Two different rows in turn are two changes, so two reports are expected, in the same
        // order.
        navigator.setCurrentRow(2);
        navigator.setCurrentRow(3);
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(0).at(0).toInt(), 2);
        QCOMPARE(chosen.at(1).at(0).toInt(), 3);
    }
};

VELMORA_TEST_MAIN(TestTreeQuickSearchNavFrame)
#include "test_treequicksearchnavframe.moc"
