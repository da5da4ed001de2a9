/*
 * Checks a record of track metadata in which the raw text alone decides equality and emptiness,
 * while copies carry the other fields along.
 */
#include "bassqt/cmetadata.h"
#include "tests/support/testmain.h"

using BASS::CMetaData;

class TestCMetaData : public QObject
{
    Q_OBJECT
private slots:
    void recordsFromTheSameRawTextAreEqual()
    {
        CMetaData a;
        a.SetRawText("StreamTitle='A - B';");
        a.SetTitle("A - B");
        CMetaData b;
        b.SetRawText("StreamTitle='A - B';");
        // b differs from a in title and duration and is still equal; changing one letter of the
        // raw text ends that.
        b.SetTitle("something else");
        b.SetDuration(12);
        QVERIFY(a == b);
        b.SetRawText("StreamTitle='A - C';");
        QVERIFY(a != b);
    }

    void emptinessFollowsTheRawText()
    {
        CMetaData fields;
        QVERIFY(fields.IsEmpty());
        fields.SetTitle("A - B");
        // A title without raw text still counts as empty, so code that fills in fields has to set
        // the raw text as well for IsEmpty to turn false.
        QVERIFY(fields.IsEmpty());
        fields.SetRawText("raw");
        QVERIFY(!fields.IsEmpty());
    }

    void copiesTakeEveryFieldAndClearDropsThem()
    {
        CMetaData fields;
        fields.SetTitle("t");
        fields.SetStreamUrl("s");
        fields.SetCoverArtUrl("c");
        fields.SetAlbum("a");
        fields.SetRawText("r");
        fields.SetDuration(215);
        // The fields hold different values, so a copy that mixed two of them up would be caught.
        const CMetaData copy = fields;
        QCOMPARE(copy.GetTitle(), QString("t"));
        QCOMPARE(copy.GetStreamUrl(), QString("s"));
        QCOMPARE(copy.GetCoverArtUrl(), QString("c"));
        QCOMPARE(copy.GetAlbum(), QString("a"));
        QCOMPARE(copy.GetRawText(), QString("r"));
        QCOMPARE(copy.GetDuration(), 215);
        QVERIFY(!copy.IsStreamUrlEmpty() && !copy.IsCoverArtUrlEmpty() && !copy.IsAlbumEmpty());
        fields.Clear();
        QVERIFY(fields.IsEmpty());
        QVERIFY(fields.GetTitle().isEmpty() && fields.IsStreamUrlEmpty() && fields.IsCoverArtUrlEmpty()
                && fields.IsAlbumEmpty());
        QCOMPARE(fields.GetDuration(), 0);
    }

    void travelsThroughAQueuedSignalByValue()
    {
        CMetaData fields;
        fields.SetRawText("raw");
        // Wrapping in a QVariant needs the type to be known as a metatype, which a queued signal
        // also needs to copy its arguments.
        const QVariant value = QVariant::fromValue(fields);
        QCOMPARE(value.value<CMetaData>().GetRawText(), QString("raw"));
    }
};

VELMORA_TEST_MAIN(TestCMetaData)
#include "test_cmetadata.moc"
