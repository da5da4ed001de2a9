/*
 * Exercises StationsModel on small station lists written as short text specs, which presetFromSpec
 * turns into presets. A test adds the columns, hands over the list with setStations, usually calls
 * sort, and then reads rows, roles or the list itself. The model works on the caller's list:
 * sorting reorders that list, so the PresetList is declared before the model and is inspected
 * after it. Grouped tests sort before they read the group rows. Further cases cover the drag data,
 * drops on folder rows, and lookups by id, address or index.
 */
#include "player/panes/stationsmodel.h"
#include "player/panes/stationstandarditem.h"
#include "player/storage/presetcache.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

using PresetListTesting::PresetList;
using PresetListTesting::useOwnProgramFolder;

namespace {

// Column ids in the order in which addModelColumns adds them, so an id is not its position: id 5
// sits at position 3, id 3 at position 4. Id 7 is left out.
const QList<int> kModelColumns = {0, 1, 2, 5, 3, 4, 6, 8, 9};

void addModelColumns(StationsModel& model)
{
    for (int id : kModelColumns)
        model.addColumn(id);
}

// Translates a column id into the position that index() and sort() expect, for example 5 into 3
// and 9 into 8. An id that was not added gives -1. It holds only for models filled by
// addModelColumns.
int modelViewColumn(int columnId)
{
    return kModelColumns.indexOf(columnId);
}

// "name=A,folder=F,plays=5,played=2020-01-02,meta=1,bitrate=64,..."
Preset* presetFromSpec(PresetList& list, const QString& spec)
{
    // The station id is the number of stations already in the list, so the first preset is "0" and
    // the second "1". Tests look stations up by these ids.
    Preset* preset = list.add(QString::number(list.stations.size()), QString());
    for (const QString& pair : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The key ends at the first equals sign and the value keeps any later ones. A comma always
        // starts a new pair, so a value cannot contain one.
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        // An unknown key falls through without an error, so a misspelt one silently leaves the
        // preset's default in place.
        if (key == "name")
            preset->setStationName(value);
        else if (key == "folder")
            preset->setFolder(value);
        else if (key == "genre")
            preset->setGenre(value);
        else if (key == "country")
            preset->setCountry(value);
        else if (key == "state")
            preset->setCountryState(value);
        else if (key == "bitrate")
            preset->currentStream()->setBitrateValue(value.toInt());
        else if (key == "meta")
            preset->setCurrentMetadata(value == "1");
        else if (key == "plays")
            preset->setPlayCount(value.toInt());
        else if (key == "played")
            preset->setLastPlayed(QDateTime(QDate::fromString(value, Qt::ISODate), QTime(12, 0)));
        else if (key == "url")
            preset->setCurrentUrl(value);
    }
    return preset;
}

// Comparisons promise a sign and not a size, so results are reduced before they are compared: 7
// gives 1 - 0 = 1, -3 gives 0 - 1 = -1, and 0 stays 0.
int signOf(int value)
{
    return (value > 0) - (value < 0);
}

// Reads the first column of the rows directly under the parent, without going deeper. With no
// parent given these are the top rows, which are the groups in a grouped model.
QStringList groupRowTexts(const StationsModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

} // namespace

// The station model: roles, grouping, sorting and the station drag data.
class TestStationsModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useOwnProgramFolder(); }

    void theModelIsConsistentFlatAndGrouped_data()
    {
        QTest::addColumn<int>("groupColumn");
        QTest::addColumn<bool>("withList");
        QTest::newRow("flat, list") << -1 << true;
        QTest::newRow("flat, no list") << -1 << false;
        QTest::newRow("by country, list") << 2 << true;
        QTest::newRow("by country, no list") << 2 << false;
        QTest::newRow("by folder, list") << 9 << true;
    }
    void theModelIsConsistentFlatAndGrouped()
    {
        QFETCH(int, groupColumn);
        QFETCH(bool, withList);
        PresetList list;
        presetFromSpec(list, "name=Beta,country=Germany,state=Berlin,folder=Rock");
        presetFromSpec(list, "name=alpha,country=France");
        presetFromSpec(list, "name=Gamma");
        StationsModel model;
        // The tester is attached while the model is still empty, so it follows the columns being
        // added, the list being set and both sorts, and reports a broken model rule as a test
        // failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        addModelColumns(model);
        model.setStations(withList ? &list.stations : nullptr, QFont(), groupColumn, false);
        // Two sorts by different columns and directions make the model rearrange rows that already
        // exist, which is where stale indexes or counts would show.
        model.sort(modelViewColumn(2), Qt::AscendingOrder);
        model.sort(modelViewColumn(0), Qt::DescendingOrder);
        // stationCount counts stations and not rows, so it is 3 in grouped mode as well, where the
        // number of top rows depends on the groups.
        QCOMPARE(model.stationCount(), withList ? 3 : 0);
        if (withList && groupColumn == -1)
            QCOMPARE(model.rowCount(), 3);
    }

    void aFlatModelShowsNoRowsForAnEmptyList()
    {
        QList<Preset*> empty;
        StationsModel model;
        addModelColumns(model);
        model.setStations(&empty, QFont(), -1, false);
        QCOMPARE(model.rowCount(), 0);
        // In an empty model index(0, 0) is invalid, so this asks for the root's rows once more and
        // must also give 0.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    }

    void theColumnsShowTheRecordsTexts_data()
    {
        QTest::addColumn<int>("columnId");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << 0 << "Alpha";
        QTest::newRow("genre with user tags") << 1 << "Jazz, mellow";
        QTest::newRow("location") << 2 << "Germany, Berlin";
        // The spec below sets no bitrate, so 128 is the value a station has without one. The play
        // count of 1500 is shown as 1k, cut down and not rounded to 2k.
        QTest::newRow("bitrate") << 5 << "128";
        QTest::newRow("last played") << 6 << "05-Mar-2024";
        QTest::newRow("play count in thousands") << 8 << "1k";
        QTest::newRow("folder") << 9 << "Rock";
    }
    void theColumnsShowTheRecordsTexts()
    {
        QFETCH(int, columnId);
        QFETCH(QString, text);
        PresetList list;
        Preset* preset = presetFromSpec(list, "name=Alpha,genre=Jazz,country=Germany,state=Berlin,folder=Rock,"
                                              "plays=1500,played=2024-03-05");
        // User tags have no key in the spec, so they are set afterwards; the genre column appends
        // them to the genre.
        preset->setUserTags("mellow");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), -1, false);
        QCOMPARE(model.index(0, modelViewColumn(columnId)).data().toString(), text);
        model.setTextSuppressed(true);
        // Suppressed text means an invalid value and not an empty string, in every column tested
        // here.
        QVERIFY(!model.index(0, modelViewColumn(columnId)).data().isValid());
    }

    void sizesComeFromTheHeaderAndTheComment()
    {
        PresetList list;
        presetFromSpec(list, "name=Plain");
        presetFromSpec(list, "name=Commented")->setComment("A note");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), -1, false);
        // Column id 5 has a width of its own, 60, while the name column gives no hint and leaves
        // its width to the view.
        QCOMPARE(model.headerData(modelViewColumn(5), Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(60, 0));
        QVERIFY(!model.headerData(modelViewColumn(0), Qt::Horizontal, Qt::SizeHintRole).isValid());
        QCOMPARE(model.headerData(modelViewColumn(6), Qt::Horizontal).toString(), QString("Date Last Played"));
        QCOMPARE(model.index(0, 0).data(Qt::SizeHintRole).toSize(), QSize(20, 20));
        // A comment makes the row taller, 38 instead of 20, but the icon size stays at 20.
        QCOMPARE(model.index(1, 0).data(Qt::SizeHintRole).toSize(), QSize(38, 38));
        QCOMPARE(model.index(1, 0).data(StationsModel::IconSizeRole).toSize(), QSize(20, 20));
        QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QString("A note"));
    }

    void groupsFollowTheGroupingRule_data()
    {
        QTest::addColumn<int>("groupColumn");
        QTest::addColumn<QStringList>("specs");
        QTest::addColumn<int>("sortColumn");
        // The order is stored as a number: 0 is Qt::AscendingOrder and 1 is Qt::DescendingOrder.
        // The groups and toolTips lists run in parallel, one entry for each expected top row.
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("toolTips");
        // Both names fall into one group despite the letter case. Descending play counts put abc
        // with 2 plays before Abc with 1, and the group's text is the lower case letter.
        QTest::newRow("first letter, any case")
            << 0 << QStringList{"name=Abc,plays=1", "name=abc,plays=2"} << 8 << 1 << QStringList{"a"}
            << QStringList{""};
        QTest::newRow("no folder last") << 9 << QStringList{"name=A", "name=B,folder=Rock", "name=C,folder=Jazz"} << 0
                                        << 0 << QStringList{"Jazz", "Rock", ""} << QStringList{"", "", "None"};
        // The counts 10, 60 and 600 fall into Low, Medium and High. High stays on top although the
        // sort is ascending, so the direction does not turn these groups round.
        QTest::newRow("play counts ascending")
            << 8 << QStringList{"name=A,plays=10", "name=B,plays=600", "name=C,plays=60"} << 8 << 0
            << QStringList{"High", "Medium", "Low"} << QStringList{"", "", ""};
        // Here 50 already counts as Medium and 500 as High, which pins both values to the upper
        // group.
        QTest::newRow("play counts descending")
            << 8 << QStringList{"name=A,plays=10", "name=B,plays=500", "name=C,plays=50"} << 8 << 1
            << QStringList{"High", "Medium", "Low"} << QStringList{"", "", ""};
        QTest::newRow("bit rates descending")
            << 5 << QStringList{"name=A,bitrate=64", "name=B,bitrate=320", "name=C,bitrate=128"} << 5 << 1
            << QStringList{"High", "Medium", "Low"} << QStringList{"", "", ""};
    }
    void groupsFollowTheGroupingRule()
    {
        QFETCH(int, groupColumn);
        QFETCH(QStringList, specs);
        QFETCH(int, sortColumn);
        QFETCH(int, order);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, toolTips);
        PresetList list;
        for (const QString& spec : specs)
            presetFromSpec(list, spec);
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), groupColumn, false);
        // The spy is created after setStations, so it counts the resets caused by the sort alone.
        QSignalSpy reset(&model, &StationsModel::signal_Reset);
        model.sort(modelViewColumn(sortColumn), Qt::SortOrder(order));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(groupRowTexts(model), groups);
        int stations = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex group = model.index(row, 0);
            QCOMPARE(group.data(Qt::ToolTipRole).toString(), toolTips.at(row));
            QCOMPARE(group.data(StationsModel::GroupRole).toInt(), 1);
            // A group row stands for no station, so callers must expect a null preset from it.
            QVERIFY(!model.presetFromIndex(group));
            stations += model.rowCount(group);
        }
        // The stations under the groups must add up to the list's size; a station that was lost or
        // filed twice would change the sum.
        QCOMPARE(stations, specs.size());
    }

    void statesShowUnderCountriesOnlyWhenSortedByLocation_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("underGermany");
        // Sorted by location, Germany's children are state rows; sorted by name, they are the
        // stations themselves.
        QTest::newRow("by location") << 2 << QStringList{"Bavaria", "Berlin"};
        QTest::newRow("by name") << 0 << QStringList{"A", "B", "C"};
    }
    void statesShowUnderCountriesOnlyWhenSortedByLocation()
    {
        QFETCH(int, sortColumn);
        QFETCH(QStringList, underGermany);
        PresetList list;
        presetFromSpec(list, "name=B,country=Germany,state=Berlin");
        presetFromSpec(list, "name=A,country=Germany,state=Bavaria");
        presetFromSpec(list, "name=C,country=Germany,state=Berlin");
        presetFromSpec(list, "name=D,country=Austria");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), 2, false);
        model.sort(modelViewColumn(sortColumn), Qt::AscendingOrder);
        QCOMPARE(groupRowTexts(model), (QStringList{"Austria", "Germany"}));
        const QModelIndex germany = model.index(1, 0);
        QCOMPARE(groupRowTexts(model, germany), underGermany);
        // Station "3" is D, the fourth one added. It has no state, so it sits directly under
        // Austria, at row 0, in both sort modes.
        QCOMPARE(model.indexOfStation("3").parent(), model.index(0, 0));
    }

    void columnsCompareTheirValues_data()
    {
        QTest::addColumn<int>("columnId");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // The expected sign is that of a compared with b. The grouped flag changes which field
        // breaks a tie, as the paired rows below show.
        QTest::addColumn<int>("expected");
        QTest::newRow("0 names") << 0 << false << "name=Alpha" << "name=Beta" << -1;
        QTest::newRow("9 folders") << 9 << false << "folder=Rock,name=A" << "folder=Jazz,name=B" << 1;
        QTest::newRow("9 same folder, names") << 9 << false << "folder=Rock,name=A" << "folder=Rock,name=B" << -1;
        QTest::newRow("9 same folder, grouped") << 9 << true << "folder=Rock,name=A" << "folder=Rock,name=B" << 0;
        // Names and countries point in opposite directions, so the sign tells which tie-break
        // decided: 1 means the names, -1 in the grouped row after it means the location.
        QTest::newRow("1 same genre, names") << 1 << false << "genre=Jazz,name=B,country=A"
                                             << "genre=Jazz,name=A,country=B" << 1;
        QTest::newRow("1 same genre, grouped by location") << 1 << true << "genre=Jazz,name=B,country=A"
                                                           << "genre=Jazz,name=A,country=B" << -1;
        QTest::newRow("2 countries") << 2 << false << "country=Spain" << "country=Austria" << 1;
        QTest::newRow("2 states") << 2 << true << "country=Spain,state=B" << "country=Spain,state=A" << 1;
        QTest::newRow("2 same place, genres") << 2 << false << "country=Spain,genre=Pop,name=A"
                                              << "country=Spain,genre=Jazz,name=B" << 1;
        QTest::newRow("2 same place grouped, names") << 2 << true << "country=Spain,genre=Pop,name=A"
                                                     << "country=Spain,genre=Jazz,name=B" << -1;
        QTest::newRow("5 bit rates") << 5 << false << "bitrate=64" << "bitrate=128" << -1;
        QTest::newRow("3 url lists") << 3 << false << "url=http://b" << "url=http://a" << 1;
        QTest::newRow("4 metadata after none") << 4 << false << "meta=1" << "meta=0" << 1;
        // Names A and B differ and the result is still 0, so the metadata column has no tie-break
        // by name.
        QTest::newRow("4 equal flags") << 4 << false << "meta=1,name=A" << "meta=1,name=B" << 0;
        QTest::newRow("6 later is greater") << 6 << false << "played=2024-01-02" << "played=2023-05-01" << 1;
        QTest::newRow("8 play counts") << 8 << false << "plays=5" << "plays=50" << -1;
        QTest::newRow("8 same count, names") << 8 << false << "plays=5,name=B,country=A" << "plays=5,name=A,country=B"
                                             << 1;
        QTest::newRow("8 same count grouped, location") << 8 << true << "plays=5,name=B,country=A"
                                                        << "plays=5,name=A,country=B" << -1;
        // Id 7 is compared directly, without being a column of the model, and gives 0 for two
        // different stations.
        QTest::newRow("7 dates added all equal") << 7 << false << "name=A" << "name=B" << 0;
    }
    void columnsCompareTheirValues()
    {
        QFETCH(int, columnId);
        QFETCH(bool, grouped);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        PresetList list;
        Preset* first = presetFromSpec(list, a);
        Preset* second = presetFromSpec(list, b);
        QCOMPARE(signOf(StationsModel::compareColumn(columnId, first, second, grouped)), expected);
        // Swapping the arguments must turn the sign round. A comparison without this property
        // gives a sort no consistent order.
        QCOMPARE(signOf(StationsModel::compareColumn(columnId, second, first, grouped)), -expected);
    }

    void sortingOrdersTheCallersList_data()
    {
        QTest::addColumn<int>("groupColumn");
        // None of the stations has a country, so grouping by column 2 puts them under one parent
        // and the expected order is the same in both modes.
        QTest::newRow("flat") << -1;
        QTest::newRow("grouped") << 2;
    }
    void sortingOrdersTheCallersList()
    {
        QFETCH(int, groupColumn);
        PresetList list;
        presetFromSpec(list, "name=B,bitrate=128");
        presetFromSpec(list, "name=C,bitrate=64");
        presetFromSpec(list, "name=A,bitrate=320");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), groupColumn, false);
        model.sort(modelViewColumn(5), Qt::DescendingOrder);
        // The names are read from the caller's list and not from the model. Bitrates 320, 128 and
        // 64 in descending order give A, B, C.
        QCOMPARE(list.names(), (QStringList{"A", "B", "C"}));
        model.sort(modelViewColumn(0), Qt::AscendingOrder);
        QCOMPARE(list.names(), (QStringList{"A", "B", "C"}));
        model.sort(modelViewColumn(0), Qt::DescendingOrder);
        QCOMPARE(list.names(), (QStringList{"C", "B", "A"}));
    }

    // Records that differ in every sorted field, some sharing a country
    // or genre, so that each column and its tie-breaks decide somewhere.
    void aSortOrdersAsTheColumnComparisonSays_data()
    {
        QTest::addColumn<int>("columnId");
        QTest::addColumn<int>("groupColumn");
        // Two rows for each of the nine columns, one flat and one grouped by location, make 18
        // cases.
        for (int id : kModelColumns) {
            QTest::addRow("column %d flat", id) << id << -1;
            QTest::addRow("column %d grouped", id) << id << 2;
        }
    }
    void aSortOrdersAsTheColumnComparisonSays()
    {
        QFETCH(int, columnId);
        QFETCH(int, groupColumn);
        PresetList list;
        presetFromSpec(list, "name=Delta,genre=Jazz,country=Spain,state=Madrid,folder=F2,bitrate=64,meta=1,plays=9,"
                             "played=2020-01-03,url=http://127.0.0.1:9/d");
        presetFromSpec(list, "name=alpha,genre=Jazz,country=Spain,folder=F1,bitrate=320,plays=9,played=2020-01-01,"
                             "url=http://127.0.0.1:9/b");
        presetFromSpec(list, "name=Charlie,genre=Pop,country=France,folder=F2,bitrate=128,meta=1,plays=2,"
                             "played=2020-01-02,url=http://127.0.0.1:9/a");
        // The lower case genre and the missing folder are deliberate differences to the other
        // records: they bring letter case and an empty field into the comparison.
        presetFromSpec(list, "name=Bravo,genre=jazz,country=Spain,state=Aragon,bitrate=128,plays=40,"
                             "played=2020-01-05,url=http://127.0.0.1:9/c");
        presetFromSpec(list, "name=Echo,genre=Pop,country=France,folder=F1,bitrate=64,plays=2,played=2020-01-04,"
                             "url=http://127.0.0.1:9/e");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), groupColumn, false);
        // The comparison below must use the same mode as the model, since flat and grouped sorts
        // break ties by different fields.
        const bool grouped = groupColumn >= 0;
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            model.sort(modelViewColumn(columnId), order);
            // Neighbours are compared instead of a fixed expected list, so the test needs no order
            // written out per column. A result of 0 is accepted in both directions because equal
            // records may stand either way round.
            for (int i = 1; i < list.stations.size(); ++i) {
                const int result =
                    StationsModel::compareColumn(columnId, list.stations.at(i - 1), list.stations.at(i), grouped);
                QVERIFY2(order == Qt::AscendingOrder ? result <= 0 : result >= 0, qPrintable(list.names().join(' ')));
            }
        }
    }

    // Names are ordered by a key made once per record; the order must be
    // the one the collator gives pair by pair.
    void namesSortAsTheCollatorComparesThem_data()
    {
        // These names pass through presetFromSpec, so they must not contain a comma. The empty
        // name in the last row is fine: "name=" sets an empty text.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("letter case") << QStringList{"zeta", "Alpha", "alpha", "Zeta", "ALPHA"};
        QTest::newRow("accents") << QStringList{"Ecole", "École", "ecole", "Eclair", "Ëcho"};
        QTest::newRow("digits and spaces") << QStringList{"Radio 10", "Radio 9", "Radio  9", "Radio9", "Radio 1"};
        QTest::newRow("equal names") << QStringList{"Same", "Other", "Same", "Same"};
        QTest::newRow("other scripts") << QStringList{"Радио", "Radio", "ラジオ", "Ràdio", ""};
    }
    void namesSortAsTheCollatorComparesThem()
    {
        QFETCH(QStringList, names);
        PresetList list;
        for (const QString& name : names)
            presetFromSpec(list, "name=" + name);
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), -1, false);
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            model.sort(modelViewColumn(StationsModel::ColumnName), order);
            for (int i = 1; i < list.stations.size(); ++i) {
                const int result = StationsModel::compareColumn(StationsModel::ColumnName, list.stations.at(i - 1),
                                                                list.stations.at(i), false);
                QVERIFY2(order == Qt::AscendingOrder ? result <= 0 : result >= 0, qPrintable(list.names().join('|')));
            }
        }
    }

    void aDisabledSortKeepsTheRows()
    {
        StationsModel model;
        // No station list is given here; the rows are appended by hand, so their order can change
        // only through sort().
        model.setStations(nullptr, QFont(), 0, false);
        for (const char* text : {"c", "a", "b"})
            model.appendRow(new StationStandardItem(text));
        model.setSortingDisabled(true);
        model.sort(0);
        QCOMPARE(groupRowTexts(model), (QStringList{"c", "a", "b"}));
    }

    void aDragCarriesEachStationOnce()
    {
        PresetList list;
        presetFromSpec(list, "name=A");
        presetFromSpec(list, "name=B");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), -1, false);
        // Three indexes in different columns of row 1 must give the id "1" once. The caller owns
        // the returned data, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(1, 0), model.index(1, 2), model.index(1, 5)}));
        QCOMPARE(StationsModel::decodeStationIds(data->data("text/station_id")), QStringList{"1"});
        QCOMPARE(data->urls().value(0).toString(), QString("http://127.0.0.1:9/1"));
        // With nothing selected there is no drag data at all: the result is null and not an empty
        // object.
        QVERIFY(!model.mimeData({}));
    }

    void theDragFormatIsAStreamOfTexts()
    {
        // A text is a four-byte length in bytes, high byte first, followed by its UTF-16 units.
        // "s123" has four units and so a length of 8; "ä" is the single unit 00e4 with a length of
        // 2.
        QCOMPARE(StationsModel::stationIdBytes({"s123", QString::fromUtf8("ä")}).toHex(' '),
                 QByteArray("00 00 00 08 00 73 00 31 00 32 00 33 00 00 00 02 00 e4"));
    }

    void decodingStopsAtTheFirstBrokenText()
    {
        QByteArray bytes = StationsModel::stationIdBytes({"s1"});
        // The added length announces 255 bytes but two follow, so decoding ends there and keeps
        // "s1". The three bytes "xyz" below are too short even for a length.
        bytes += QByteArray::fromHex("000000ff0041");
        QCOMPARE(StationsModel::decodeStationIds(bytes), QStringList{"s1"});
        QCOMPARE(StationsModel::decodeStationIds("xyz"), QStringList());
    }

    void aDropOnAGroupRowNamesItsFolder_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("folder");
        QTest::newRow("station row") << "station" << false << "";
        QTest::newRow("folder row") << "Rock" << true << "Rock";
        QTest::newRow("folder row, other column") << "Rock column" << true << "Rock";
        QTest::newRow("no-folder row") << "none" << true << "";
        QTest::newRow("root") << "root" << false << "";
    }
    void aDropOnAGroupRowNamesItsFolder()
    {
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        QFETCH(QString, folder);
        PresetList list;
        presetFromSpec(list, "name=A,folder=Rock");
        presetFromSpec(list, "name=B");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), 9, false);
        // This sort puts the Rock group in row 0 and the stations without a folder in row 1, the
        // positions used below.
        model.sort(0);
        const QModelIndex rock = model.index(0, 0);
        // For the "root" target the parent stays invalid, which stands for a drop on the empty
        // area of the view.
        QModelIndex parent;
        if (target == "station")
            parent = model.indexOfStation("0");
        else if (target == "Rock")
            parent = rock;
        else if (target == "Rock column")
            parent = model.index(0, 3);
        else if (target == "none")
            parent = model.index(1, 0);
        QMimeData data;
        data.setData("text/station_id", StationsModel::stationIdBytes({"x1", "x2"}));
        QSignalSpy dropped(&model, &StationsModel::signal_dropFolder);
        // Row and column of -1 mean a drop onto the parent item itself and not between its
        // children.
        QCOMPARE(model.dropMimeData(&data, Qt::CopyAction, -1, -1, parent), accepted);
        QCOMPARE(dropped.count(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(dropped.at(0).at(0).toString(), folder);
            // The dropped ids x1 and x2 are not in the list and still arrive unchanged: the model
            // passes them on together with the folder and leaves it to the receiver to find the
            // stations.
            QCOMPARE(StationsModel::decodeStationIds(dropped.at(0).at(1).toByteArray()), (QStringList{"x1", "x2"}));
        }
    }

    void anIndexOfAnotherModelNamesNoRecord()
    {
        PresetList list;
        presetFromSpec(list, "name=A");
        StationsModel model;
        StationsModel replaced;
        // Both models get the same list and columns, so row 0 exists in each of them and the index
        // differs only in the model it belongs to.
        for (StationsModel* each : {&model, &replaced}) {
            addModelColumns(*each);
            each->setStations(&list.stations, QFont(), -1, false);
        }
        const QModelIndex stale = replaced.index(0, 0);
        QVERIFY(!model.presetFromIndex(stale));
        QVERIFY(!model.data(stale, StationsModel::StationIdRole).isValid());
        QCOMPARE(model.presetFromIndex(model.index(0, 0)), list.stations.at(0));
    }

    void aRefreshTakesTheKeptRecord()
    {
        PresetList list;
        presetFromSpec(list, "name=Old Name");
        auto kept = Preset::PresetPtr::create(*list.stations.at(0));
        kept->setStationName("New Name");
        // The kept record is a renamed copy with the same id "0". It has to be in the cache before
        // refreshStation, which finds it by that id; the list still holds the old name until then.
        PresetCache::insert(kept);
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), -1, false);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.refreshStation("0");
        QCOMPARE(model.index(0, 0).data().toString(), QString("New Name"));
        QCOMPARE(changed.count(), 1);
        model.refreshStation("unknown");
        // The count is still 1, so an id that is not in the list announces no change.
        QCOMPARE(changed.count(), 1);
    }

    void lookupsFindRecordsInBothModes()
    {
        PresetList list;
        presetFromSpec(list, "name=A,country=Spain,url=http://a");
        presetFromSpec(list, "name=B,country=Spain,url=http://b");
        StationsModel model;
        addModelColumns(model);
        model.setStations(&list.stations, QFont(), -1, false);
        QCOMPARE(model.presetByUrl("http://b"), list.stations.at(1));
        QCOMPARE(model.presetById("0"), list.stations.at(0));
        QVERIFY(!model.presetById("nine"));
        QCOMPARE(model.presetAt(1), list.stations.at(1));
        // In flat mode a station has no index to look up by id, although presetById finds its
        // record; the index lookup works once the model is grouped.
        QVERIFY(!model.indexOfStation("0").isValid());
        model.setStations(&list.stations, QFont(), 2, false);
        model.sort(0);
        QCOMPARE(model.presetFromIndex(model.indexOfStation("1")), list.stations.at(1));
        // presetAt counts positions in the list and not rows, so it still gives the first station
        // although row 0 is now a group.
        QCOMPARE(model.presetAt(0), list.stations.at(0));
        QCOMPARE(model.data(model.indexOfStation("1"), StationsModel::StationIdRole).toString(), QString("1"));
    }
};

VELMORA_TEST_MAIN(TestStationsModel)
#include "test_stationsmodel.moc"
