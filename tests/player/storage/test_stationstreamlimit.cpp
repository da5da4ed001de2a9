/*
 * Builds one station with 40000 streams as a station list, a schedule or a database, loads it
 * through the matching reader, and checks which streams survive and what warning is logged. load()
 * picks the source by the name in the data row and hands back two things: a plain pointer to the
 * station and a holder that owns it. stationXml() feeds the two XML readers and fillDatabase() the
 * two database queries, both with the same URLs from streamUrl(), so one set of checks serves the
 * four rows.
 */
#include "player/storage/presets.h"
#include "player/storage/schedule.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

#include <memory>

using namespace DatabaseTest;

namespace {

// The expected reports contain 39744, which is 40000 minus the 256 streams kept. A change here
// must be carried into those texts.
const int kStreams = 40000;
const QString kStationId = QStringLiteral("MANY");

QString streamUrl(int i)
{
    return QStringLiteral("http://many.test/%1").arg(i);
}

// One station of kStreams streams, the first flagged current, inside the
// element a list or a schedule gives it.
QByteArray stationXml(const QString& root)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(root);
    writer.writeStartElement(QStringLiteral("Preset"));
    writer.writeAttribute(QStringLiteral("station_id"), kStationId);
    writer.writeAttribute(QStringLiteral("station_name"), QStringLiteral("Many Streams"));
    for (int i = 0; i < kStreams; ++i) {
        writer.writeEmptyElement(QStringLiteral("Stream"));
        writer.writeAttribute(QStringLiteral("url"), streamUrl(i));
        // Stream 0 is the current one and lies inside the part that is kept, so the station still
        // has its current stream after the cut.
        writer.writeAttribute(QStringLiteral("current"), i == 0 ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

// The station's row and its streams, written through a connection of the
// test's own in one transaction.
bool fillDatabase(const QString& path)
{
    // The inner block ends the life of db and both queries before removeDatabase() runs. Qt warns
    // that the connection is still in use if one of them is left at that point.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        // Without the transaction SQLite would commit after each insert, which is very slow for
        // 40000 rows. From here on ok carries the first failure through, so later steps are
        // skipped and the commit is not reached.
        ok = db.open() && db.transaction();
        QSqlQuery station(db);
        // The id is spelled out here and in the stream insert, and has to stay equal to kStationId
        // for the rows to match the XML sources.
        ok = ok && station.exec(QStringLiteral("insert into Stations (StationID, StationName) values('MANY', "
                                               "'Many Streams')"));
        QSqlQuery stream(db);
        ok = ok && stream.prepare(QStringLiteral("insert into Streams (URL, StreamType, StationID, StreamID, Current) "
                                                 "values(?, 1, 'MANY', ?, ?)"));
        for (int i = 0; ok && i < kStreams; ++i) {
            stream.addBindValue(streamUrl(i));
            // The ids run from S0 to S39999, so no two streams of the station share one.
            stream.addBindValue(QStringLiteral("S%1").arg(i));
            stream.addBindValue(i == 0 ? 1 : 0);
            ok = stream.exec();
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

} // namespace

// A station that a list file or a database gives tens of thousands of
// streams: it loads without a search per stream and keeps its first 256,
// and the reader says how many it left out.
class TestStationStreamLimit : public QObject
{
    Q_OBJECT

private:
    // The station database is copied into this folder. QFile::copy() refuses to overwrite, so the
    // new folder that init() makes for each data row is what lets the copy succeed again.
    std::unique_ptr<ProgramFolder> m_folder;

    // Every source gives the one station, loaded; the list, schedule or
    // result list that owns it lives in the holder.
    std::shared_ptr<void> load(const QString& source, Preset** station)
    {
        // The names must match the data rows letter for letter: a source that is none of the three
        // compared here ends in the mostPlayed() branch.
        if (source == QLatin1String("presets list")) {
            auto list = std::make_shared<Presets>();
            list->setNoCache(true);
            QByteArray xml = stationXml(QStringLiteral("stations"));
            QBuffer buffer(&xml);
            buffer.open(QIODevice::ReadOnly);
            list->readXml(&buffer, true);
            *station = list->find(kStationId).data();
            return list;
        }
        if (source == QLatin1String("schedule")) {
            auto schedule = std::make_shared<Dravik::Schedule>();
            QXmlStreamReader reader(stationXml(QStringLiteral("schedule")));
            // Moves the reader onto the schedule element first, so that readToXml() starts from
            // there and not from the beginning of the document.
            reader.readNextStartElement();
            schedule->readToXml(reader);
            *station = &schedule->preset;
            return schedule;
        }
        const QString path = m_folder->file(QStringLiteral("stationfavorites"));
        if (!QFile::copy(m_folder->shippedFile(QStringLiteral("stationfavorites")), path) || !fillDatabase(path))
            return nullptr;
        auto loaded = std::make_shared<Loaded>();
        // No path is set on this object, so the test relies on it opening the file just filled in
        // the program folder.
        StationFavoritesDatabase favorites;
        if (source == QLatin1String("database, every station"))
            favorites.allStations(loaded->list);
        else
            favorites.mostPlayed(loaded->list, 20);
        *station = loaded->list.value(0);
        return loaded;
    }

private slots:
    void init() { m_folder = std::make_unique<ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void aStationKeepsItsFirstStreamsAndTheRestIsCounted_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("report");
        const QString list = QStringLiteral("A station list kept 256 streams a station and left out 39744 more.");
        const QString database = QStringLiteral("A station database kept 256 streams a station and left out 39744 more.");
        QTest::newRow("presets list") << "presets list" << list;
        QTest::newRow("schedule") << "schedule"
                                  << "A schedule kept 256 streams of its station and left out 39744 more.";
        QTest::newRow("database, every station") << "database, every station" << database;
        QTest::newRow("database, a select") << "database, a select" << database;
    }

    void aStationKeepsItsFirstStreamsAndTheRestIsCounted()
    {
        QFETCH(QString, source);
        QFETCH(QString, report);
        // Has to be set before load(), because the warning comes while loading. QtTest also fails
        // the test if the expected message does not arrive, so this line checks the count.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(report));
        Preset* station = nullptr;
        // The holder must stay alive to the end of the test, since station points into the object
        // it owns. A shared_ptr<void> still destroys the list or schedule with its real type. It
        // is null if the database could not be prepared.
        const std::shared_ptr<void> holder = load(source, &station);
        QVERIFY(holder);
        QVERIFY(station);
        QCOMPARE(station->streamCount(), Preset::kMaxStreams);
        QCOMPARE(station->streams().first()->url(), streamUrl(0));
        // With 256 streams kept, the last one is number 255, which shows that the kept streams are
        // the first ones in source order.
        QCOMPARE(station->streams().last()->url(), streamUrl(Preset::kMaxStreams - 1));
        QCOMPARE(station->currentUrl(), streamUrl(0));
    }
};

VELMORA_TEST_MAIN(TestStationStreamLimit)
#include "test_stationstreamlimit.moc"
