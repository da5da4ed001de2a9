/*
 * Checks the song list that panes show: when its context menu appears, what the menu hands to the
 * main window, and what the copies made for a playlist contain. The menu tests share Fixture, a
 * visible list of three songs with the second bookmarked, and read the outcome from
 * RecordingWindow, which notes the calls it gets as text.
 */
#include "bassqt/trackinfo.h"
#include "player/panes/treeartisttracks.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

using namespace WishListTesting;

class TestTreeArtistTracks : public QObject
{
    Q_OBJECT
private:
    // A shown list of the songs, the second one bookmarked.
    struct Fixture
    {
        // With ownMenu false the list opens no menu of its own, which leaves the right click to
        // the pane around it.
        explicit Fixture(bool ownMenu = true)
            : list(nullptr, false, ownMenu)
        {
            window.addSongBookmark(tracks.at(1));
            list.setTracks(tracks, false);
            list.resize(300, 200);
            list.show();
        }
        QPoint rowPoint(int row) const { return list.visualRect(list.model()->index(row, 0)).center(); }
        bool openMenu(TestSupport::PopupMenuHelper& menu, int row, const QString& choose)
        {
            return menu.run([&] { requestContextMenu(list, rowPoint(row)); }, choose);
        }

        // Members are built in this order and destroyed in reverse, so the songs are ready when
        // the constructor fills the list, and the list goes before the songs and the window.
        RecordingWindow window;
        QList<TrackPtr> tracks = songs({"A - One", "A - Two", "A - Three"});
        TreeArtistTracks list;
    };

private slots:
    void theMenuOffersPlaylistAndBookmarkEntries()
    {
        Fixture fixture;
        TestSupport::PopupMenuHelper menu;
        QVERIFY(fixture.openMenu(menu, 0, QString()));
        QCOMPARE(menu.texts(), (QStringList{"Add to playlist", "Add to playlist as video", "Add all to playlist",
                                            "Add all to playlist as video", "Bookmark"}));
        QVERIFY(menu.entry("Bookmark").enabled);
        TestSupport::PopupMenuHelper bookmarked;
        QVERIFY(fixture.openMenu(bookmarked, 1, QString()));
        QVERIFY(!bookmarked.entry("Bookmark").enabled);
    }

    void noMenuOverEmptySpaceNorWithoutOwnMenu()
    {
        Fixture fixture;
        TestSupport::PopupMenuHelper menu;
        QVERIFY(!menu.run([&] { requestContextMenu(fixture.list, belowTheRows(fixture.list)); }));
        Fixture paneMenu(false);
        QVERIFY(!menu.run([&] { requestContextMenu(paneMenu.list, paneMenu.rowPoint(0)); }));
    }

    // The menu is opened over row 0 in each case. A tick on row 2 wins over that row and gives "A
    // - Three", for the bookmark too, while "Add all" takes the three songs whatever is ticked.
    // The last digit of a playlist call is 1 when the songs are added as video.
    void theMenuHandsSongsToTheWindow_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QString>("call");
        QTest::newRow("the row") << QList<int>() << "Add to playlist" << "playlist A - One 0 0";
        QTest::newRow("ticked win") << QList<int>{2} << "Add to playlist" << "playlist A - Three 0 0";
        QTest::newRow("as video") << QList<int>() << "Add to playlist as video" << "playlist A - One 0 1";
        QTest::newRow("all as video") << QList<int>{2} << "Add all to playlist as video"
                                      << "playlist A - One,A - Two,A - Three 0 1";
        QTest::newRow("bookmark ticked") << QList<int>{2} << "Bookmark" << "bookmark A - Three";
    }

    void theMenuHandsSongsToTheWindow()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, choose);
        QFETCH(QString, call);
        Fixture fixture;
        for (int row : ticked)
            fixture.tracks.at(row)->SetChecked(true);
        TestSupport::PopupMenuHelper menu;
        QVERIFY(fixture.openMenu(menu, 0, choose));
        QCOMPARE(fixture.window.calls, QStringList{call});
        // The ticks are used up by the command, so a later one does not act on them again.
        QVERIFY(fixture.list.checkedTracks().isEmpty());
    }

    // Copies hold the song's text only, each with the id its text gives,
    // in the order of the songs.
    void playlistCopiesHoldTheTextInTheSongsOrder()
    {
        const TrackPtr recording = song("A - B");
        recording->SetFile("/music/A - B.mp3");
        recording->SetVideoID("abc");
        const TrackPtr other = song("C - D");
        // The plain song is passed first and the recording second, so a result in any other order
        // would fail the id checks. The recording's file and video id must be missing from its
        // copy, while its id stays the same.
        const BASS::TrackInfoList copies = TreeArtistTracks::playlistTracks({other.data(), recording.data()});
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies.at(0)->GetID(), other->GetID());
        QCOMPARE(copies.at(1)->GetID(), recording->GetID());
        QCOMPARE(copies.at(1)->GetArtistTitle(false), QString("A - B"));
        QVERIFY(copies.at(1)->GetFile().isEmpty());
        QVERIFY(copies.at(1)->IsVideoIDEmpty());
    }
};

VELMORA_TEST_MAIN(TestTreeArtistTracks)
#include "test_treeartisttracks.moc"
