/*
 * Feeds CopyCut by hand, without a network or playback, and compares its output with the frame
 * position that FrameStart::find gives for the whole data. After begin, take returns the bytes
 * that still belong to the ending song and holds the rest from the first whole frame on, until
 * release hands them over. beginCopy uses the same holding for a copy that starts mid-stream,
 * where the bytes before the first frame are dropped.
 */
#include "bassqt/copycut.h"
#include "bassqt/framestart.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

using BASS::CopyCut;
using BASS::FrameStart;
using TestSupport::MediaFixtures;

namespace {

// The MP3 data from inside its second frame on.
QByteArray midFrameData()
{
    TestSupport::ToneSignal signal;
    signal.seconds = 1;
    signal.sampleRate = 48000;
    return MediaFixtures::contents(MediaFixtures::Mp3, signal).mid(500);
}

} // namespace

// The cut of a byte copy at a title, fed the received data in blocks.
class TestCopyCut : public QObject
{
    Q_OBJECT
private slots:
    void onlyAChangedTitleBeginsACut()
    {
        CopyCut cut;
        // The first title has no earlier song to end, so it is no change. titleChanged only
        // reports: nothing is held until begin is called.
        QVERIFY(!cut.titleChanged("StreamTitle='One';"));
        QVERIFY(!cut.titleChanged("StreamTitle='One';"));
        QVERIFY(cut.titleChanged("StreamTitle='Two';"));
        QVERIFY(!cut.isHolding());
    }

    void theBytesBeforeTheFirstFrameStayWithTheSongThatEnds_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::newRow("one block") << 100000;
        // Blocks this small spread a frame over many calls, so the search has to carry on from one
        // take to the next.
        QTest::newRow("blocks of 7 bytes") << 7;
        QTest::newRow("blocks of 300 bytes") << 300;
    }

    void theBytesBeforeTheFirstFrameStayWithTheSongThatEnds()
    {
        QFETCH(int, blockSize);
        const QByteArray data = midFrameData();
        int settled = 0;
        const int frame = FrameStart::find(data, &settled);
        QVERIFY(frame > 0);
        CopyCut cut;
        cut.begin(true);
        QByteArray ending;
        for (int at = 0; at < data.size(); at += blockSize)
            ending += cut.take(data.constData() + at, qMin(blockSize, int(data.size()) - at));
        QVERIFY(cut.frameFound());
        // The two parts meet exactly at the frame, so together they give back the data with no
        // byte lost or doubled.
        QCOMPARE(ending, data.left(frame));
        QCOMPARE(cut.release(), data.mid(frame));
        QVERIFY(!cut.isHolding());
    }

    void dataWithoutFramesIsCutAtTheTitle()
    {
        CopyCut cut;
        cut.begin(false);
        QVERIFY(cut.frameFound());
        // Without a frame search the cut is settled at once and all bytes go to the new song. The
        // length is passed because the literal contains a zero byte, where a plain string would
        // end.
        QCOMPARE(cut.take("OggS\x00\x02", 6), QByteArray());
        QCOMPARE(cut.release(), QByteArray("OggS\x00\x02", 6));
    }

    void splitsThatWaitForTheFrameRunInTheirOrder()
    {
        CopyCut cut;
        cut.begin(true);
        QStringList ran;
        cut.deferSplit([&ran] { ran << "split"; });
        cut.deferSplit([&ran] { ran << "stop"; });
        QVERIFY(cut.hasDeferredSplit());
        // The first call empties the cut and returns one function; the second runs both splits,
        // oldest first.
        cut.takeDeferredSplit()();
        QCOMPARE(ran, QStringList({"split", "stop"}));
        QVERIFY(!cut.hasDeferredSplit());
    }

    // The kept data, then what a cut under way held, then the received
    // blocks: the copy gets them from the first whole frame on.
    void aStartingCopyDropsTheBytesBeforeItsFirstFrame_data()
    {
        QTest::addColumn<int>("keptBytes");
        QTest::addColumn<bool>("cutUnderWay");
        QTest::newRow("nothing kept") << 0 << false;
        QTest::newRow("a cut frame kept") << 200 << false;
        QTest::newRow("frames kept") << 3000 << false;
        QTest::newRow("kept before a cut") << 3000 << true;
    }

    void aStartingCopyDropsTheBytesBeforeItsFirstFrame()
    {
        QFETCH(int, keptBytes);
        QFETCH(bool, cutUnderWay);
        const QByteArray data = midFrameData();
        int settled = 0;
        const int frame = FrameStart::find(data, &settled);
        CopyCut cut;
        // What a cut settles goes where the kept data is.
        QByteArray kept = data.left(keptBytes);
        int at = keptBytes;
        if (cutUnderWay) {
            cut.begin(true);
            // What take returns joins the kept data, while the rest of the 100 bytes stays held in
            // the cut. beginCopy must put the two together in that order, and the loop below goes
            // on at byte 3100.
            kept += cut.take(data.constData() + at, 100);
            at += 100;
        }
        cut.beginCopy(true, kept);
        QVERIFY(cut.startsCopy());
        QByteArray before;
        for (; at < data.size(); at += 300)
            before += cut.take(data.constData() + at, qMin(300, int(data.size()) - at));
        QVERIFY(cut.frameFound());
        // Unlike at a title, no ending song owns the early bytes, so take returns nothing at all.
        QCOMPARE(before, QByteArray());
        QCOMPARE(cut.release(), data.mid(frame));
        QVERIFY(!cut.startsCopy());
    }
};

VELMORA_TEST_MAIN(TestCopyCut)
#include "test_copycut.moc"
