/*
 * Tests the Bookmarks pane in two ways. The first tests build a TreeWishListFrame alone, hand it
 * songs and videos through loadBookmarks and look at its models, ticks, menus and signals. The
 * later ones store bookmarks in the database, create a Saffrel window and follow a request from
 * the pane through the window to the database, the playlist pane or the Music pane. Bookmarks must
 * be stored before the window is created to be there when its pane loads. Database, settings and a
 * local web server are shared by the whole run, so bookmarks and the kept playlist are cleared
 * before each test.
 */
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewishlistaudioframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/panes/treewishlistvideoframe.h"
#include "player/panes/treewishlistvideoview.h"
#include "player/panes/treewishlistview.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "tests/player/panes/wishlistpanetesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

using TestSupport::ModalBoxHelper;
using WishListPaneTesting::showWishListPane;
using TrackPtr = QSharedPointer<BASS::TrackInfo>;
using VideoPtr = QSharedPointer<Video>;
using TrackMap = QHash<QString, TrackPtr>;
using VideoMap = QMap<QString, VideoPtr>;

namespace {

// Sets the three fields that most tests need; the rest stay as a new track has them. The id is the
// key under which a bookmark is stored, so two songs with the same texts still count as two
// bookmarks.
TrackPtr wishListSong(const QString& id, const QString& artist, const QString& title)
{
    auto track = TrackPtr::create();
    track->SetID(id);
    track->SetArtist(artist);
    track->SetTitle(title);
    return track;
}

QStringList wishListRows(const QAbstractItemModel& model)
{
    return WishListTesting::rowTexts(model);
}

// Reads the ticks from column 0 through the model, as a view would. A row without a tick value
// reads as 0, which is Qt::Unchecked.
QList<Qt::CheckState> wishListTicks(const QAbstractItemModel& model)
{
    QList<Qt::CheckState> ticks;
    for (int row = 0; row < model.rowCount(); ++row)
        ticks << Qt::CheckState(model.index(row, 0).data(Qt::CheckStateRole).toInt());
    return ticks;
}

// As a click on the row's box does.
void tickRow(QAbstractItemModel& model, int row)
{
    model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

QList<Qt::CheckState> uniformTicks(int count, Qt::CheckState state)
{
    // QVector has a constructor that fills it with equal values: a count of 2 with Qt::Checked
    // gives a list of two ticked rows.
    return QVector<Qt::CheckState>(count, state).toList();
}

bool sameIcon(const QIcon& icon, const QString& path)
{
    // QIcon has no comparison of its own, so both icons are drawn at 16 pixels and their images
    // compared.
    return icon.pixmap(16).toImage() == QIcon(path).pixmap(16).toImage();
}

} // namespace

// The Bookmarks pane: the window's bookmarked songs and videos on two
// pages, the bulk ticks, the playlist and the requests sent back.
class TestTreeWishListFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Done first, so that program objects made later do not find the desktop's session bus
        // through the environment.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Made before the first use of AppSettings below and kept for the whole run, so all tests
        // work in the same folder.
        m_program = std::make_unique<DatabaseTest::ProgramFolder>();
        // The Music pane asks the discovery service here.
        QVERIFY(m_service.start());
        AppSettings::instance();
        // The address is known once the server has started, so this has to come after start().
        const QString base = m_service.url(QString()).toString();
        // Both service addresses lead to the local server, which keeps the tests independent of
        // the network.
        BASS::LastFM::setServiceUrls(base, base);
        LastFMTracks::setDiscoveryServices({QStringLiteral("key"), base, QStringLiteral("key")});
        // An answer that reports success but holds no tracks, enough for a request to end
        // normally.
        m_service.route("/2.0/", TestSupport::HttpRoute::text("<lfm status=\"ok\"/>", "text/xml"));
        // Band is the artist whose tracks are opened in a later test, and this line is the reply
        // to the request for similar artists.
        m_service.route("/2.0/artist/Band/similar.txt", TestSupport::HttpRoute::text("1,a,Other Band\n"));
    }

    // The folder is released when the last test is done, not when the test object is destroyed.
    void cleanupTestCase() { m_program.reset(); }

    // The database and the kept playlist outlive the windows of a single test. Without this, rows
    // left by one test would shift the row numbers and counts that the next one expects.
    void init()
    {
        AppDatabase::instance().clearWishLists();
        WishListTesting::forgetKeptPlaylist();
    }

    void thePaneShowsTheSongsPageUnderItsButtons()
    {
        TreeWishListFrame pane;
        pane.resize(400, 300);
        QCOMPARE(pane.objectName(), QString("TreeWishListFrame"));
        QCOMPARE(pane.headerText(), QString("Bookmarks"));
        // QCOMPARE wants both sides to have the same type, hence the casts to QWidget.
        QCOMPARE(pane.centerWidget(), static_cast<QWidget*>(pane.pages()));
        QCOMPARE(pane.pages()->widget(0), static_cast<QWidget*>(pane.audioPage()));
        QCOMPARE(pane.pages()->widget(1), static_cast<QWidget*>(pane.videoPage()));
        QCOMPARE(pane.pages()->currentIndex(), 0);
        QCOMPARE(pane.topWidget()->height(), 40);
        QCOMPARE(pane.audioButton()->text(), QString("Audio"));
        QCOMPARE(pane.videoButton()->text(), QString("Video"));
        QCOMPARE(pane.optionsButton()->text(), QString("Options"));
        QVERIFY(pane.audioButton()->font().bold());
        QVERIFY(!pane.videoButton()->font().bold());
        // Being initialized and being loaded are two states: the pages are ready for use after
        // construction, but the pane counts as loaded only after loadBookmarks.
        QVERIFY(pane.audioPage()->isInitialized());
        QVERIFY(pane.videoPage()->isInitialized());
        QVERIFY(!pane.isLoaded());
    }

    void theButtonsSwitchPagesAndTheBoldFont()
    {
        TreeWishListFrame pane;
        // click() runs the connected slot before it returns, so the page and the fonts can be
        // checked right away. The bold font marks the button of the page that shows.
        pane.videoButton()->click();
        QCOMPARE(pane.pages()->currentIndex(), 1);
        QVERIFY(pane.videoButton()->font().bold());
        QVERIFY(!pane.audioButton()->font().bold());
        pane.audioButton()->click();
        QCOMPARE(pane.pages()->currentIndex(), 0);
        QVERIFY(pane.audioButton()->font().bold());
    }

    // Letter case does not decide the order: "abba" comes before "Beatles".
    void songsAreSortedAndMarkedByKind()
    {
        const TrackPtr plain = wishListSong("1", "Beatles", "Help");
        const TrackPtr lower = wishListSong("2", "abba", "Waterloo");
        // Flagged as a video but without a video id, unlike the fourth track, which has the flag,
        // an id and a link. The two must get different pictures.
        const TrackPtr videoWithoutId = wishListSong("3", "Cher", "Believe");
        videoWithoutId->SetVideo(true);
        const TrackPtr videoWithId = wishListSong("4", "Doors", "Touch");
        videoWithId->SetVideo(true);
        videoWithId->SetVideoID("d00rs");
        videoWithId->SetHasVideoLink(true);
        TreeWishListFrame pane;
        // The ids follow the order Beatles, abba, Cher, Doors, so a pane that kept the order of
        // the ids would fail the row check below.
        pane.loadBookmarks(WishListTesting::songsById({plain, lower, videoWithoutId, videoWithId}), {});
        QVERIFY(pane.isLoaded());
        const QAbstractItemModel& model = *pane.audioPage()->listView()->model();
        QCOMPARE(wishListRows(model),
                 (QStringList{"abba - Waterloo", "Beatles - Help", "Cher - Believe", "Doors - Touch"}));
        // The view gives back the very object it was loaded with and not a copy. Later code
        // compares such pointers to tell which record is meant.
        QCOMPARE(pane.audioPage()->listView()->trackAt(0), lower.data());
        // Four rows end at index 3, so 4 is the first row out of range and must give null.
        QCOMPARE(pane.audioPage()->listView()->trackAt(4), nullptr);
        QVERIFY(sameIcon(qvariant_cast<QIcon>(model.index(1, 0).data(Qt::DecorationRole)), ":/Saffrel/Resources/song.png"));
        QVERIFY(sameIcon(qvariant_cast<QIcon>(model.index(2, 0).data(Qt::DecorationRole)), ":/Saffrel/Resources/Video.ico"));
        QVERIFY(sameIcon(qvariant_cast<QIcon>(model.index(3, 0).data(Qt::DecorationRole)), ":/Saffrel/Resources/video.png"));
        // Row 3, the video with an id and a link, is in italics; the plain song in row 1 is not.
        QVERIFY(qvariant_cast<QFont>(model.index(3, 0).data(Qt::FontRole)).italic());
        QVERIFY(!qvariant_cast<QFont>(model.index(1, 0).data(Qt::FontRole)).italic());
        QCOMPARE(wishListTicks(model), uniformTicks(4, Qt::Unchecked));
    }

    void videosAreSortedByTitle()
    {
        TreeWishListFrame pane;
        // By key the zebra title would come first, since a1 sorts before b2. The rows must follow
        // the titles instead.
        const VideoMap videos{{"a1", WishListTesting::video("a1", "zebra dance")},
                              {"b2", WishListTesting::video("b2", "Apple pie")}};
        pane.loadBookmarks({}, videos);
        QCOMPARE(wishListRows(*pane.videoPage()->listView()->model()), (QStringList{"Apple pie", "zebra dance"}));
        // After sorting, row 1 holds the video with key a1, so a row number must be translated
        // through the sorted list and not through the map.
        QCOMPARE(pane.videoPage()->videoView()->videoAt(1), videos.value("a1").data());
        QCOMPARE(pane.audioPage()->listView()->model()->rowCount(), 0);
    }

    // One flag serves both pages: the second use clears, whichever page shows.
    void checkAllTogglesOneFlagForBothPages()
    {
        TreeWishListFrame pane;
        pane.loadBookmarks(WishListTesting::songsById({wishListSong("1", "A", "One"), wishListSong("2", "B", "Two")}),
                           {{"v1", WishListTesting::video("v1", "Clip")}});
        // The Audio page is in front, so this first use ticks both songs and leaves the shared
        // flag set.
        pane.slot_checkAllAction();
        QCOMPARE(wishListTicks(*pane.audioPage()->listView()->model()), uniformTicks(2, Qt::Checked));
        // The video is ticked by hand so that the second use has something to clear. If each page
        // had its own flag, that use would tick the video instead, and the check below would fail.
        tickRow(*pane.videoPage()->listView()->model(), 0);
        pane.slot_buttonVideoClicked();
        pane.slot_checkAllAction();
        QCOMPARE(wishListTicks(*pane.videoPage()->listView()->model()), QList<Qt::CheckState>{Qt::Unchecked});
        // The command changes the ticks of the page in front and leaves the other page alone, so
        // the songs stay ticked.
        QCOMPARE(wishListTicks(*pane.audioPage()->listView()->model()), uniformTicks(2, Qt::Checked));
    }

    void theOptionsMenuOffersTheBulkCommands()
    {
        TreeWishListFrame pane;
        pane.loadBookmarks(WishListTesting::songsById({wishListSong("1", "A", "One")}), {});
        TestSupport::PopupMenuHelper menu;
        // The entry is found by its exact text, which here ends with a space.
        QVERIFY(menu.run([&] { pane.optionsButton()->click(); }, "Check all "));
        QCOMPARE(menu.texts(), (QStringList{"Check all ", "Add checked to playlist", "Import...", "Export..."}));
        QCOMPARE(wishListTicks(*pane.audioPage()->listView()->model()), QList<Qt::CheckState>{Qt::Checked});
    }

    void theOptionsOpenTheBackupDialogForTheFiles_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        // The same dialog serves both directions, and its title tells which one was opened.
        QTest::newRow("export") << "Export..." << "Export";
        QTest::newRow("import") << "Import..." << "Import";
    }

    // Closing the dialog unused stores nothing and asks nothing.
    void theOptionsOpenTheBackupDialogForTheFiles()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        TreeWishListFrame pane;
        ModalBoxHelper boxes;
        QString shown;
        // Set before the menu is used, because the dialog is modal: the click does not return
        // until something inside has closed the dialog.
        boxes.onDialog(QStringLiteral("BackupDlgClass"), [&shown](QDialog* dialog) {
            shown = dialog->windowTitle();
            dialog->reject();
        });
        TestSupport::PopupMenuHelper menu;
        QVERIFY(menu.run([&] { pane.optionsButton()->click(); }, entry));
        QCOMPARE(shown, title);
        // Rejecting the dialog must not lead to a message box, such as a question or a report.
        QVERIFY(boxes.boxes().isEmpty());
    }

    void aRowMenuSendsTheRemovalOfItsRecord()
    {
        const TrackPtr song = wishListSong("1", "A", "One");
        const VideoPtr video = WishListTesting::video("v1", "Clip");
        TreeWishListFrame pane;
        // The row menu is opened at a position inside the list, so the pane needs a size and has
        // to be shown.
        pane.resize(400, 300);
        pane.show();
        pane.loadBookmarks(WishListTesting::songsById({song}), {{"v1", video}});
        QList<const BASS::TrackInfo*> songs;
        QList<const Video*> videos;
        // The signal has two overloads that differ in the type of the pointer. qOverload picks one
        // of them, and each gets its own list, so a request sent with the wrong type would show.
        connect(&pane, qOverload<const BASS::TrackInfo*>(&TreeWishListFrame::signal_removeFromWishList), this,
                [&songs](const BASS::TrackInfo* track) { songs << track; });
        connect(&pane, qOverload<const Video*>(&TreeWishListFrame::signal_removeFromWishList), this,
                [&videos](const Video* video) { videos << video; });
        TestSupport::PopupMenuHelper menu;
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane.audioPage(), 0, "Remove from bookmarks"));
        QCOMPARE(menu.texts(),
                 (QStringList{"Play", "Add to playlist", "Add to playlist as video", "Artist tracks", "Google",
                              "Youtube", "Remove from bookmarks", "Properties..."}));
        // Compares addresses: the pane must send the object it was loaded with. The pointer stays
        // valid because the test still holds the song.
        QCOMPARE(songs, QList<const BASS::TrackInfo*>{song.data()});
        pane.slot_buttonVideoClicked();
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane.videoPage(), 0, "Remove from bookmarks"));
        QCOMPARE(videos, QList<const Video*>{video.data()});
        // Removing the video must not send the song signal as well, so the count is still 1.
        QCOMPARE(songs.size(), 1);
    }

    void noMenuOpensBelowTheRows()
    {
        TreeWishListFrame pane;
        pane.resize(400, 300);
        pane.show();
        pane.loadBookmarks(WishListTesting::songsById({wishListSong("1", "A", "One")}), {});
        TestSupport::PopupMenuHelper menu;
        // Row -1 stands for the space below the rows. The helper returns false when no menu came
        // up.
        QVERIFY(!WishListPaneTesting::openRowMenu(menu, pane.audioPage(), -1, QString()));
    }

    // A song the window bookmarks later shows in the loaded pane at once.
    void theWindowLoadsThePaneAtItsTypeAndKeepsItInStep()
    {
        // Stored before the window exists, so the pane gets these two through the window's own
        // loading.
        AppDatabase::instance().addWishListTrack(*wishListSong("s1", "Band", "Song"));
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("v1", "Clip"));
        Saffrel window;
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane);
        QCOMPARE(window.tabsFrame->paneByType(TreeTabsFrame::BookmarksPane), static_cast<QWidget*>(pane));
        QCOMPARE(window.tabsFrame->currentPane(), static_cast<QWidget*>(pane));
        QVERIFY(pane->isLoaded());
        QCOMPARE(wishListRows(*pane->audioPage()->listView()->model()), QStringList{"Band - Song"});
        QCOMPARE(wishListRows(*pane->videoPage()->listView()->model()), QStringList{"Clip"});
        const TrackPtr song = wishListSong("n1", "New", "Tune");
        // From here on the pane is not asked to load again: the window itself has to pass the new
        // song on to it.
        window.slot_addToWishList(song.data());
        QCOMPARE(wishListRows(*pane->audioPage()->listView()->model()), (QStringList{"Band - Song", "New - Tune"}));
    }

    // The request goes through the window, which stores the change and
    // hands the pane its new list.
    void removingARowThroughTheWindowTakesTheBookmarkAway()
    {
        AppDatabase::instance().addWishListTrack(*wishListSong("s1", "Band", "Song"));
        AppDatabase::instance().addWishListTrack(*wishListSong("s2", "Band", "Other"));
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("v1", "Clip"));
        Saffrel window;
        window.resize(900, 600);
        window.show();
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane && pane->isLoaded());
        TestSupport::PopupMenuHelper menu;
        // The rows are sorted, so "Band - Other" is row 0 and "Band - Song" row 1. Removing row 1
        // therefore takes away s1, although it was stored first.
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane->audioPage(), 1, "Remove from bookmarks"));
        QCOMPARE(wishListRows(*pane->audioPage()->listView()->model()), QStringList{"Band - Other"});
        // The removal has to reach three places: the pane's rows, the window's own map and the
        // database. If one kept the song, it could come back with the next load.
        QVERIFY(!window.songBookmarks().contains("s1"));
        TrackMap stored;
        AppDatabase::instance().wishListTracks(stored);
        QCOMPARE(stored.keys(), QStringList{"s2"});

        pane->slot_buttonVideoClicked();
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane->videoPage(), 0, "Remove from bookmarks"));
        QCOMPARE(pane->videoPage()->listView()->model()->rowCount(), 0);
        // Asks the database directly, as the empty page alone would not show that the bookmark is
        // gone for good.
        QVERIFY(!AppDatabase::instance().isVideoInWishList("v1"));
    }

    // The edit goes through the window, which stores it under the song's id;
    // Cancel stores nothing.
    void aSongsPropertiesAreStoredThroughTheWindow()
    {
        AppDatabase::instance().addWishListTrack(*wishListSong("s1", "Band", "Song"));
        Saffrel window;
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane && pane->isLoaded());
        // The answers are used in the order they are given: the first dialog is rejected, the
        // second gets a new title and is then accepted. They must be in place before the menu
        // opens a dialog.
        TestSupport::DialogAnswers dialogs;
        dialogs.reject();
        dialogs.acceptAfter([](QDialog* dialog) { dialog->findChild<QLineEdit*>("teSongTitle")->setText("Renamed"); });
        TestSupport::PopupMenuHelper menu;
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane->audioPage(), 0, "Properties..."));
        // After the rejected dialog the row still shows the old title.
        QCOMPARE(wishListRows(*pane->audioPage()->listView()->model()), QStringList{"Band - Song"});
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane->audioPage(), 0, "Properties..."));
        QCOMPARE(dialogs.seen(), (QStringList{"TrackPropertiesDlg", "TrackPropertiesDlg"}));
        QCOMPARE(wishListRows(*pane->audioPage()->listView()->model()), QStringList{"Band - Renamed"});
        TrackMap stored;
        AppDatabase::instance().wishListTracks(stored);
        // A single key shows that the edit replaced the stored song and did not add a second one
        // beside it.
        QCOMPARE(stored.keys(), QStringList{"s1"});
        QCOMPARE(stored.value("s1")->GetTitle(), QString("Renamed"));
    }

    // The dialog shows the title as artist and title, without cover art;
    // the window stores the new title.
    void aVideoIsRenamedThroughItsProperties()
    {
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("v1", "Old - Clip"));
        Saffrel window;
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane && pane->isLoaded());
        pane->slot_buttonVideoClicked();
        QStringList shown;
        bool coverArtHidden = false;
        TestSupport::DialogAnswers dialogs;
        // The handler reads the fields before it changes one, so the texts recorded are those with
        // which the dialog opened.
        dialogs.acceptAfter([&](QDialog* dialog) {
            auto* artist = dialog->findChild<QLineEdit*>("teArtist");
            shown << artist->text() << dialog->findChild<QLineEdit*>("teSongTitle")->text();
            // isVisibleTo asks whether the button would show if the dialog did, so the result does
            // not depend on whether the dialog is already on the screen.
            coverArtHidden = !dialog->findChild<QWidget*>("btSearch")->isVisibleTo(dialog);
            artist->setText("New");
        });
        TestSupport::PopupMenuHelper menu;
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane->videoPage(), 0, "Properties..."));
        // The title "Old - Clip" is divided at " - " into the two fields. With the artist changed
        // to New, both parts are joined again to "New - Clip", which the row and the database must
        // show.
        QCOMPARE(shown, (QStringList{"Old", "Clip"}));
        QVERIFY(coverArtHidden);
        QCOMPARE(wishListRows(*pane->videoPage()->listView()->model()), QStringList{"New - Clip"});
        VideoMap stored;
        AppDatabase::instance().wishListVideos(stored);
        QCOMPARE(stored.value("v1")->title(), QString("New - Clip"));
    }

    // Equal "artist - title" texts make one playlist entry holding only
    // that text, not the bookmark's picture; the ticks go.
    void checkedSongsGoToThePlaylistPane()
    {
        // Two bookmarks with different ids but the same artist and title.
        for (const char* id : {"s1", "s2"}) {
            const TrackPtr song = wishListSong(id, "Band", "Song");
            song->SetFile(QStringLiteral("http://127.0.0.1:9/logo.png"));
            AppDatabase::instance().addWishListTrack(*song);
        }
        AppDatabase::instance().addWishListTrack(*wishListSong("s3", "Band", "Other"));
        Saffrel window;
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane && pane->isLoaded());
        QAbstractItemModel& model = *pane->audioPage()->listView()->model();
        // "Band - Other" sorts to row 0, so rows 1 and 2 are the two songs with equal texts. Two
        // ticks must end as one playlist entry.
        tickRow(model, 1);
        tickRow(model, 2);
        pane->slot_addCheckedAction();
        auto* playlist = qobject_cast<TreeArtistPlaylistFrame*>(window.playlistPane());
        QVERIFY(playlist);
        QCOMPARE(playlist->tracks().size(), 1);
        QCOMPARE(playlist->tracks().first()->GetArtistTitle(false), QString("Band - Song"));
        QCOMPARE(playlist->tracks().first()->GetFile(), QString());
        // The playlist pane also comes to the front. The cast to int gives QCOMPARE the same type
        // on both sides.
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::PlaylistPane));
        // All three rows are unticked afterwards, so using the command again would not add the
        // same songs a second time.
        QCOMPARE(wishListTicks(model), uniformTicks(3, Qt::Unchecked));
    }

    // A video's title needs no " - ": the entry keeps the title and the id.
    void checkedVideosGoToThePlaylistPaneWithTheirIds()
    {
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("abc", "Intro"));
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("v2", "Band - Clip"));
        Saffrel window;
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane && pane->isLoaded());
        // The command works on the page in front, so the Video page has to be chosen before its
        // rows are added.
        pane->videoButton()->click();
        for (int row = 0; row < 2; ++row)
            tickRow(*pane->videoPage()->listView()->model(), row);
        pane->slot_addCheckedAction();
        auto* playlist = qobject_cast<TreeArtistPlaylistFrame*>(window.playlistPane());
        QStringList entries;
        for (const TrackPtr& track : playlist->tracks())
            entries << track->GetArtistTitle(false) + "|" + track->GetVideoID() + (track->IsVideo() ? "|video" : "");
        // Each entry is written as title, id and kind, for example "Intro|abc|video". Sorting
        // makes the check independent of the order in which the entries were added.
        entries.sort();
        QCOMPARE(entries, (QStringList{"Band - Clip|v2|video", "Intro|abc|video"}));
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::PlaylistPane));
    }

    // Nothing ticked: the menu's song alone goes, here as a video entry.
    void aRowMenuAddsItsSongToThePlaylistAsAVideo()
    {
        AppDatabase::instance().addWishListTrack(*wishListSong("s1", "Band", "Song"));
        AppDatabase::instance().addWishListTrack(*wishListSong("s2", "Band", "Other"));
        Saffrel window;
        window.resize(900, 600);
        window.show();
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane);
        TestSupport::PopupMenuHelper menu;
        // Row 1 is "Band - Song", because "Band - Other" sorts before it. The bookmark itself is
        // not a video; choosing this entry is what makes the playlist entry one.
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane->audioPage(), 1, "Add to playlist as video"));
        auto* playlist = qobject_cast<TreeArtistPlaylistFrame*>(window.playlistPane());
        QCOMPARE(playlist->tracks().size(), 1);
        QCOMPARE(playlist->tracks().first()->GetArtistTitle(false), QString("Band - Song"));
        QVERIFY(playlist->tracks().first()->IsVideo());
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::PlaylistPane));
    }

    void aRowMenuShowsTheArtistsTracksInTheMusicPane()
    {
        AppDatabase::instance().addWishListTrack(*wishListSong("s1", "Band", "Song"));
        Saffrel window;
        window.resize(900, 600);
        window.show();
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane);
        TestSupport::PopupMenuHelper menu;
        // The pane names the artist, the window opens the Music pane and brings it to the front,
        // and that pane starts asking the services set in initTestCase.
        QVERIFY(WishListPaneTesting::openRowMenu(menu, pane->audioPage(), 0, "Artist tracks"));
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::MusicPane));
        auto* music = qobject_cast<TreeArtistTracksFrame*>(window.tabsFrame->currentPane());
        QVERIFY(music);
        QCOMPARE(music->currentArtist(), QString("Band"));
        // Waits until the downloads are over, so that the window is not destroyed in the middle of
        // a request.
        QTRY_VERIFY(!music->isDownloading());
        QVERIFY(m_service.requests().size() >= 1);
    }

    void nothingCheckedStillOpensThePlaylistPane()
    {
        Saffrel window;
        TreeWishListFrame* pane = showWishListPane(window);
        QVERIFY(pane && pane->isLoaded());
        // With no bookmarks stored there is no row to tick. The window still opens the playlist
        // pane, and its list is empty because init has dropped the kept playlist.
        pane->slot_addCheckedAction();
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::PlaylistPane));
        QCOMPARE(qobject_cast<TreeArtistPlaylistFrame*>(window.playlistPane())->tracks().size(), 0);
    }

private:
    // A pointer, so that the folder is created in initTestCase, after the environment has been
    // changed, and can be released in cleanupTestCase.
    std::unique_ptr<DatabaseTest::ProgramFolder> m_program;
    // One server for the whole run: the service addresses are set once and point to it, so it has
    // to live as long as any test may send a request.
    TestSupport::LocalHttpServer m_service;
};

VELMORA_TEST_MAIN(TestTreeWishListFrame)
#include "test_treewishlistframe.moc"
