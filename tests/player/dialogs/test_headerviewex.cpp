/*
 * Checks the menu symbol that HeaderViewEx puts on a list's header. The symbol is a LabelClick
 * over the header's right end, and a left click on it must come out as the header's own signal.
 * The test shows a real tree list, checks the symbol's place and look, then sends it mouse clicks.
 */
#include "player/dialogs/headerviewex.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/scopedstylesheet.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

// The lists' column header: its menu symbol and what a click on it reports.
class TestHeaderViewEx : public QObject
{
    Q_OBJECT
private slots:
    void aLeftClickOnTheSymbolIsReportedAsTheHeaders()
    {
        QTreeWidget list;
        auto* head = new HeaderViewEx(&list);
        list.setHeader(head);
        list.setHeaderLabels({"Name", "Genre"});
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The symbol is a direct child of the list, not of the header, so its geometry can be
        // compared with the header's without mapping.
        auto* symbol = list.findChild<LabelClick*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(symbol);
        QVERIFY(head->isMenuSymbolVisible());
        QCOMPARE(symbol->geometry(), head->menuSymbolGeometry());
        QCOMPARE(symbol->width(), 17);
        QCOMPARE(symbol->geometry().right(), head->geometry().right());
        QVERIFY(!symbol->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(symbol->styleSheet(), headerLabelStyleSheet());
        QCOMPARE(head->cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy clicked(head, &HeaderViewEx::signal_mouseButtonLeft);
        InputEvents::click(*symbol, Qt::LeftButton, QPoint(3, 4));
        QCOMPARE(clicked.count(), 1);
        // The signal names the header as the clicked widget, though the symbol got the event; the
        // position is global.
        QCOMPARE(clicked.first().at(0).value<QWidget*>(), head);
        QCOMPARE(clicked.first().at(1).toPoint(), symbol->mapToGlobal(QPoint(3, 4)));
        InputEvents::click(*symbol, Qt::RightButton, QPoint(3, 4));
        // Still one: the right click must not add a signal.
        QCOMPARE(clicked.count(), 1);
    }
};

VELMORA_TEST_MAIN(TestHeaderViewEx)
#include "test_headerviewex.moc"
