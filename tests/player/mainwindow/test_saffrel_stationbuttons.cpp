/*
 * Sends mouse events to the station buttons of a real, visible window and checks which action
 * follows: playing, a menu or a drag. init builds the window anew for each test with two station
 * tool bars, and the tests read the bars' contents back through stationButtons and stationNames.
 * Menus and drags run loops of their own that block the sender, so whatever must happen inside
 * them is queued or registered beforehand. Drag results are checked twice, on the bars and in the
 * stored tool bar presets.
 */
#include "player/dialogs/apptoolbar.h"
#include "player/dialogs/apptoolbarbutton.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treestations.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewrapper.h"
#include "player/storage/presets.h"
#include "qtextlib/qttoolbarmanager.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QWidgetAction>

#include <functional>
#include <map>
#include <memory>

using namespace WindowTesting;

namespace StationButtonsTest {

const QString kUrl = QStringLiteral("http://127.0.0.1:9/radio");

// Goes through the bar's actions, so the buttons come in the order the bar shows them. Each button
// sits in a QWidgetAction; separators, plain actions and other widgets fail one of the two casts
// and are skipped.
QList<AppToolBarButton*> stationButtons(const QToolBar* toolBar)
{
    QList<AppToolBarButton*> buttons;
    const QList<QAction*> actions = toolBar->actions();
    for (QAction* action : actions) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        if (auto* button = widgetAction ? qobject_cast<AppToolBarButton*>(widgetAction->defaultWidget()) : nullptr)
            buttons << button;
    }
    return buttons;
}

// Each button on the bar must have a station, since preset() is dereferenced unchecked.
QStringList stationNames(const QToolBar* toolBar)
{
    QStringList names;
    for (const AppToolBarButton* button : stationButtons(toolBar))
        names << button->preset()->stationName();
    return names;
}

// Moves the dragged station over a global point and lets it go there, as
// the mouse does while the drag's own loop runs.
void dropAt(const QPoint& global)
{
    // Null when none of the program's windows lies under the point, and then there is nothing to
    // send the events to.
    QWindow* target = QGuiApplication::topLevelAt(global);
    QVERIFY(target);
    const QPoint local = target->mapFromGlobal(global);
    QTest::mouseMove(target, local);
    // The second move is one pixel further, so there is a real change of position over the target
    // even if the pointer already stood at the point. The release uses this last position.
    QTest::mouseMove(target, local + QPoint(1, 0));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local + QPoint(1, 0));
}

// Another program's window that takes stations.
class StationTaker : public QWidget
{
public:
    StationTaker()
    {
        setAcceptDrops(true);
        // Starts at y 520, below the test window's area, which init places at 0 to 480, so that a
        // point in one does not hit the other.
        setGeometry(20, 520, 200, 60);
    }
    // Tells a drop that was taken here from one that went nowhere; in both cases the button stays
    // on its bar.
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    // Accepted on every move as well as on entering, because Qt delivers the drop only where the
    // drag was last accepted.
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        ++drops;
        event->acceptProposedAction();
    }
};

} // namespace StationButtonsTest

using namespace StationButtonsTest;

// The station buttons of the window's tool bars: a click plays, a right
// click opens the station's menu, a drag moves the button to another
// station tool bar; the bars' menu shows and hides them.
class TestSaffrelStationButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        // QSignalSpy stores signal arguments as QVariant, which needs the pointer type to be known
        // to the meta-type system.
        qRegisterMetaType<Preset*>();
    }

    // Two station tool bars, "Alpha" and "Bravo" on the first, "Charlie"
    // on the second; the start-up done first, so it does not come halfway.
    void init()
    {
        // The empty list is saved before the window is built, so stations that an earlier test
        // left on the bars do not come back with it.
        Saffrel::toolbarPresets().clear();
        Saffrel::toolbarPresets().save();
        m_boxes = std::make_unique<TestSupport::ModalBoxHelper>();
        m_window = std::make_unique<Saffrel>();
        setMainWindow(m_window.get());
        m_window->slot_selectFavs();
        // The start-up goes on after the slot returns, until the directory's answer is in. Only
        // then is the window's layout left to the test.
        QVERIFY(TestSupport::waitFor([this] { return m_window->isOffline(); }, 10000));
        // The window is the parent and therefore the owner; m_second only points to the bar.
        m_second = new AppToolBar(m_window.get());
        m_second->setObjectName("secondBar");
        m_second->setWindowTitle("Second");
        // Puts the second bar on a row of its own, which leaves free space to the right of its
        // buttons for the drop in aDraggedButton.
        m_window->addToolBarBreak();
        m_window->addToolBar(m_second);
        m_window->toolBarManager()->addToolBar(m_second, "secondBar");
        m_window->setGeometry(0, 0, 760, 480);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        for (const char* name : {"Alpha", "Bravo"}) {
            Preset station = PlayingTesting::station(name, {kUrl});
            QVERIFY(m_window->addStationToToolBar(m_window->mainToolBar, &station, false));
        }
        Preset charlie = PlayingTesting::station("Charlie", {kUrl});
        QVERIFY(m_window->addStationToToolBar(m_second, &charlie, false));
        // value(0) gives null for an empty list, so the condition can be tried before the button
        // exists. first() is reached only when there is one.
        QTRY_VERIFY(stationButtons(m_second).value(0) && stationButtons(m_second).first()->isVisible());
    }
    void cleanup()
    {
        // The global pointer is cleared before the window goes, so it never refers to a destroyed
        // one. The box helper goes last and still covers boxes opened while the window closes.
        setMainWindow(nullptr);
        m_window.reset();
        m_boxes.reset();
    }

    void theMouseOnAButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("drag");
        QTest::newRow("click") << int(Qt::LeftButton) << 0 << true << false << false;
        // The rows mark the limits of a click: none or one move still plays, the second move
        // cancels the click without starting a drag, and the third starts the drag.
        QTest::newRow("one move") << int(Qt::LeftButton) << 1 << true << false << false;
        QTest::newRow("two moves") << int(Qt::LeftButton) << 2 << false << false << false;
        QTest::newRow("three moves") << int(Qt::LeftButton) << 3 << false << false << true;
        QTest::newRow("right press") << int(Qt::RightButton) << 0 << false << true << false;
    }
    void theMouseOnAButton()
    {
        QFETCH(int, button);
        QFETCH(int, moves);
        QFETCH(bool, plays);
        QFETCH(bool, menu);
        QFETCH(bool, drag);
        AppToolBarButton* alpha = stationButtons(m_window->mainToolBar).first();
        QSignalSpy played(alpha, &AppToolBarButton::signal_play);
        bool dragged = false;
        TestSupport::PopupMenuHelper menus;
        const auto mouseButton = Qt::MouseButton(button);
        // The whole gesture runs inside the helper, because a menu opened by the press would
        // otherwise block here with nobody to close it.
        const bool opened = menus.run([&] {
            InputEvents::mouseAtCentre(alpha, QEvent::MouseButtonPress, mouseButton);
            for (int i = 0; i < moves; ++i) {
                // Index 2 is the third move, the one that starts the drag and does not return
                // until the drag is over, so the timer has to be queued before it is sent. With
                // two moves the index ends at 1 and no timer is set.
                if (i == 2) {
                    // Inside the drag's loop: note it and call it off.
                    QTimer::singleShot(0, alpha, [&] {
                        // The QDrag is a child of the button while the drag runs. It is looked for
                        // here, because it may be gone once the drag has ended.
                        dragged = alpha->findChild<QDrag*>() != nullptr;
                        QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
                    });
                }
                InputEvents::mouseAtCentre(alpha, QEvent::MouseMove, Qt::NoButton);
            }
            InputEvents::mouseAtCentre(alpha, QEvent::MouseButtonRelease, mouseButton);
        });
        QCOMPARE(played.count(), plays ? 1 : 0);
        QCOMPARE(opened, menu);
        QCOMPARE(dragged, drag);
        if (menu) {
            QCOMPARE(menus.texts().value(0), QString("Play - Alpha"));
            QCOMPARE(menus.position(), alpha->mapToGlobal(alpha->rect().center()));
        }
        // A called-off drag leaves the button in place.
        QCOMPARE(stationNames(m_window->mainToolBar), QStringList({"Alpha", "Bravo"}));
    }

    // Repeats the gestures that open the menu, start a drag or play on a button with a station. No
    // Escape is queued, as no drag is expected to need it.
    void aButtonWithoutStationDoesNothing()
    {
        AppToolBarButton empty(m_window->mainToolBar);
        QSignalSpy played(&empty, &AppToolBarButton::signal_play);
        TestSupport::PopupMenuHelper menus;
        QVERIFY(!menus.run([&] {
            InputEvents::mouseAtCentre(&empty, QEvent::MouseButtonPress, Qt::RightButton);
            InputEvents::mouseAtCentre(&empty, QEvent::MouseButtonRelease, Qt::RightButton);
            InputEvents::mouseAtCentre(&empty, QEvent::MouseButtonPress, Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                InputEvents::mouseAtCentre(&empty, QEvent::MouseMove, Qt::NoButton);
            InputEvents::mouseAtCentre(&empty, QEvent::MouseButtonRelease, Qt::LeftButton);
        }));
        QCOMPARE(played.count(), 0);
        QVERIFY(!empty.findChild<QDrag*>());
    }

    // Only a station tool bar of the window takes the button; anywhere
    // else it stays where it was.
    void aDraggedButton_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        // The moved button goes behind those already there: "Alpha" leaves the first bar and
        // follows "Charlie" on the second.
        QTest::newRow("the other tool bar")
            << "second bar" << QStringList({"Bravo"}) << QStringList({"Charlie", "Alpha"});
        QTest::newRow("a station list") << "station list" << QStringList({"Alpha", "Bravo"}) << QStringList({"Charlie"});
        QTest::newRow("the window's menu bar")
            << "menu bar" << QStringList({"Alpha", "Bravo"}) << QStringList({"Charlie"});
        QTest::newRow("another program") << "program" << QStringList({"Alpha", "Bravo"}) << QStringList({"Charlie"});
    }
    void aDraggedButton()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        StationTaker program;
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program));
        m_window->showPane(TreeTabsFrame::FavoritesPane, false);
        QWidget* list = m_window->tabsFrame->wrapper(TreeTabsFrame::FavoritesPane)->tree();
        QTRY_VERIFY(list->isVisible());
        // Built only after the list is visible, as the points are taken from the widgets' real
        // places. The qualified call picks QMainWindow's own menuBar(), whatever the derived class
        // declares under that name.
        const std::map<QString, QWidget*> targets = {{"second bar", m_second},
                                                     {"station list", list},
                                                     {"menu bar", m_window->QMainWindow::menuBar()},
                                                     {"program", &program}};
        QWidget* over = targets.at(target);
        // On the second bar the point is 10 pixels from the right edge, at x 750 for a bar 760
        // wide, so it lies past the "Charlie" button. The other targets are hit in the centre.
        const QPoint global = over == m_second ? m_second->mapToGlobal(QPoint(m_second->width() - 10, m_second->height() / 2))
                                               : over->mapToGlobal(over->rect().center());
        AppToolBarButton* alpha = stationButtons(m_window->mainToolBar).first();
        // Queued before the press, because the third move below blocks in the drag's loop; the
        // timer fires there and brings the drop that ends it.
        QTimer::singleShot(0, alpha, [global] { dropAt(global); });
        InputEvents::mouseAtCentre(alpha, QEvent::MouseButtonPress, Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            InputEvents::mouseAtCentre(alpha, QEvent::MouseMove, Qt::NoButton);
        QCOMPARE(program.drops, target == "program" ? 1 : 0);
        QTRY_COMPARE(stationNames(m_second), second);
        QTRY_COMPARE(stationNames(m_window->mainToolBar), first);
        // Checked again once the first bar has settled, so that a change arriving late on the
        // second bar does not go unnoticed.
        QCOMPARE(stationNames(m_second), second);
        // A fresh list loaded from storage shows that the move was saved and not just displayed.
        // The bar is recorded by its object name, "secondBar", and not by its title "Second".
        Presets stored;
        stored.setName("toolbar", false);
        stored.load(true);
        QCOMPARE(stored.find(PlayingTesting::station("Alpha", {kUrl}).stationId())->toolbar(),
                 QString(target == "second bar" ? "secondBar" : "mainToolBar"));
    }

    void theToolBarMenuShowsAndHidesTheBars_data()
    {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<bool>("mainVisible");
        QTest::addColumn<bool>("secondVisible");
        QTest::newRow("the hidden one") << "Second" << true << true;
        // "Main" is replaced by the bar's real title further down. An empty choice closes the menu
        // without picking an entry, so both bars stay as they were.
        QTest::newRow("a visible one") << "Main" << false << false;
        QTest::newRow("nothing") << "" << true << false;
    }
    void theToolBarMenuShowsAndHidesTheBars()
    {
        QFETCH(QString, choose);
        QFETCH(bool, mainVisible);
        QFETCH(bool, secondVisible);
        // A bar an earlier case hid comes back hidden with the saved layout.
        m_window->mainToolBar->show();
        m_second->hide();
        QList<QToolBar*> bars;
        m_window->getToolBars(bars);
        QStringList expected;
        for (const QToolBar* bar : qAsConst(bars))
            expected << bar->windowTitle();
        // The configure entry comes after all the bars, whose entries follow the order getToolBars
        // gives.
        expected << "Configure toolbars...";
        const QString chosen = choose == "Main" ? m_window->mainToolBar->windowTitle() : choose;
        TestSupport::PopupMenuHelper menus;
        auto* first = qobject_cast<AppToolBar*>(m_window->mainToolBar);
        QVERIFY(menus.run([&] { first->showContextMenu(QPoint(30, 40)); }, chosen));
        QCOMPARE(menus.texts(), expected);
        // The point arrives unchanged, so showContextMenu takes it as given and does not map it
        // from the bar's coordinates.
        QCOMPARE(menus.position(), QPoint(30, 40));
        // The marks are those the menu had while open. In the row that hides the main bar its
        // entry was still checked, although the bar is hidden by now.
        QVERIFY(menus.entry(m_window->mainToolBar->windowTitle()).checked);
        QVERIFY(!menus.entry("Second").checked);
        QVERIFY(menus.entry("Second").checkable);
        QCOMPARE(m_window->mainToolBar->isVisible(), mainVisible);
        QCOMPARE(m_second->isVisible(), secondVisible);
    }

    void configureToolbarsOpensTheDialogOverTheBar()
    {
        QWidget* parent = nullptr;
        // Registered before the menu runs, since the dialog opens as a result of the choice. The
        // parent is noted while the dialog still exists, and rejecting it lets the program go on.
        m_boxes->onDialog("QtToolBarDialog", [&parent](QDialog* dialog) {
            parent = dialog->parentWidget();
            dialog->reject();
        });
        TestSupport::PopupMenuHelper menus;
        QVERIFY(menus.run([this] { m_second->showContextMenu(QPoint(10, 10)); }, "Configure toolbars..."));
        // Tried repeatedly, because the dialog may open only after the menu has closed. The cast
        // gives both sides the same type, as the comparison requires.
        QTRY_COMPARE(parent, static_cast<QWidget*>(m_second));
    }

private:
    // Declared before the window, so that even without cleanup the window would be destroyed
    // first, members being destroyed in reverse order.
    std::unique_ptr<TestSupport::ModalBoxHelper> m_boxes;
    std::unique_ptr<Saffrel> m_window;
    AppToolBar* m_second = nullptr;
};

// A drag needs a display: the offscreen platform calls every drag off.
VELMORA_TEST_MAIN_X11(TestSaffrelStationButtons)
#include "test_saffrel_stationbuttons.moc"
