/*
 * Compares two ways of turning a stored date text into a QDateTime: readOne() for a single text,
 * and read() on a StorageDates object made for a load. The tests switch the process time zone
 * through the TZ variable, so they change state that is shared by the whole process.
 * initTestCase() remembers the variable and cleanupTestCase() puts it back.
 */
#include "player/storage/storagedates.h"
#include "tests/support/testmain.h"

#include <ctime>

// Stored dates read for a whole load: the same moment and the same
// wall-clock text as Qt's local time gives for each date alone, in a zone
// with summer time, on both sides of its changes.
class TestStorageDates : public QObject
{
    Q_OBJECT

private:
    // Null means TZ was not set at the start; useZone() then removes the variable again instead of
    // leaving it set but empty.
    QByteArray m_zone;

    static void useZone(const QByteArray& zone)
    {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        // The C library keeps the zone it last looked up, so a changed TZ may go unnoticed until
        // this call.
        tzset();
    }

private slots:
    void initTestCase()
    {
        m_zone = qgetenv("TZ");
        if (!qEnvironmentVariableIsSet("TZ"))
            m_zone = QByteArray();
    }
    void cleanupTestCase() { useZone(m_zone); }

    void aLoadReadsTheMomentAndTextOfEachDateAlone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        const QByteArray berlin("Europe/Berlin");
        const QByteArray newYork("America/New_York");
        QTest::newRow("winter") << berlin << "2026-01-15 12:30:45";
        QTest::newRow("summer") << berlin << "2026-07-15 12:30:45";
        // Berlin skips from 02:00 to 03:00 on this day and repeats that hour on 2026-10-25. The
        // four rows stop just short of the hour and start right after it, so each text names
        // exactly one moment.
        QTest::newRow("before summer time starts") << berlin << "2026-03-29 01:59:59";
        QTest::newRow("after summer time started") << berlin << "2026-03-29 03:00:00";
        QTest::newRow("before summer time ends") << berlin << "2026-10-25 01:59:59";
        QTest::newRow("after summer time ended") << berlin << "2026-10-25 03:00:00";
        QTest::newRow("midnight on a leap day") << berlin << "2024-02-29 00:00:00";
        QTest::newRow("the last second of a year") << berlin << "1999-12-31 23:59:59";
        QTest::newRow("west of UTC in summer") << newYork << "2026-07-04 23:15:00";
        // 20:00 in New York is 01:00 UTC on January 2, so a date taken from the UTC side would be
        // a day off.
        QTest::newRow("west of UTC, a new day in UTC") << newYork << "2026-01-01 20:00:00";
        QTest::newRow("not the stored form") << berlin << "2025-06-07T08:09:10";
        QTest::newRow("no such day") << berlin << "2023-02-29 10:00:00";
        QTest::newRow("empty") << berlin << "";
    }
    void aLoadReadsTheMomentAndTextOfEachDateAlone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        useZone(zone);
        const QDateTime alone = StorageDates::readOne(text);
        const QDateTime loaded = StorageDates().read(text);
        QCOMPARE(loaded.isValid(), alone.isValid());
        QCOMPARE(loaded, alone);
        // QDateTime's == compares moments, so two equal values could still show different clock
        // times. Date, time and text are therefore compared as well.
        QCOMPARE(loaded.toMSecsSinceEpoch(), alone.toMSecsSinceEpoch());
        QCOMPARE(loaded.date(), alone.date());
        QCOMPARE(loaded.time(), alone.time());
        QCOMPARE(StorageDates::textOf(loaded), StorageDates::textOf(alone));
        // Text in the stored form, 19 characters with a blank at index 10, must also come back
        // unchanged. The row with a T in that place is left out here.
        if (alone.isValid() && text.size() == 19 && text.at(10) == QLatin1Char(' '))
            QCOMPARE(StorageDates::textOf(loaded), text);
    }

    // A load made after the zone changed reads in the new zone, though
    // nothing else looked the zone up in between.
    void eachLoadLooksTheZoneUp()
    {
        const QString text = QStringLiteral("2026-07-15 12:00:00");
        useZone("Europe/Berlin");
        const QDateTime inBerlin = StorageDates().read(text);
        // Set without useZone(), because its tzset() would do the very lookup that the second load
        // has to do by itself. Noon in Berlin is 10:00 UTC and noon in New York is 16:00 UTC,
        // hence the six hours.
        qputenv("TZ", "America/New_York");
        const QDateTime inNewYork = StorageDates().read(text);
        QCOMPARE(inBerlin.secsTo(inNewYork), qint64(6 * 3600));
        QCOMPARE(StorageDates::textOf(inNewYork), text);
    }
};

VELMORA_TEST_MAIN(TestStorageDates)
#include "test_storagedates.moc"
