/*
 * Checks the value holder for stream headers: how a bitrate text turns into a number and a label,
 * and which field decides that the holder is empty.
 */
#include "bassqt/streamheadervalues.h"
#include "tests/support/testmain.h"

using BASS::StreamHeaderValues;

class TestStreamHeaderValues : public QObject
{
    Q_OBJECT
private slots:
    void bitrateTextAndValue_data()
    {
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("kbps") << "128" << 128 << "128 kbps";
        QTest::newRow("empty") << "" << 0 << "";
        // The whole text has to be a number, so "128k" counts as 0 rather than 128. The label does
        // not depend on that: it adds the unit to any text that is not empty.
        QTest::newRow("no number") << "128k" << 0 << "128k kbps";
        QTest::newRow("list of rates") << "128,64" << 0 << "128,64 kbps";
    }

    void bitrateTextAndValue()
    {
        QFETCH(QString, bitrate);
        StreamHeaderValues values;
        values.SetBitrate(bitrate);
        QTEST(values.BitrateValue(), "value");
        QTEST(values.BitrateText(), "text");
    }

    void emptinessFollowsTheHeaderTextAndClearEmptiesAll()
    {
        StreamHeaderValues values;
        QVERIFY(values.IsEmpty());
        values.SetName("Radio");
        values.SetTitle("Radio");
        values.SetGenre("Jazz");
        values.SetProtectedFlag("0");
        // Four fields are filled by now, yet the object still counts as empty because only the
        // header text decides.
        QVERIFY(values.IsEmpty());
        values.SetHeaderText("ICY 200 OK\n");
        QVERIFY(!values.IsEmpty());
        // Taken before Clear to show that a copy keeps its own values when the original is
        // emptied.
        const StreamHeaderValues copy = values;
        values.Clear();
        QVERIFY(values.IsEmpty());
        QVERIFY(values.GetName().isEmpty() && values.GetTitle().isEmpty() && values.GetGenre().isEmpty()
                && values.GetProtectedFlag().isEmpty());
        QCOMPARE(copy.GetGenre(), QString("Jazz"));
        QCOMPARE(copy.GetHeaderText(), QString("ICY 200 OK\n"));
    }
};

VELMORA_TEST_MAIN(TestStreamHeaderValues)
#include "test_streamheadervalues.moc"
