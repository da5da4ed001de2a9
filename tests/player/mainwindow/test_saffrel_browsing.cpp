/*
 * Checks that combo boxes and browse lists find the main window through setMainWindow() and use
 * its station tool bars and status bar. A case makes the window known before it builds the widget,
 * and takes it back before the window goes out of scope. The widgets are driven by their own
 * methods and signals, so no window has to be shown.
 */
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxtoolbars.h"
#include "player/panes/listtags.h"
#include "qtextlib/qttoolbarmanager.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QToolBar>

using namespace WindowTesting;

// QSignalSpy can record an argument of this pointer type only if the type is known to Qt's
// meta-type system; initTestCase() also registers it at run time.
Q_DECLARE_METATYPE(QListWidgetItem*)

namespace {

// The bar goes both into the window's layout and to the tool bar manager. The window is its parent
// and deletes it unless a case does so earlier.
QToolBar* addStationBar(Saffrel& window, const QString& title)
{
    auto* toolBar = new QToolBar(title, &window);
    toolBar->setObjectName(title);
    window.addToolBar(toolBar);
    window.toolBarManager()->addToolBar(toolBar, title);
    return toolBar;
}

QStringList titles(const QList<QToolBar*>& toolBars)
{
    QStringList all;
    for (const QToolBar* toolBar : toolBars)
        all << toolBar->windowTitle();
    return all;
}

} // namespace

// The combo boxes and browse lists reach the real window through its
// interface: its station tool bars and its status bar.
class TestSaffrelBrowsing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        qRegisterMetaType<QListWidgetItem*>();
    }

    void theToolBarComboListsTheWindowsStationToolBarsInOrder()
    {
        Saffrel window;
        setMainWindow(&window);
        addStationBar(window, "Rock");
        addStationBar(window, "Jazz");
        QList<QToolBar*> toolBars;
        window.getToolBars(toolBars);
        ComboBoxToolBars combo;
        QCOMPARE(combo.count(), toolBars.size());
        // Guards the loop below: two empty lists would match as well.
        QVERIFY(combo.count() >= 2);
        for (int i = 0; i < combo.count(); ++i) {
            QCOMPARE(combo.itemText(i), toolBars.at(i)->windowTitle());
            QCOMPARE(combo.toolBarAt(i), toolBars.at(i));
        }
        QVERIFY(titles(toolBars).contains("Rock"));
        QVERIFY(titles(toolBars).contains("Jazz"));
        combo.selectText("Jazz");
        QCOMPARE(combo.currentTitle(), QStringLiteral("Jazz"));
        // A title that is not in the list leaves the selection as it was, so "Jazz" stays current.
        combo.selectText("Blues");
        QCOMPARE(combo.currentTitle(), QStringLiteral("Jazz"));
        QVERIFY(!combo.toolBarAt(-1));
        setMainWindow(nullptr);
    }

    // The dialog holding the combo may stay open while the user removes a
    // tool bar.
    void aRemovedToolBarIsNoLongerHandedOut()
    {
        Saffrel window;
        setMainWindow(&window);
        QToolBar* removed = addStationBar(window, "Gone");
        ComboBoxToolBars combo;
        const int index = combo.findText("Gone");
        QCOMPARE(combo.toolBarAt(index), removed);
        // The manager lets go of the bar before it is deleted. The combo is not reloaded, so its
        // row for the bar remains, and that old index must now give null and an empty title.
        window.toolBarManager()->removeToolBar(removed);
        delete removed;
        QVERIFY(!combo.toolBarAt(index));
        combo.setCurrentIndex(index);
        QCOMPARE(combo.currentTitle(), QString());
        setMainWindow(nullptr);
    }

    // Relies on the other cases having set the main window back to null.
    void aComboWithoutAWindowIsEmpty()
    {
        ComboBoxToolBars combo;
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.currentTitle(), QString());
    }

    void aBrowseListShowsTheLastSelectionInTheStatusBar()
    {
        Saffrel window;
        setMainWindow(&window);
        ListTags list;
        list.loadList(false);
        QSignalSpy reported(&list, &ListWidgetBase::signal_timerSelChanged);
        // Two quick selections are reported through a timer. The status bar must then show row 3,
        // "BBC", and not row 0.
        list.setCurrentRow(0);
        list.setCurrentRow(3);
        QVERIFY(reported.wait());
        QCOMPARE(window.statusBar->currentMessage(), QStringLiteral("BBC"));
        setMainWindow(nullptr);
    }

    void aHighlightedComboRowShowsInTheStatusBar()
    {
        Saffrel window;
        setMainWindow(&window);
        ComboBoxCountries combo;
        combo.load(false);
        // The signal is emitted by hand, which stands for the highlight in an open popup.
        emit combo.textHighlighted(combo.itemText(0));
        QCOMPARE(window.statusBar->currentMessage(), QStringLiteral("Europe"));
        setMainWindow(nullptr);
    }
};

VELMORA_TEST_MAIN(TestSaffrelBrowsing)
#include "test_saffrel_browsing.moc"
