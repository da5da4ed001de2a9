#include "player/storage/playedstationwriter.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/testmain.h"

#include <QSqlDatabase>

#include <memory>

using namespace DatabaseTest;

namespace {

const QString kPlayCount = QStringLiteral("select PlayCount from Stations where StationID=?");

Preset played(const QString& name)
{
    return station(name, {{QStringLiteral("http://127.0.0.1:9/played"), 1}});
}

} // namespace

// A started station's history row and play counts, written on the writer's
// own thread.
class TestPlayedStationWriter : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_folder = std::make_unique<ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void aStartedStationIsStoredWithItsPlayCounts_data()
    {
        QTest::addColumn<int>("storedFavoriteCount");
        QTest::addColumn<QVariantList>("favoriteCount");
        QTest::newRow("a favourite counts once more") << 4 << QVariantList{5};
        QTest::newRow("a station from elsewhere adds no favourite") << -1 << QVariantList{};
    }
    void aStartedStationIsStoredWithItsPlayCounts()
    {
        QFETCH(int, storedFavoriteCount);
        QFETCH(QVariantList, favoriteCount);
        Preset station = played(QStringLiteral("Played Radio"));
        if (storedFavoriteCount >= 0) {
            Preset favorite(station);
            favorite.setPlayCount(storedFavoriteCount);
            QVERIFY(StationFavoritesDatabase::instance().saveStation(&favorite, 0));
        }
        PlayedStationWriter writer;
        writer.write(station);
        writer.waitForWrites();
        QCOMPARE(column(m_folder->file(QStringLiteral("stationhistory")), kPlayCount, {station.stationId()}),
                 QVariantList{1});
        QCOMPARE(column(m_folder->file(QStringLiteral("stationfavorites")), kPlayCount, {station.stationId()}),
                 favoriteCount);
    }

    // An older write landing last would store the older record.
    void writesLandInTheOrderTheyWereHandedOver()
    {
        Preset station = played(QStringLiteral("First Name"));
        PlayedStationWriter writer;
        writer.write(station);
        station.setStationName(QStringLiteral("Second Name"));
        writer.write(station);
        writer.waitForWrites();
        QCOMPARE(column(m_folder->file(QStringLiteral("stationhistory")),
                        QStringLiteral("select StationName from Stations where StationID=?"), {station.stationId()}),
                 QVariantList{QStringLiteral("Second Name")});
    }

    // The writer's thread has a connection of its own while it writes; the
    // GUI thread's connection keeps working beside it.
    void theWriterLeavesOnlyTheProgramsConnection()
    {
        Preset station = played(QStringLiteral("Connected Radio"));
        StationHistoryDatabase& history = StationHistoryDatabase::instance();
        QVERIFY(!history.containsStation(station.stationId()));
        const QStringList connections = QSqlDatabase::connectionNames();
        {
            PlayedStationWriter writer;
            writer.write(station);
            writer.waitForWrites();
        }
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
        QVERIFY(history.containsStation(station.stationId()));
    }

private:
    std::unique_ptr<ProgramFolder> m_folder;
};

VELMORA_TEST_MAIN(TestPlayedStationWriter)
#include "test_playedstationwriter.moc"
