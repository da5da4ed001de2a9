/*
 * Checks the bookkeeping of a tool bar manager against the actions its bars really hold. Each case
 * builds a fresh ToolBarBench, registers actions and default bars through it, changes them through
 * the full manager and then compares both sides as name lists, in which "|" is a separator.
 * Because the manager's lists and the bars can drift apart, many cases check the two together.
 * QPointer guards show whether a bar or separator was destroyed or merely taken off.
 */
#include "qtextlib/toolbarbase.h"
#include "tests/qtextlib/toolbartesting.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidgetAction>

using QT_EXT::QtFullToolBarManager;

namespace {

// Returns the first separator in bar order, or null if the bar has none. The cases use it to
// follow one separator object across rebuilds, which name lists can't do because each separator
// reads as "|".
QAction* separatorOf(const QToolBar* toolBar)
{
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            return action;
    }
    return nullptr;
}

// The action belongs to the parent, and QWidgetAction takes ownership of the line edit, so neither
// needs deleting by the caller.
QWidgetAction* widgetAction(QWidget* parent, const QString& name)
{
    auto* action = new QWidgetAction(parent);
    action->setObjectName(name);
    action->setDefaultWidget(new QLineEdit);
    return action;
}

} // namespace

class TestQtFullToolBarManager : public QObject
{
    Q_OBJECT
private slots:
    void aDefaultToolBarIsRegisteredWithItsActionsAndSeparators()
    {
        ToolBarBench bench;
        QAction* play = bench.action("play");
        QAction* stop = bench.action("stop");
        // A null entry in an action list stands for a separator, so {play, nullptr, stop} is
        // expected back as "play", "|", "stop".
        QToolBar* bar = bench.defaultToolBar("main", {play, nullptr, stop}, "Player");

        QtFullToolBarManager* full = bench.full();
        QCOMPARE(names(full->actionsOfToolBar(bar)), (QStringList{"play", "|", "stop"}));
        QCOMPARE(names(full->defaultToolBars().value(bar)), (QStringList{"play", "|", "stop"}));
        QCOMPARE(full->categories(), QStringList{"Player"});
        // The separator has a place in the bar's list but not in the category, which holds
        // registered actions only.
        QCOMPARE(names(full->categoryActions("Player")), (QStringList{"play", "stop"}));
        QCOMPARE(full->actionCategory(stop), QStringLiteral("Player"));
        QVERIFY(full->isDefaultToolBar(bar));
        QCOMPARE(bench.manager->toolBars(), QList<QToolBar*>{bar});
    }

    void anActionIsRegisteredOnceAndSeparatorsNever()
    {
        ToolBarBench bench;
        QAction* play = bench.action("play");
        auto* separator = new QAction(&bench.window);
        separator->setSeparator(true);
        bench.manager->addAction(play, "Player");
        // The first category wins: a second registration is ignored, so "Extra" must not even
        // appear as an empty category. The separator and the null action below are dropped in the
        // same way.
        bench.manager->addAction(play, "Extra");
        bench.manager->addAction(separator, "Extra");
        bench.manager->addAction(nullptr, "Extra");

        QCOMPARE(bench.full()->categories(), QStringList{"Player"});
        QCOMPARE(bench.full()->actions(), QSet<QAction*>{play});
    }

    void separatorsTheBarCarriedAreReplacedOnRebuild()
    {
        ToolBarBench bench;
        QAction* play = bench.action("play");
        QToolBar* bar = bench.defaultToolBar("main", {play, nullptr}, "Player");
        // The guard must be taken before the rebuild; it turns null when the separator is deleted,
        // which a plain pointer could not show.
        QPointer<QAction> original = separatorOf(bar);

        bench.full()->setToolBar(bar, {nullptr, play});
        QVERIFY(original.isNull());
        QCOMPARE(shown(bar), (QStringList{"|", "play"}));
    }

    void setToolBarDropsDuplicatesAndUnregisteredActions()
    {
        ToolBarBench bench;
        QAction* a = bench.action("A");
        QAction* b = bench.action("B");
        // The bar starts empty and only A gets registered, so B is unknown to the manager when it
        // turns up in the lists below.
        QToolBar* bar = bench.defaultToolBar("main", {}, "Player");
        bench.manager->addAction(a, "Player");

        // The second A and the unregistered B fall out, leaving "A" and "|", both in the manager's
        // list and on the bar.
        bench.full()->setToolBar(bar, {a, a, nullptr, b});
        QCOMPARE(names(bench.full()->actionsOfToolBar(bar)), (QStringList{"A", "|"}));
        QCOMPARE(shown(bar), (QStringList{"A", "|"}));
        QPointer<QAction> separator = separatorOf(bar);

        // This list equals what the bar already holds, so the bar must be left alone: the same
        // separator object has to survive, not just an equal one.
        bench.full()->setToolBar(bar, {a, nullptr});
        QVERIFY(!separator.isNull());
        QCOMPARE(separatorOf(bar), separator.data());

        // Filtering gives the same two entries again, but this time the bar is expected to be
        // rebuilt, with a new separator in place of the old one.
        bench.full()->setToolBar(bar, {a, a, nullptr, b});
        QVERIFY(separator.isNull());
        QCOMPARE(shown(bar), (QStringList{"A", "|"}));
    }

    void customToolBarsTakeTheSmallestFreeNumber()
    {
        ToolBarBench bench;
        QtFullToolBarManager* full = bench.full();
        QToolBar* first = full->createToolBar("Mine");
        QToolBar* second = full->createToolBar("Yours");
        QCOMPARE(first->objectName(), QStringLiteral("_Custom_Toolbar_1"));
        QCOMPARE(second->objectName(), QStringLiteral("_Custom_Toolbar_2"));

        // The bar is destroyed inside deleteToolBar, with no event loop in between, so "first"
        // must not be used after the call.
        QPointer<QToolBar> deleted = first;
        full->deleteToolBar(first);
        QVERIFY(deleted.isNull());
        // Number 2 is still taken and 1 has become free, so the next bar gets 1 rather than 3.
        // Names of deleted bars are therefore reused.
        QCOMPARE(full->createToolBar("Again")->objectName(), QStringLiteral("_Custom_Toolbar_1"));
    }

    void aCustomToolBarIsAToolBarBaseInTheTopArea()
    {
        ToolBarBench bench;
        bench.toolBar("unmanaged", {});
        QToolBar* bar = bench.full()->createToolBar("Mine");
        QVERIFY(qobject_cast<QT_EXT::ToolBarBase*>(bar));
        QCOMPARE(bar->windowTitle(), QStringLiteral("Mine"));
        QCOMPARE(bar->parent(), &bench.window);
        QCOMPARE(bench.window.toolBarArea(bar), Qt::TopToolBarArea);
        QVERIFY(bench.manager->toolBars().contains(bar));
        QVERIFY(bench.full()->actionsOfToolBar(bar).isEmpty());
    }

    void noCustomToolBarWithoutAMainWindow()
    {
        // This manager is created without the bench and so knows no main window; the result is
        // null instead of a bar without a parent. The cast gives QCOMPARE two operands of the same
        // type.
        QtFullToolBarManager full;
        QCOMPARE(full.createToolBar("Mine"), static_cast<QToolBar*>(nullptr));
    }

    void defaultToolBarsAreNeverDeleted()
    {
        ToolBarBench bench;
        QAction* play = bench.action("play");
        QToolBar* bar = bench.defaultToolBar("main", {play}, "Player");
        QPointer<QToolBar> guard = bar;
        // Neither a direct delete nor a full reset, which does delete custom bars, may destroy a
        // default bar or lose its actions.
        bench.full()->deleteToolBar(bar);
        bench.full()->resetAllToolBars();
        QVERIFY(!guard.isNull());
        QVERIFY(bench.manager->toolBars().contains(bar));
        QCOMPARE(shown(bar), QStringList{"play"});
    }

    void resettingBringsTheDefaultListsBackAndDeletesCustomBars()
    {
        ToolBarBench bench;
        QAction* play = bench.action("play");
        QAction* stop = bench.action("stop");
        QToolBar* bar = bench.defaultToolBar("main", {play, nullptr, stop}, "Player");
        QtFullToolBarManager* full = bench.full();
        // Both bars are changed first, so the reset has real work to do: the default bar must
        // regain its separator and "play", while the custom bar must vanish although it holds an
        // action.
        full->setToolBar(bar, {stop});
        QPointer<QToolBar> custom = full->createToolBar("Mine");
        full->setToolBar(custom, {play});

        full->resetAllToolBars();
        QVERIFY(custom.isNull());
        QCOMPARE(shown(bar), (QStringList{"play", "|", "stop"}));
        QCOMPARE(bench.manager->toolBars(), QList<QToolBar*>{bar});
    }

    void removingAnActionTakesItOffEveryBarAndItsLastCategory()
    {
        ToolBarBench bench;
        QAction* play = bench.action("play");
        QAction* mute = bench.action("mute");
        QToolBar* bar = bench.defaultToolBar("main", {play, mute}, "Player");
        // Registering the bar has put "mute" into "Player". It has to be removed before it can
        // join "Extra", since adding an action that is already registered changes nothing.
        bench.manager->removeAction(mute);
        bench.manager->addAction(mute, "Extra");
        QtFullToolBarManager* full = bench.full();
        QToolBar* custom = full->createToolBar("Mine");
        full->setToolBar(custom, {mute, play});
        // "Extra" is listed first although it was created after "Player", so the order is not that
        // of registration.
        QCOMPARE(full->categories(), (QStringList{"Extra", "Player"}));

        // "mute" was the only action in "Extra", so the category goes with it. The action must
        // also leave the custom bar and the default list, or a later reset could bring back an
        // unregistered action.
        bench.manager->removeAction(mute);
        QCOMPARE(full->categories(), QStringList{"Player"});
        QCOMPARE(shown(bar), QStringList{"play"});
        QCOMPARE(shown(custom), QStringList{"play"});
        QCOMPARE(names(full->actionsOfToolBar(custom)), QStringList{"play"});
        QCOMPARE(names(full->defaultToolBars().value(bar)), QStringList{"play"});
        QVERIFY(!full->actions().contains(mute));
    }

    void anUnregisteredDefaultToolBarKeepsItsDefaultListUnmanaged()
    {
        ToolBarBench bench;
        QAction* play = bench.action("play");
        QAction* stop = bench.action("stop");
        QToolBar* bar = bench.defaultToolBar("main", {play, nullptr, stop}, "Player");
        bench.full()->setToolBar(bar, {stop});

        // The bar held only "stop" at this point. Unregistering first restores the default list on
        // the bar and then forgets the bar, its actions and their category, so the bar stays
        // usable without the manager.
        bench.manager->removeToolBar(bar);
        QCOMPARE(shown(bar), (QStringList{"play", "|", "stop"}));
        QVERIFY(bench.manager->toolBars().isEmpty());
        QVERIFY(bench.full()->actions().isEmpty());
        QVERIFY(bench.full()->categories().isEmpty());
    }

    void aWidgetSitsOnTheLastBarThatTookIt()
    {
        ToolBarBench bench;
        // A default widget has one parent at a time, so unlike a plain action it can't be shown on
        // several bars at once.
        QWidgetAction* search = widgetAction(&bench.window, "search");
        QAction* play = bench.action("play");
        QToolBar* bar = bench.defaultToolBar("main", {play, search}, "Player");
        QtFullToolBarManager* full = bench.full();
        QVERIFY(full->isWidgetAction(search));
        QVERIFY(!full->isWidgetAction(play));
        QToolBar* first = full->createToolBar("First");
        QToolBar* second = full->createToolBar("Second");

        // Taking "search" for one bar removes it from the bar that had it, in the manager's list
        // as well as on screen. The widget's parent shows where it really sits.
        full->setToolBar(first, {search});
        QCOMPARE(shown(bar), QStringList{"play"});
        QCOMPARE(names(full->actionsOfToolBar(bar)), QStringList{"play"});
        QCOMPARE(search->defaultWidget()->parent(), first);

        full->setToolBar(second, {search});
        QCOMPARE(shown(first), QStringList());
        QCOMPARE(names(full->actionsOfToolBar(first)), QStringList());
        QCOMPARE(search->defaultWidget()->parent(), second);

        // A default bar follows the same rule when it takes the widget back: the custom bar loses
        // it, whichever kind of bar asked last.
        full->setToolBar(bar, {play, search});
        QCOMPARE(shown(second), QStringList());
        QCOMPARE(search->defaultWidget()->parent(), bar);
    }
};

VELMORA_TEST_MAIN(TestQtFullToolBarManager)
#include "test_qtfulltoolbarmanager.moc"
