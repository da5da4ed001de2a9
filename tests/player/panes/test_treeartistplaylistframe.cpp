#include "bassqt/trackinfo.h"
#include "player/panes/treeartistplaylistframe.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

QStringList entryTexts(const TreeArtistPlaylistFrame& pane)
{
    QStringList texts;
    for (const TreeArtistPlaylistFrame::TrackPtr& track : pane.tracks())
        texts << track->GetArtistTitle(false) + (track->IsVideo() ? QStringLiteral("|") + track->GetVideoID() : QString());
    return texts;
}

} // namespace

class TestTreeArtistPlaylistFrame : public QObject
{
    Q_OBJECT
private slots:
    void addTracksFromTextReadsLinesAndTableRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("one line") << "A - T\n" << QStringList{"A - T"};
        QTest::newRow("no separator") << "just words\n\n" << QStringList();
        QTest::newRow("same song twice") << "A - T\nA - T\n" << QStringList{"A - T"};
        QTest::newRow("two fields") << "Song\tBand\n" << QStringList{"Band - Song"};
        QTest::newRow("cuts of four fields") << "1\tx\tSong - Remix\tBand;Guest\n" << QStringList{"Band - Song"};
        QTest::newRow("heading row") << "Title\tArtist\nSong\tBand\n" << QStringList{"Band - Song"};
        QTest::newRow("five fields") << "a\tb\tc\tSong\tBand\n" << QStringList();
    }

    void addTracksFromTextReadsLinesAndTableRows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        TreeArtistPlaylistFrame pane;
        QCOMPARE(pane.addTracksFromText(text), entries.size());
        QCOMPARE(entryTexts(pane), entries);
        QCOMPARE(pane.findChild<QListWidget*>()->count(), entries.size());
    }

    // A played song may come again; a song and its video are two entries.
    void onlyUnplayedEqualEntriesAreNotRepeated()
    {
        TreeArtistPlaylistFrame pane;
        QCOMPARE(pane.addTracksFromText("A - T\n"), 1);
        QCOMPARE(pane.loadTracksFromText("A - T|V\n"), 1);
        QCOMPARE(pane.addTracksFromText("A - T\n"), 0);
        pane.tracks().first()->SetHasVideoLink(true);
        QCOMPARE(pane.addTracksFromText("A - T\n"), 1);
        QCOMPARE(entryTexts(pane), (QStringList{"A - T", "A - T|", "A - T"}));
    }

    void aPlaylistFileAppendsItsEntriesAndNamesThePane()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Party Mix.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Heading\n\nA - T\nB - U|V\nC - W|abc123|more\n");
        file.close();
        TreeArtistPlaylistFrame pane;
        pane.addTracksFromText("A - T\n");

        pane.loadPlaylistFile(path);

        QCOMPARE(entryTexts(pane), (QStringList{"A - T", "B - U|", "C - W|abc123"}));
        QCOMPARE(pane.playlistName(), QString("Party Mix"));
        QCOMPARE(pane.findChild<QLabel*>()->text(), QString("Playlist (Party Mix)"));
    }

    void anUnreadablePlaylistFileChangesNothing()
    {
        QTemporaryDir dir;
        TreeArtistPlaylistFrame pane;
        pane.loadPlaylistFile(dir.filePath("missing.txt"));
        QVERIFY(pane.tracks().isEmpty());
        QCOMPARE(pane.findChild<QLabel*>()->text(), QString("Playlist"));
    }

    void nextTrackPassesOverHandedOutEntries()
    {
        TreeArtistPlaylistFrame pane;
        pane.addTracksFromText("A - 1\nA - 2\nA - 3\n");
        const QList<TreeArtistPlaylistFrame::TrackPtr> tracks = pane.tracks();
        QVERIFY(!pane.currentTrack());

        QCOMPARE(pane.nextTrack(false), tracks.at(0).data());
        QVERIFY(!pane.currentTrack());
        tracks.at(1)->SetHasVideoLink(true);
        QCOMPARE(pane.nextTrack(true), tracks.at(0).data());
        QCOMPARE(pane.currentTrack(), tracks.at(0).data());
        QCOMPARE(pane.nextTrack(true), tracks.at(2).data());
        // Nothing after the last: none, and no current entry either.
        QVERIFY(!pane.nextTrack(true));
        QVERIFY(!pane.currentTrack());
    }

    void allEntriesHandedOutGiveNoNextTrack()
    {
        TreeArtistPlaylistFrame pane;
        pane.addTracksFromText("A - 1\nA - 2\n");
        for (const TreeArtistPlaylistFrame::TrackPtr& track : pane.tracks())
            track->SetHasVideoLink(true);
        QVERIFY(!pane.nextTrack(true));
    }
};

VELMORA_TEST_MAIN(TestTreeArtistPlaylistFrame)
#include "test_treeartistplaylistframe.moc"
