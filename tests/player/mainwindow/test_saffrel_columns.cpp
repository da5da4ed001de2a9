#include "player/panes/treebase.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using namespace WindowTesting;

namespace {

// The Last.fm list, two types the window always leaves out of a width
// change, and two ordinary station lists.
const QList<int> kListTypes{18, 19, 21, 1, 2};
const int kWidth = 100;
const int kNewWidth = 150;

enum class Change { Width, Move };

// Station list panes of a window, each with three columns of kWidth.
class StationLists
{
public:
    explicit StationLists(Saffrel& window)
    {
        for (int type : kListTypes) {
            auto* list = new TreeBase;
            list->setHeaderLabels({"Name", "Genre", "Bitrate"});
            list->header()->setStretchLastSection(false);
            for (int column = 0; column < 3; ++column)
                list->header()->resizeSection(column, kWidth);
            window.tabsFrame->addStationList(list, type, QString::number(type));
            m_lists.insert(type, list);
        }
    }
    TreeBase* list(int type) const { return m_lists.value(type); }

    // The user's change in the list of the type, repeated by the window.
    void change(Saffrel& window, int type, Change change) const
    {
        TreeBase* source = list(type);
        if (change == Change::Width) {
            source->header()->resizeSection(1, kNewWidth);
            window.updateTreeStationsColumnWidths(source, 1, kNewWidth);
        } else {
            // The list reports the move itself, as after the user's drag.
            source->header()->moveSection(2, 0);
        }
    }
    bool isChanged(int type, Change change) const
    {
        const QHeaderView* header = list(type)->header();
        return change == Change::Width ? header->sectionSize(1) == kNewWidth : header->visualIndex(2) == 0;
    }

private:
    QMap<int, TreeBase*> m_lists;
};

QByteArray storedState(TreeBase* list)
{
    return AppSettings::instance().GetTreeHeaderState(list);
}

// The next display tick that was not skipped for the busy window.
bool nextTick(Saffrel& window)
{
    QSignalSpy tick(window.displayTimer, &QTimer::timeout);
    do {
        if (!tick.wait(3000))
            return false;
    } while (window.isBusy());
    return true;
}

} // namespace

// A column changed in one station list changes the others, which store
// their layout at the next display tick.
class TestSaffrelColumns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }
    // Lists store their layout as they go: each case starts with none.
    void init()
    {
        for (int type : kListTypes) {
            TreeBase named;
            named.setObjectName(QStringLiteral("TreeBaseStations_%1").arg(type));
            named.setSaveOnClose(false);
            AppSettings::instance().removeTreeHeaderState(&named);
        }
    }

    void aColumnChangeReachesTheOtherStationLists_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("change");
        QTest::addColumn<QList<int>>("changed");
        QTest::newRow("width in type 18") << 18 << int(Change::Width) << QList<int>{18, 1, 2};
        QTest::newRow("width in another list") << 1 << int(Change::Width) << QList<int>{1, 2};
        QTest::newRow("move in another list") << 1 << int(Change::Move) << QList<int>{18, 19, 1, 2};
        QTest::newRow("move in type 18") << 18 << int(Change::Move) << QList<int>{18, 19, 1, 2};
        QTest::newRow("move in the Last.fm list") << 21 << int(Change::Move) << QList<int>{18, 19, 21, 1, 2};
    }

    void aColumnChangeReachesTheOtherStationLists()
    {
        QFETCH(int, source);
        QFETCH(int, change);
        QFETCH(QList<int>, changed);
        Saffrel window;
        StationLists lists(window);
        QList<std::shared_ptr<QSignalSpy>> echoes;
        for (int type : kListTypes) {
            echoes << std::make_shared<QSignalSpy>(lists.list(type), &TreeBase::signal_columnResized);
            echoes << std::make_shared<QSignalSpy>(lists.list(type), &TreeBase::signal_columnMoved);
        }
        lists.change(window, source, Change(change));
        for (int type : kListTypes)
            QVERIFY2(lists.isChanged(type, Change(change)) == changed.contains(type), qPrintable(QString::number(type)));
        // Only the user's own change is reported, never its repetitions.
        int reports = 0;
        for (const auto& spy : qAsConst(echoes))
            reports += spy->count();
        QCOMPARE(reports, 1);
        QVERIFY(window.isColumnsChanged());
    }

    void aMoveAndAWidthChangeInOneSecondAreStoredOnceAtTheNextTick()
    {
        Saffrel window;
        StationLists lists(window);
        lists.change(window, 1, Change::Move);
        lists.change(window, 1, Change::Width);
        QVERIFY(storedState(lists.list(2)).isEmpty());
        QVERIFY(nextTick(window));
        QVERIFY(!window.isColumnsChanged());

        // Each changed list is stored with both changes; the Last.fm list,
        // untouched by either, is not stored.
        TreeBase check;
        check.setHeaderLabels({"Name", "Genre", "Bitrate"});
        QVERIFY(check.header()->restoreState(storedState(lists.list(2))));
        QCOMPARE(check.header()->visualIndex(2), 0);
        QCOMPARE(check.header()->sectionSize(1), kNewWidth);
        QVERIFY(!storedState(lists.list(1)).isEmpty());
        QVERIFY(storedState(lists.list(21)).isEmpty());

        // Nothing changed since: the next tick, if the idle window still
        // ticks at all, stores nothing.
        AppSettings::instance().removeTreeHeaderState(lists.list(2));
        QVERIFY(!window.displayTimer->isActive() || nextTick(window));
        QVERIFY(storedState(lists.list(2)).isEmpty());
    }

    void listsAreStoredUnderTheirPaneType()
    {
        Saffrel window;
        StationLists lists(window);
        QCOMPARE(lists.list(21)->objectName(), QStringLiteral("TreeBaseStations_21"));
        QCOMPARE(window.tabsFrame->paneByType(21), lists.list(21));
    }
};

VELMORA_TEST_MAIN(TestSaffrelColumns)
#include "test_saffrel_columns.moc"
