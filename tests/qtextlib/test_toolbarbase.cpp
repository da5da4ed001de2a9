/*
 * Checks that a right click on a ToolBarBase reaches both its virtual showContextMenu and its
 * signal, once each and in screen coordinates. The bar sits in a real main window, because
 * QMainWindow would answer an unhandled context menu event with a menu of its own, which must not
 * happen.
 */
#include "qtextlib/toolbarbase.h"
#include "tests/support/testmain.h"

#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

using QT_EXT::ToolBarBase;

namespace {

class HookedToolBar : public ToolBarBase
{
public:
    using ToolBarBase::ToolBarBase;

    // Records the position and opens nothing, so a popup seen during the test cannot come from the
    // bar's hook.
    void showContextMenu(const QPoint& globalPos) override { hookPoints.append(globalPos); }

    QList<QPoint> hookPoints;
};

} // namespace

class TestToolBarBase : public QObject
{
    Q_OBJECT
private slots:
    void rightClicksReachTheHookAndSignalAtTheScreenPosition_data()
    {
        QTest::addColumn<bool>("titled");
        // The two rows go through different constructors, and both must set the bar up for right
        // clicks.
        QTest::newRow("built with a title") << true;
        QTest::newRow("built without a title") << false;
    }

    // The main window offers its own menu for events the bar leaves alone;
    // a menu that opens all the same is recorded and closed.
    void rightClicksReachTheHookAndSignalAtTheScreenPosition()
    {
        QFETCH(bool, titled);
        QMainWindow window;
        window.setCentralWidget(new QWidget(&window));
        auto* toolBar = titled ? new HookedToolBar(QStringLiteral("Stations"), &window) : new HookedToolBar(&window);
        toolBar->addAction(QStringLiteral("Play"));
        toolBar->addAction(QStringLiteral("Stop"));
        window.addToolBar(toolBar);
        window.resize(400, 300);
        // Away from the screen's corner, so that a position left in window coordinates would
        // differ from the expected one.
        window.move(70, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(toolBar, &ToolBarBase::signal_contextMenu);

        QString openedMenu;
        // Set up before the click, because a menu opened with exec would keep the click from
        // returning. It fires after 100 ms, within the 200 ms wait below.
        QTimer::singleShot(100, [&openedMenu] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                openedMenu = popup->metaObject()->className();
                popup->close();
            }
        });
        const QPoint inBar = toolBar->rect().center();
        // Sent to the window and not to the bar, so that Qt delivers it like a real click and
        // makes the context menu event itself. The position must therefore be in window
        // coordinates.
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, toolBar->mapTo(&window, inBar));
        QTest::qWait(200);

        const QPoint expected = toolBar->mapToGlobal(inBar);
        QCOMPARE(toolBar->hookPoints, QList<QPoint>{expected});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toPoint(), expected);
        // Comparing the class name, and not just a flag, lets a failure say which menu opened.
        QCOMPARE(openedMenu, QString());
    }
};

VELMORA_TEST_MAIN(TestToolBarBase)
#include "test_toolbarbase.moc"
