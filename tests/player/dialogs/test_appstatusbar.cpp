/*
 * Checks the status bar's field menu against the mask in the settings, where each field has one
 * bit and 0 stands for all fields. Filling the menu reads the mask into check marks; picking an
 * entry writes the marks back and sends signal_statusLabelChanged. The settings are shared, so
 * each test that uses them stores its own starting mask before it makes the bar.
 */
#include "player/dialogs/appstatusbar.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>

using namespace StorageTest;

namespace {

// The entries' bits in menu order, and which of them are checked.
QList<int> bits(const QMenu& menu)
{
    QList<int> found;
    for (const QAction* action : menu.actions())
        found << action->data().toInt();
    return found;
}

QList<int> checkedBits(const QMenu& menu)
{
    QList<int> found;
    for (const QAction* action : menu.actions()) {
        if (action->isChecked())
            found << action->data().toInt();
    }
    return found;
}

// Null if no entry has the bit. The callers use the result unchecked, so they must ask for a bit
// that the menu has.
QAction* entry(const QMenu& menu, int bit)
{
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == bit)
            return action;
    }
    return nullptr;
}

} // namespace

class TestAppStatusBar : public QObject
{
    Q_OBJECT
private slots:
    // Done once, before the first test reads or writes the settings.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }

    // The lists follow the menu order, in which 4 comes before 2, so the mask 2 | 4 is expected as
    // {4, 2}. A mask of 0 checks all six entries.
    void theMenuShowsTheStoredChoice_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("nothing stored shows all") << 0 << QList<int>{1, 4, 2, 8, 16, 32};
        QTest::newRow("two fields") << (2 | 4) << QList<int>{4, 2};
        QTest::newRow("scrobbling only") << 32 << QList<int>{32};
    }

    void theMenuShowsTheStoredChoice()
    {
        QFETCH(int, mask);
        QFETCH(QList<int>, checked);
        settings().SetStatusBarLabels(mask);
        AppStatusBar bar;
        QMenu menu;
        bar.fillFieldMenu(&menu);
        QCOMPARE(bits(menu), (QList<int>{1, 4, 2, 8, 16, 32}));
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Show user information"));
        QCOMPARE(checkedBits(menu), checked);
    }

    // From 0 all six bits are on, so hiding 8 stores 63 - 8 = 55. Adding 32 to 2 gives 34. Hiding
    // 16 as the last field leaves 0, which again means all.
    void aPickStoresTheCheckedFieldsAndAnnouncesThem_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("stored");
        QTest::newRow("hiding one of all") << 0 << 8 << 63 - 8;
        QTest::newRow("showing one more") << 2 << 32 << 34;
        QTest::newRow("hiding the last shows all again") << 16 << 16 << 0;
    }

    void aPickStoresTheCheckedFieldsAndAnnouncesThem()
    {
        QFETCH(int, mask);
        QFETCH(int, picked);
        QFETCH(int, stored);
        settings().SetStatusBarLabels(mask);
        AppStatusBar bar;
        QMenu menu;
        bar.fillFieldMenu(&menu);
        QSignalSpy changed(&bar, &AppStatusBar::signal_statusLabelChanged);
        // Triggering a checkable action flips its mark first, so the mask is gathered from the new
        // marks.
        entry(menu, picked)->trigger();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings().GetStatusBarLabels(), stored);
        // Filling again reads the stored mask back, so this also covers the way from the settings
        // to the menu.
        bar.fillFieldMenu(&menu);
        int shown = 0;
        for (int bit : checkedBits(menu))
            shown |= bit;
        // A stored 0 comes back as all six marks, 1 + 2 + 4 + 8 + 16 + 32 = 63.
        QCOMPARE(shown, stored == 0 ? 63 : stored);
    }

    // If each filling added another connection, three fillings would turn one pick into three
    // signals.
    void aMenuFilledAgainStillReportsEachPickOnce()
    {
        settings().SetStatusBarLabels(0);
        AppStatusBar bar;
        QMenu menu;
        bar.fillFieldMenu(&menu);
        bar.fillFieldMenu(&menu);
        bar.fillFieldMenu(&menu);
        QSignalSpy changed(&bar, &AppStatusBar::signal_statusLabelChanged);
        entry(menu, 1)->trigger();
        QCOMPARE(changed.count(), 1);
    }

    // The menu is made once and filled afresh each time it opens.
    void aRightClickOffersTheFieldsAndStoresThePick()
    {
        settings().SetStatusBarLabels(0);
        AppStatusBar bar;
        bar.move(50, 60);
        QSignalSpy changed(&bar, &AppStatusBar::signal_statusLabelChanged);
        TestSupport::PopupMenuHelper menu;
        // Each run builds a new event, since a delivered event carries its accepted state with it.
        const auto rightClick = [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(7, 3), bar.mapToGlobal(QPoint(7, 3)));
            QApplication::sendEvent(&bar, &event);
        };
        // Opened without a pick, the menu must store nothing and send nothing.
        QVERIFY(menu.run(rightClick));
        QCOMPARE(changed.count(), 0);
        // The menu opens at the mouse position, not at a corner of the bar.
        QCOMPARE(menu.position(), bar.mapToGlobal(QPoint(7, 3)));
        QCOMPARE(menu.texts(), (QStringList{"Show user information", "Show time played", "Show time remaining",
                                            "Show time recorded", "Show size recorded", "Show scrobbling status"}));
        QVERIFY(menu.entry(QStringLiteral("Show time recorded")).checked);
        QVERIFY(menu.run(rightClick, QStringLiteral("Show time recorded")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings().GetStatusBarLabels(), 63 - 8);
        // The reopened menu must show the stored pick: only the recorded time has lost its mark,
        // while its neighbour keeps it.
        QVERIFY(menu.run(rightClick));
        QVERIFY(!menu.entry(QStringLiteral("Show time recorded")).checked);
        QVERIFY(menu.entry(QStringLiteral("Show size recorded")).checked);
    }

    // The slot is called before any menu exists and with no position. The stored 4 differs from 0,
    // so a mask rebuilt from no entries would show up.
    void aReportWithoutAMenuIsIgnored()
    {
        settings().SetStatusBarLabels(4);
        AppStatusBar bar;
        QSignalSpy changed(&bar, &AppStatusBar::signal_statusLabelChanged);
        bar.slot_contextMenu(nullptr);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(settings().GetStatusBarLabels(), 4);
    }

    // In the last case 6 & 1 is 0 and the mask is not empty, so the field stays hidden.
    void aFieldShowsWhenTheMaskIsEmptyOrHoldsItsBit()
    {
        QVERIFY(AppStatusBar::isFieldShown(0, 16));
        QVERIFY(AppStatusBar::isFieldShown(2 | 4, 4));
        QVERIFY(!AppStatusBar::isFieldShown(2 | 4, 1));
    }
};

VELMORA_TEST_MAIN(TestAppStatusBar)
#include "test_appstatusbar.moc"
