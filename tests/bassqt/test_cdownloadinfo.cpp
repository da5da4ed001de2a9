/*
 * Checks the record that describes a cover request: a song together with a source, a forward
 * count, a kind and an image flag. Copying a record takes over both parts, while assigning a plain
 * song replaces the song and leaves the request fields alone.
 */
#include "bassqt/cdownloadinfo.h"
#include "tests/support/testmain.h"

class TestCDownloadInfo : public QObject
{
    Q_OBJECT
private slots:
    void aNewRecordAsksSourceOne()
    {
        const CDownloadInfo info;
        QVERIFY(!info.IsImageLoaded());
        QCOMPARE(info.GetSource(), 1);
        QCOMPARE(info.GetForwards(), 0);
        QCOMPARE(info.GetKind(), 0);
        QVERIFY(info.IsEmpty());
    }

    void copiesTakeTheSongAndTheRequestFields()
    {
        CDownloadInfo info;
        info.SetArtist("Cher");
        info.SetTitle("Believe");
        info.SetImageLoaded(true);
        info.SetSource(10);
        info.SetForwards(2);
        info.SetKind(4);
        const CDownloadInfo copy(info);
        CDownloadInfo assigned;
        assigned = info;
        // The cast gives both pointers the same const type, without which the braced list would
        // not compile.
        for (const CDownloadInfo* other : {&copy, static_cast<const CDownloadInfo*>(&assigned)}) {
            QCOMPARE(other->GetArtistTitle(), QString("Cher - Believe"));
            QVERIFY(other->IsImageLoaded());
            QCOMPARE(other->GetSource(), 10);
            QCOMPARE(other->GetForwards(), 2);
            QCOMPARE(other->GetKind(), 4);
        }
    }

    void aSongAssignedKeepsTheRequestFields()
    {
        CDownloadInfo info;
        info.SetSource(9);
        BASS::Song song;
        song.SetArtist("Cher");
        // The source stays 9 and does not fall back to the initial 1.
        info = song;
        QCOMPARE(info.GetArtist(), QString("Cher"));
        QCOMPARE(info.GetSource(), 9);
    }
};

VELMORA_TEST_MAIN(TestCDownloadInfo)
#include "test_cdownloadinfo.moc"
