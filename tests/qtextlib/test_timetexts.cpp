/*
 * Pins down the exact wording of play times, byte sizes, durations and ages with tables of values
 * on both sides of each change of unit. Some functions write to an out parameter and others return
 * the text; the test bodies only pass a row through and compare. Spacing, letter case and cut or
 * rounded digits are part of the expected texts, so a change in any of them fails here.
 */
#include "qtextlib/timetexts.h"
#include "tests/support/testmain.h"

using namespace QT_EXT;

class TestTimeTexts : public QObject
{
    Q_OBJECT
private slots:
    // The timeText and clock columns leave out the hours below 3600 seconds, while hms has three
    // parts throughout: 59 gives "00:59" in the first two and "00:00:59" in hms.
    void playTimesAtEachBoundary_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QString>("hms");
        QTest::addColumn<QString>("clock");
        QTest::newRow("0") << 0 << "00:00" << "00:00:00" << "00:00";
        QTest::newRow("59") << 59 << "00:59" << "00:00:59" << "00:59";
        QTest::newRow("61") << 61 << "01:01" << "00:01:01" << "01:01";
        QTest::newRow("3599") << 3599 << "59:59" << "00:59:59" << "59:59";
        QTest::newRow("3600") << 3600 << "01:00:00" << "01:00:00" << "01:00:00";
        QTest::newRow("3661") << 3661 << "01:01:01" << "01:01:01" << "01:01:01";
        // Hours are not carried over into days: 360000 / 3600 gives 100, written with three
        // digits.
        QTest::newRow("100 hours") << 360000 << "100:00:00" << "100:00:00" << "100:00:00";
    }

    void playTimesAtEachBoundary()
    {
        QFETCH(int, seconds);
        QFETCH(QString, timeText);
        QFETCH(QString, hms);
        QFETCH(QString, clock);
        QString out;
        secondsToTimeText(seconds, out);
        QCOMPARE(out, timeText);
        hmsText(seconds, out);
        QCOMPARE(out, hms);
        QCOMPARE(clockText(seconds), clock);
    }

    void clockTextCountsNegativeAsZero()
    {
        QCOMPARE(clockText(-5), QString("00:00"));
    }

    // The unit changes at powers of 1024, and the larger the unit the more decimals: none for kb,
    // one for mb, two for gb, three for tb.
    void byteSizesAtEachBoundary_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0";
        QTest::newRow("500") << quint64(500) << "500";
        QTest::newRow("1023") << quint64(1023) << "1023";
        QTest::newRow("1024") << quint64(1024) << "1 kb";
        // 1536 bytes are 1.5 kilobytes; kilobytes are cut to whole ones.
        QTest::newRow("1536 cut") << quint64(1536) << "1 kb";
        QTest::newRow("one below a mebibyte") << quint64(1048575) << "1023 kb";
        QTest::newRow("one and a half mebibytes") << quint64(1572864) << "1.5 mb";
        // The unit is chosen from the byte count before rounding. 1073741823 bytes are still below
        // a gibibyte, yet 1023.999999 rounds to 1024.0 mb.
        QTest::newRow("one below a gibibyte rounds up") << quint64(1073741823) << "1024.0 mb";
        QTest::newRow("a gibibyte") << quint64(1073741824) << "1.00 gb";
        QTest::newRow("a tebibyte") << (quint64(1) << 40) << "1.000 tb";
    }

    void byteSizesAtEachBoundary()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QString out;
        formatBytes(bytes, out);
        QCOMPARE(out, text);
    }

    // sizeText has its own rules, unlike formatBytes: nothing at all for 0, a capital in the unit,
    // one decimal that is cut, and no unit above Mb.
    void shortSizesAtEachBoundary_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 is empty") << quint64(0) << "";
        QTest::newRow("512") << quint64(512) << "512";
        QTest::newRow("1023") << quint64(1023) << "1023";
        QTest::newRow("1024") << quint64(1024) << "1 Kb";
        QTest::newRow("1023 kilobytes") << quint64(1023 * 1024) << "1023 Kb";
        QTest::newRow("a mebibyte") << quint64(1048576) << "1.0 Mb";
        QTest::newRow("one and a half mebibytes") << quint64(1572864) << "1.5 Mb";
        // 1 Mb and 1023 Kb make 1.999 Mb, which rounding would turn into 2.0.
        QTest::newRow("digit is cut") << quint64(1048576 + 1023 * 1024) << "1.9 Mb";
        QTest::newRow("bytes below a kilobyte ignored") << quint64(1048576 + 1023) << "1.0 Mb";
        // The quint64 factor comes first so that the product is worked out in 64 bits; as int it
        // would overflow.
        QTest::newRow("4 gibibytes") << quint64(4) * 1024 * 1024 * 1024 << "4096.0 Mb";
        // 5 * 1024 gives 5120, and the extra 512 kilobytes are the .5.
        QTest::newRow("past 4 gibibytes") << quint64(5) * 1024 * 1024 * 1024 + 512 * 1024 << "5120.5 Mb";
    }

    void shortSizesAtEachBoundary()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(sizeText(bytes), text);
    }

    void durationsInWords_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << 45 << "less than a minute";
        // The two spaces at the end separate the minutes from a part that may follow, and stay
        // when none does.
        QTest::newRow("60") << 60 << "1 minute  ";
        QTest::newRow("125") << 125 << "2 minutes   5 seconds";
        // Hours start only above 3600 seconds, so the full hour itself is still told as 60
        // minutes.
        QTest::newRow("3600 stays in minutes") << 3600 << "60 minutes  ";
        // After the hour 1 second remains, which is less than a minute.
        QTest::newRow("3601") << 3601 << "1 hour  less than a minute";
        // 7325 is 2 hours, 2 minutes and 5 seconds; with hours present the seconds are left out,
        // unlike in the row for 125.
        QTest::newRow("7325 drops seconds") << 7325 << "2 hours  2 minutes  ";
    }

    void durationsInWords()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(durationText(seconds), text);
    }

    void agesInWords_data()
    {
        QTest::addColumn<qint64>("secondsBack");
        QTest::addColumn<QString>("text");
        // A negative value places the time ten minutes ahead of now.
        QTest::newRow("future") << qint64(-600) << "just now";
        // A single full minute does not count yet; the next row, 2 minutes, is the first one told
        // in numbers.
        QTest::newRow("90 seconds") << qint64(90) << "just now";
        QTest::newRow("2 minutes") << qint64(120) << "2 minutes ago";
        QTest::newRow("5 minutes") << qint64(300) << "5 minutes ago";
        QTest::newRow("1 hour") << qint64(3600) << "1 hour ago";
        // Yesterday by the calendar or not, under 24 hours counts in hours.
        QTest::newRow("20 hours") << qint64(20 * 3600) << "20 hours ago";
        QTest::newRow("2 days") << qint64(2 * 86400 + 60) << "2 days ago";
        // Only the largest unit is named and the rest is cut: 8 days are one week, 65 days two
        // months, 400 days one year.
        QTest::newRow("8 days") << qint64(8 * 86400) << "1 week ago";
        QTest::newRow("65 days") << qint64(65 * 86400) << "2 months ago";
        QTest::newRow("400 days") << qint64(400 * 86400) << "1 year ago";
    }

    void agesInWords()
    {
        QFETCH(qint64, secondsBack);
        QFETCH(QString, text);
        // ageText reads the clock after this line does, so the age comes out equal or a moment
        // larger, and rows that sit on a boundary, such as 120, stay on its upper side.
        QCOMPARE(ageText(QDateTime::currentDateTime().addSecs(-secondsBack), true), text);
    }

    void ageWithoutAgoHasNoSuffix()
    {
        QCOMPARE(ageText(QDateTime::currentDateTime().addDays(-65), false), QString("2 months"));
    }

    void ageOfTheFirstSecondOf1970IsEmpty()
    {
        // Second 0 counts as no time at all and gives an empty text instead of an age of decades.
        QCOMPARE(ageText(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), true), QString());
    }
};

VELMORA_TEST_MAIN(TestTimeTexts)
#include "test_timetexts.moc"
