/*
 * Checks the window's layout and tool bar on a real X display, where sizes, fonts and clicks are
 * those of the platform. The tests go through shownWindow, which waits until the window is
 * exposed, because geometry and clicks mean little before that. Clicks go through the X server, so
 * their effects come later and are waited for.
 */
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/xtestmouse.h"
#include "tests/videoplayer/windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

int widthOf(MainWindow& window, const char* name)
{
    return window.findChild<QWidget*>(QLatin1String(name))->width();
}

QToolButton* toolButton(MainWindow& window, const char* actionName)
{
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    // The bar makes its buttons itself, so they are reached through their action. The cast gives
    // null if the bar holds another kind of widget for it.
    return qobject_cast<QToolButton*>(bar->widgetForAction(window.findChild<QAction*>(QLatin1String(actionName))));
}

} // namespace

// The window on a real display: laid out at the form's size (read back
// from the widgets), and its tool bar clicked through the X server.
class TestWindowOnScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Another platform plugin, such as offscreen, could run the code but not the clicks
        // through the X server, so the tests are skipped there.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("No X display (Xvfb)");
        m_fixture.setUp();
    }
    void cleanup() { m_fixture.reset(); }

    void theToolBarStandsRightOfThePages()
    {
        MainWindow& window = shownWindow();
        auto* bar = window.findChild<QToolBar*>(QStringLiteral("mainToolBar"));
        QCOMPARE(window.toolBarArea(bar), Qt::RightToolBarArea);
        QVERIFY(bar->geometry().left() > window.centralWidget()->geometry().right());
        for (QAction* action : bar->actions()) {
            QVERIFY(action->text() != QLatin1String("Lyrics"));
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            // A tool bar that runs out of room hides the buttons that do not fit, so this also
            // fails when the window is too low for all of them.
            QVERIFY2(button && button->isVisible(), qPrintable(action->text()));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            // The text stands under the icon, so a button narrower than its text would cut the
            // text off.
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(action->text()),
                     qPrintable(action->text()));
        }
    }

    void theStatusRowKeepsItsButtonsNarrow()
    {
        MainWindow& window = shownWindow();
        QVERIFY(widthOf(window, "btPlay") <= 64);
        QVERIFY(widthOf(window, "btStop") <= 24);
        QVERIFY(widthOf(window, "btNext") <= 24);
    }

    void everythingShownIsInsideTheWindow()
    {
        MainWindow& window = shownWindow();
        // readyWindow removes the saved window settings first, so this is the form's own size and
        // not one left by an earlier run.
        QCOMPARE(window.size(), QSize(586, 414));
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Windows of their own, such as menus, and hidden widgets, such as those on the pages
            // not in front, have no place to check here.
            if (widget->isWindow() || !widget->isVisible())
                continue;
            // A widget's geometry is relative to its parent, so its corner is mapped to the window
            // before the two areas are compared.
            const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            QVERIFY2(window.rect().contains(area),
                     qPrintable(QStringLiteral("%1 %2").arg(widget->objectName(), widget->metaObject()->className())));
        }
    }

    void aClickOnPlayerShowsThePlayer()
    {
        MainWindow& window = shownWindow();
        auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        // The player page is in front at the start, so another page is put there first; otherwise
        // the click could do nothing and the test still pass.
        pages->setCurrentWidget(window.searchPage());
        TestSupport::clickWidget(toolButton(window, "actionPlayer"));
        QTRY_COMPARE(pages->currentWidget(), window.playerPage());
    }

    // The Copy button opens its menu at once; its Title entry copies.
    void copyIsAMenuOfAddressAndTitle()
    {
        TestSupport::ModalBoxHelper boxes;
        MainWindow& window = shownWindow();
        window.slot_videoChanged(QStringLiteral("{\"id\":\"abc\",\"title\":\"T\"}"));
        TestSupport::PopupMenuHelper menu;
        // The click reaches the button through the X server, after it was given.
        const auto clickCopy = [&] {
            TestSupport::clickWidget(toolButton(window, "actionCopy"));
            // The click returns before the button acts on it. Waiting for the message box keeps
            // this step running until the menu has opened, Title was picked and the text was
            // copied.
            TestSupport::waitFor([&] { return !boxes.texts().isEmpty(); }, 10000);
        };
        QVERIFY(menu.run(clickCopy, QStringLiteral("Title")));
        QCOMPARE(menu.texts(), QStringList({"URL", "Title"}));
        // The helper's entries include the separator while its texts leave it out: URL, separator,
        // Title against URL, Title.
        QVERIFY(menu.entries().at(1).separator);
        QCOMPARE(boxes.texts(), QStringList{"T\nTitle copied to clipboard"});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("T"));
    }

private:
    MainWindow& shownWindow()
    {
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        // A timeout only warns and the window is still returned, so the calling test's own checks
        // decide the result.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not shown");
        return window;
    }

    WindowTesting::WindowFixture m_fixture;
};

VELMORA_TEST_MAIN_X11_SCREEN(TestWindowOnScreen, "1024x768x24")
#include "test_windowonscreen.moc"
