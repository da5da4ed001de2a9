/*
 * Drives a TreeStations widget over a list of three stations and checks what its model shows,
 * which signals it sends and what it changes in the records. A typical case fills a PresetList,
 * settles grouping on the view and only then calls setStationList, which sorts and groups the
 * stations. The view works on the caller's own records and reorders the caller's list, so a
 * position such as stations.at(0) can mean another station after that call. AppSettings is one
 * instance shared by the whole run, so values set there outlive a case unless they are set again.
 */
#include "player/panes/stationsmodel.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"

#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>

using PresetListTesting::PresetList;
using PresetListTesting::useOwnProgramFolder;

namespace {

// A list as a pane builds one, with its own settings name.
class SortedStationList : public TreeStations
{
public:
    explicit SortedStationList(bool played = false, int groupColumn = -1)
    {
        // The counter names the lists TreeStationsTest1, TreeStationsTest2 and so on, so no two of
        // them in one run share a settings name. initTree stays last, after the name, the played
        // flag and the group column are in place.
        static int count = 0;
        setObjectName(QStringLiteral("TreeStationsTest%1").arg(++count));
        setShowPlayed(played);
        setGroupColumn(groupColumn);
        resize(700, 400);
        initTree();
    }
    using TreeStations::adjustGroupColumn;
};

// The values keep different matches apart: "Beta 128" has 128 in its name but a bit rate of 64,
// while Alpha has the bit rate 128 and no digit in its name. Alpha and Gamma share Spain, so
// grouping by country gives two groups.
void fillThree(PresetList& list)
{
    list.add("s1", "Alpha", "Jazz", "Spain", 128)->setPlayCount(3);
    list.add("s2", "Beta 128", "Pop", "France", 64)->setPlayCount(40);
    list.add("s3", "Gamma", "Rock", "Spain", 320)->setPlayCount(7);
}

// Reads column 0 and opens one level of groups: a row with children adds the children's texts and
// not its own, a row without children adds itself. It works for flat and grouped lists alike, but
// a group inside a group would appear under its own name.
QStringList shownNames(const TreeStations& view)
{
    QStringList names;
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->hasChildren(index)) {
            for (int child = 0; child < model->rowCount(index); ++child)
                names << model->index(child, 0, index).data().toString();
        } else {
            names << index.data().toString();
        }
    }
    return names;
}

} // namespace

// The model-based station list: columns, sorting, filtering, keys,
// selection, activation and drops.
class TestTreeStations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useOwnProgramFolder();
        // QSignalSpy can store only argument types known to the meta-object system, so Preset* is
        // registered before a case spies on signal_selChanged.
        qRegisterMetaType<Preset*>();
    }
    // Qt Test runs init before each test function and each data row, so every case starts from
    // group column 2, whatever ran before it.
    void init() { AppSettings::instance().SetGroupColumnSearch(2); }

    void aListWithPlayedStartsSortedByPlayedDescending()
    {
        PresetList list;
        fillThree(list);
        SortedStationList view(true);
        view.setStationList(&list.stations);
        QCOMPARE(view.stationsModel()->columnId(view.sortColumn()), int(StationsModel::ColumnPlayed));
        // 1 is Qt::DescendingOrder. The play counts 40, 7 and 3 give Beta 128, Gamma, Alpha, and
        // the names come from the list, not the view, which shows that the caller's list itself is
        // sorted.
        QCOMPARE(view.sortOrder(), 1);
        QCOMPARE(view.header()->sortIndicatorSection(), view.sortColumn());
        QCOMPARE(list.names(), (QStringList{"Beta 128", "Gamma", "Alpha"}));
    }

    void aPlainListStartsGroupedByCountry()
    {
        PresetList list;
        fillThree(list);
        TreeStations view;
        view.setObjectName("TreeStationsPlain");
        view.initTree();
        view.setStationList(&list.stations);
        QCOMPARE(view.stationsModel()->columnId(view.sortColumn()), int(StationsModel::ColumnLocation));
        QVERIFY(view.stationsModel()->isGrouped());
        // The top rows are countries: Spain with Alpha and Gamma, and France with Beta 128.
        QCOMPARE(view.model()->rowCount(), 2);
        QCOMPARE(view.indentation(), 12);
    }

    void typedKeysStartOrResetTheFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // An empty text in this column stands for "no start signal expected", so Ctrl+K and F5
        // expect neither a start nor a reset.
        QTest::addColumn<QString>("started");
        QTest::addColumn<bool>("reset");
        QTest::newRow("letter") << int(Qt::Key_K) << 0 << "K" << false;
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << "7" << false;
        QTest::newRow("ctrl+letter") << int(Qt::Key_K) << int(Qt::ControlModifier) << "" << false;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "" << false;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "" << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "" << true;
    }
    void typedKeysStartOrResetTheFilter()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, started);
        QFETCH(bool, reset);
        PresetList list;
        fillThree(list);
        SortedStationList view;
        view.setStationList(&list.stations);
        // The filter is already on before the key arrives, so a reset can be seen as a change from
        // one shown station to three.
        view.applyFilter("alpha");
        QCOMPARE(shownNames(view), QStringList{"Alpha"});
        QSignalSpy starts(&view, &TreeStations::signal_startFiltering);
        QSignalSpy cleared(&view, &TreeStations::signal_filterCleared);
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(starts.count(), started.isEmpty() ? 0 : 1);
        if (!started.isEmpty())
            QCOMPARE(starts.at(0).at(0).value<QChar>(), started.at(0));
        QCOMPARE(cleared.count(), reset ? 1 : 0);
        // A typed letter or digit only announces itself through the signal; the filter "alpha"
        // stays in force until someone applies another text.
        QCOMPARE(view.isFiltered(), !reset);
        if (reset)
            QCOMPARE(shownNames(view).size(), 3);
    }

    void aNumberAlsoMatchesTheBitRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("128") << "128" << QStringList{"Alpha", "Beta 128"};
        // Gamma's bit rate 320 contains a 0 but is not found, so a bit rate is not searched digit
        // by digit as the texts are. The texts match on a part and in any case: "roc" finds Rock,
        // "spain" finds Spain.
        QTest::newRow("0 by text only") << "0" << QStringList();
        QTest::newRow("genre") << "roc" << QStringList{"Gamma"};
        QTest::newRow("country") << "spain" << QStringList{"Alpha", "Gamma"};
    }
    void aNumberAlsoMatchesTheBitRate()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        PresetList list;
        fillThree(list);
        SortedStationList view(false, -1);
        view.setGroupingAllowed(false);
        view.setStationList(&list.stations);
        QSignalSpy filtered(&view, &TreeStations::signal_Filtered);
        view.applyFilter(text);
        QStringList shown = shownNames(view);
        // The rows come in the view's sort order, while the expected names are alphabetical, so
        // sorting keeps this case independent of the sort column.
        shown.sort();
        QCOMPARE(shown, names);
        // The signal carries the number of matches first and then the text. It is sent for an
        // empty result too, with 0.
        QCOMPARE(filtered.at(0).at(0).toInt(), names.size());
        QCOMPARE(filtered.at(0).at(1).toString(), text);
    }

    void aFilterSeesARecordChangedBeforeItsRefresh()
    {
        PresetList list;
        fillThree(list);
        SortedStationList view;
        view.setGroupingAllowed(false);
        view.setStationList(&list.stations);
        view.applyFilter("alpha");
        // The record is renamed directly, while the filter hides its row. Applying the same text
        // again must search afresh and find both Alpha and Alphabet; a result remembered for
        // "alpha" would still give one.
        list.stations.at(2)->setStationName("Alphabet");
        view.refreshStation("s3");
        view.applyFilter("alpha");
        QCOMPARE(shownNames(view).size(), 2);
    }

    void selectingAStationNeedsAGroupedList_data()
    {
        QTest::addColumn<int>("groupColumn");
        QTest::addColumn<bool>("selected");
        QTest::newRow("flat") << -1 << false;
        QTest::newRow("grouped") << 2 << true;
    }
    void selectingAStationNeedsAGroupedList()
    {
        QFETCH(int, groupColumn);
        QFETCH(bool, selected);
        PresetList list;
        fillThree(list);
        SortedStationList view(false, groupColumn);
        if (groupColumn < 0)
            view.setGroupingAllowed(false);
        view.setStationList(&list.stations);
        // In a flat list this call leaves the selection empty and currentPreset null. With groups
        // it selects Gamma, which is last in the list both as filled and after sorting by country.
        view.selectStation("s3", false);
        QCOMPARE(view.selectionModel()->hasSelection(), selected);
        QCOMPARE(view.currentPreset(), selected ? list.stations.at(2) : nullptr);
    }

    void severalSelectedRowsReportNoStation()
    {
        PresetList list;
        fillThree(list);
        SortedStationList view;
        view.setGroupingAllowed(false);
        view.setStationList(&list.stations);
        QSignalSpy changes(&view, &TreeStations::signal_selChanged);
        view.setCurrentIndex(view.model()->index(1, 0));
        // In a flat list row 1 of the view is position 1 of the sorted list. The last signal is
        // read because one change of row may send more than one.
        QCOMPARE(changes.last().at(0).value<Preset*>(), list.stations.at(1));
        view.selectAll();
        // With several rows selected the signal still comes, but carries a null station, so
        // receivers have to handle null.
        QCOMPARE(changes.last().at(0).value<Preset*>(), nullptr);
        QVERIFY(!view.currentPreset());
    }

    void activatingARowPlaysItsStation()
    {
        RecordingWindow window;
        PresetList list;
        fillThree(list);
        SortedStationList view;
        view.setGroupingAllowed(false);
        view.setStationList(&list.stations);
        view.setCurrentIndex(view.model()->index(0, 0));
        // The name is taken from the current row and not written out, since the sort order decides
        // which station stands in row 0. The view is never given the window, yet the connect call
        // is recorded there.
        const QString name = view.currentPreset()->stationName();
        QTest::keyClick(&view, Qt::Key_Return);
        QVERIFY(window.calls.contains("connect " + name + " http://127.0.0.1:9/" + view.currentPreset()->stationId()));
    }

    void theExpandSettingDecidesHowGroupsOpen_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::newRow("expanded") << true;
        QTest::newRow("collapsed") << false;
    }
    void theExpandSettingDecidesHowGroupsOpen()
    {
        QFETCH(bool, expanded);
        // This has to be set before setStationList, because that call builds the groups and opens
        // or closes them by the setting.
        AppSettings::instance().SetStationListExpanded(expanded);
        PresetList list;
        fillThree(list);
        SortedStationList view(false, 2);
        view.setStationList(&list.stations);
        QCOMPARE(view.isExpanded(view.model()->index(0, 0)), expanded);
        // The setting is shared and init does not touch it, so it goes back to expanded for the
        // cases that follow.
        AppSettings::instance().SetStationListExpanded(true);
    }

    void theGroupColumnIsAdjusted_data()
    {
        // Here -2 is this table's own mark for "no column forced". Without a forced column 2 is
        // kept and 3 becomes -1, no grouping. A forced column replaces whatever is asked for: 0
        // wins over 1, 9 over 3 and -1 over 2.
        QTest::addColumn<int>("forced");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("result");
        QTest::newRow("defaults, 2") << -2 << 2 << 2;
        QTest::newRow("defaults, 3") << -2 << 3 << -1;
        QTest::newRow("forced 0, 1") << 0 << 1 << 0;
        QTest::newRow("forced 9, 3") << 9 << 3 << 9;
        QTest::newRow("grouping off, 2") << -1 << 2 << -1;
    }
    void theGroupColumnIsAdjusted()
    {
        QFETCH(int, forced);
        QFETCH(int, value);
        QFETCH(int, result);
        SortedStationList view(false, -1);
        // The constructor has already passed -1 as group column, so the rows without a forced
        // column allow grouping again instead of setting a number.
        if (forced == -2)
            view.setGroupingAllowed(true);
        else
            view.setGroupColumn(forced);
        // The argument is changed in place, which is why value itself is compared afterwards.
        view.adjustGroupColumn(value);
        QCOMPARE(value, result);
    }

    void onlyStationDataIsAcceptedOverTheList_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("station ids") << "text/station_id" << true;
        QTest::newRow("plain text") << "text/plain" << false;
    }
    void onlyStationDataIsAcceptedOverTheList()
    {
        QFETCH(QString, format);
        QFETCH(bool, accepted);
        PresetList list;
        fillThree(list);
        SortedStationList view;
        view.setStationList(&list.stations);
        QMimeData data;
        // Both rows carry the same bytes, so the format name alone decides. The events go to the
        // viewport, where a scroll area receives its drag events.
        data.setData(format, StationsModel::stationIdBytes({"s1"}));
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QCOMPARE(move.isAccepted(), accepted);
        // The drag ends here, as a real one does, so that no later drag
        // event is sent to this list.
        QDragLeaveEvent leave;
        QApplication::sendEvent(view.viewport(), &leave);
    }

    void aDropOnAStationOfAFolderMovesTheIdsThere()
    {
        PresetList list;
        fillThree(list);
        // The list is not sorted yet, so position 0 is still Alpha, s1. The folder is set before
        // setStationList so that grouping sees it.
        list.stations.at(0)->setFolder("Rock");
        SortedStationList view(false, 9);
        view.setStationList(&list.stations);
        view.show();
        // The drop point is the centre of the station's row, and the row has a usable rectangle
        // only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex station = view.stationsModel()->indexOfStation("s1");
        const QRect rect = view.visualRect(station);
        QVERIFY(rect.isValid());
        QMimeData data;
        data.setData("text/station_id", StationsModel::stationIdBytes({"s2", "s3"}));
        QSignalSpy dropped(&view, &TreeStations::signal_dropFolder);
        QDropEvent drop(rect.center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A drop goes to the widget that took the drag as it entered.
        QDragEnterEvent enter(rect.center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QApplication::sendEvent(view.viewport(), &drop);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.at(0).at(0).toStringList(), (QStringList{"s2", "s3"}));
        // The target is the folder of the station under the pointer, not of the dragged ones, and
        // it is reported twice: in the signal and through droppedFolder.
        QCOMPARE(dropped.at(0).at(1).toString(), QString("Rock"));
        QCOMPARE(view.droppedFolder(), QString("Rock"));
    }

    void aNewListenStateRepaintsItsRow_data()
    {
        QTest::addColumn<int>("groupColumn");
        QTest::newRow("flat") << -1;
        QTest::newRow("grouped") << 2;
    }
    void aNewListenStateRepaintsItsRow()
    {
        QFETCH(int, groupColumn);
        PresetList list;
        fillThree(list);
        SortedStationList view(false, groupColumn);
        if (groupColumn < 0)
            view.setGroupingAllowed(false);
        view.setStationList(&list.stations);
        QSignalSpy changed(view.model(), &QAbstractItemModel::dataChanged);
        view.setStationState("s2", 1);
        // Sorted by country, France comes first, so position 0 now holds Beta 128, s2, though it
        // was filled in second.
        QCOMPARE(list.stations.at(0)->connectionState(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.presetAtIndex(changed.at(0).at(0).toModelIndex()), list.stations.at(0));
        // Setting the state the station already has sends no second change, so the count stays at
        // 1.
        view.setStationState("s2", 1);
        QCOMPARE(changed.count(), 1);
    }

    void theMetaHeaderGoesBackToItsWidth()
    {
        PresetList list;
        fillThree(list);
        SortedStationList view;
        view.setStationList(&list.stations);
        view.header()->resizeSection(4, 150);
        // The header's signal is sent directly in place of a mouse double click. It takes section
        // 4 from 150 back to 60.
        emit view.header()->sectionDoubleClicked(4);
        QCOMPARE(view.header()->sectionSize(4), 60);
    }

    void aListGroupedByCountryShowsStatesWhenSortedByLocation()
    {
        PresetList list;
        fillThree(list);
        list.stations.at(2)->setCountryState("Catalonia");
        SortedStationList view(false, 2);
        view.setStationList(&list.stations);
        QCOMPARE(view.stationsModel()->columnId(view.sortColumn()), int(StationsModel::ColumnLocation));
        // France is row 0 and Spain row 1.
        const QModelIndex spain = view.model()->index(1, 0);
        QCOMPARE(spain.data().toString(), QString("Spain"));
        QStringList underSpain;
        for (int row = 0; row < view.model()->rowCount(spain); ++row)
            underSpain << view.model()->index(row, 0, spain).data().toString();
        // Alpha has no state and stays directly under Spain. Gamma has one, so at this level a row
        // named Catalonia stands in its place.
        QCOMPARE(underSpain, (QStringList{"Alpha", "Catalonia"}));
    }

    void removingRebuildsTheList()
    {
        PresetList list;
        fillThree(list);
        SortedStationList view;
        view.setGroupingAllowed(false);
        view.setStationList(&list.stations);
        view.removeStation("s1");
        QCOMPARE(view.model()->rowCount(), 2);
        // Removing takes the station out of the caller's list as well as out of the view.
        QCOMPARE(list.stations.size(), 2);
        QVERIFY(!view.presetById("s1"));
        view.clearList();
        QVERIFY(!view.hasStationList());
        // s2 was never removed, but after clearList the view has no list left to search.
        QVERIFY(!view.presetById("s2"));
    }
};

VELMORA_TEST_MAIN(TestTreeStations)
#include "test_treestations.moc"
