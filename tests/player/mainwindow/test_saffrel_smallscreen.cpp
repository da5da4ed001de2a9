#include "player/dialogs/minipanel.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treelisttabs.h"
#include "player/panes/treetabsframe.h"
#include "qtextlib/qttoolbardialog.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"
#include "tests/support/windowmanager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

using namespace WindowTesting;

namespace {

// Every row of the view shows its label whole, in the part of the view
// its parents leave visible.
bool showsEveryRowWhole(const QAbstractItemView* view)
{
    return view->sizeHintForColumn(0) <= view->viewport()->visibleRegion().boundingRect().width();
}

// The list's first columns fit whole in its viewport.
bool showsColumnsWhole(const QTreeView* list, int columns)
{
    const QHeaderView* header = list->header();
    return header->sectionViewportPosition(columns - 1) + header->sectionSize(columns - 1)
        <= list->viewport()->width();
}

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window at the size it opens with, or filling the screen.
void showWindow(Saffrel& window, bool maximized)
{
    if (maximized)
        window.showMaximized();
    else
        window.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

// The window on a small laptop's screen (1366 x 768) with a window
// manager's frames: what a new user sees first shows whole and on screen.
class TestSaffrelSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Xvfb could not start");
        if (!m_windowManager.start())
            QSKIP("openbox could not start");
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    }

    void cleanupTestCase()
    {
        delete m_window;
        m_window = nullptr;
    }

    // The window sets its font on the panes once they are listed.
    void everyPaneNameShowsWhole_data() { addWindowSizes(); }
    void everyPaneNameShowsWhole()
    {
        QFETCH(bool, maximized);
        Saffrel& window = startedWindow();
        showWindow(window, maximized);
        const TreeListTabs* list = window.tabsFrame->paneList();
        QVERIFY(list->count() > 10);
        QTRY_VERIFY2(showsEveryRowWhole(list),
                     qPrintable(QStringLiteral("%1 of %2 shown").arg(list->sizeHintForColumn(0))
                                    .arg(list->viewport()->visibleRegion().boundingRect().width())));
    }

    // A first window (no size saved) gives the Favorites list beside the
    // station page room for its name and genre columns.
    void theFavoritesListShowsItsFirstTwoColumns()
    {
        Saffrel& window = startedWindow();
        showWindow(window, false);
        const TreeFavorites* list = window.favoritesFrame()->favoritesList();
        QVERIFY(list);
        QTRY_VERIFY2(list->isVisible() && showsColumnsWhole(list, 2),
                     qPrintable(QStringLiteral("viewport %1, second column ends at %2")
                                    .arg(list->viewport()->width())
                                    .arg(list->header()->sectionViewportPosition(1) + list->header()->sectionSize(1))));
        QVERIFY(screenArea().contains(window.frameGeometry()));
    }

    // Categories are names a user reads; the labels of both lists show
    // whole; the dialog stands on the screen.
    void theToolBarDialogShowsItsLabelsWhole_data() { addWindowSizes(); }
    void theToolBarDialogShowsItsLabelsWhole()
    {
        QFETCH(bool, maximized);
        Saffrel& window = startedWindow();
        showWindow(window, maximized);
        QStringList categories;
        bool whole = false;
        QRect frame;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QT_EXT::QtToolBarDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            static_cast<void>(QTest::qWaitForWindowExposed(dialog));
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("actionTree"));
            auto* current = dialog->findChild<QListWidget*>(QStringLiteral("currentToolBarList"));
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                if (tree->topLevelItem(i)->childCount() > 0)
                    categories << tree->topLevelItem(i)->text(0);
            }
            whole = showsEveryRowWhole(tree) && showsEveryRowWhole(current);
            frame = dialog->frameGeometry();
            dialog->reject();
        });
        window.showToolBarDialog();
        QVERIFY(!categories.isEmpty());
        QVERIFY2(!categories.contains(QStringLiteral("mainToolBar")), qPrintable(categories.join(", ")));
        QVERIFY(whole);
        QVERIFY(screenArea().contains(frame));
    }

    // The window manager frames the mini player after it was placed; the
    // frame too stays on the screen.
    void theMiniPlayerStaysOnTheScreen_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal") << 1;
        QTest::newRow("vertical") << 2;
    }
    void theMiniPlayerStaysOnTheScreen()
    {
        QFETCH(int, orientation);
        MiniPanel panel(orientation);
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // A busy window manager may frame the panel seconds after the show.
        QTRY_VERIFY_WITH_TIMEOUT(panel.frameGeometry().size() != panel.size(), 15000);
        QTRY_VERIFY2_WITH_TIMEOUT(screenArea().contains(panel.frameGeometry()),
                                  qPrintable(QStringLiteral("frame bottom %1 of %2")
                                                 .arg(panel.frameGeometry().bottom())
                                                 .arg(screenArea().bottom())),
                                  15000);
    }

private:
    static void addWindowSizes()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("the size it opens with") << false;
        QTest::newRow("the whole screen") << true;
    }

    // One window for the whole test, after its start-up, so that its
    // font has been applied.
    Saffrel& startedWindow()
    {
        if (!m_window)
            m_window = startOfflineWindow(kClosedDirectory);
        return *m_window;
    }

    TestSupport::WindowManager m_windowManager;
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN_X11_SCREEN(TestSaffrelSmallScreen, "1366x768x24")
#include "test_saffrel_smallscreen.moc"
