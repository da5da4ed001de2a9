/*
 * Drives the Bookmarks pane through its menus, double clicks, selections and dialogs, and checks
 * what arrives in the window, the playlist, the database and the linked video player. Tests that
 * need bookmarks in the window write them to the database before building it, then let showPane()
 * bring up the wanted page. The picture tests build a bare pane instead, fill it with
 * loadBookmarks() and watch the image label, in two cases also counting the requests at a local
 * HTTP server. Database, settings and server outlive a single test, so init() clears the bookmarks
 * and the request log before each one.
 */
#include "bassqt/trackinfo.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeimageframe.h"
#include "player/panes/treewishlistaudioframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/panes/treewishlistvideoframe.h"
#include "player/panes/treewishlistvideoview.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "qtextlib/ipcsocket.h"
#include "qtextlib/labelex.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/panes/wishlistpanetesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/companionserver.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>

using TestSupport::CompanionServer;
using WishListPaneTesting::openRowMenu;
using WishListPaneTesting::showWishListPane;
using TrackPtr = QSharedPointer<BASS::TrackInfo>;
using TrackMap = QHash<QString, TrackPtr>;
using VideoMap = QMap<QString, QSharedPointer<Video>>;

namespace {

// The real window; the searches and the song player, which need a web
// engine or sound files, are recorded where the pages call them.
class BookmarksTestWindow : public Saffrel
{
public:
    // Reports success without playing, so the calling page carries on as if the song had started.
    // Playing "A - B" without choosing a file is recorded as "playSong A - B 0".
    bool playSong(const QString& text, bool chooseFile) override
    {
        calls << QStringLiteral("playSong %1 %2").arg(text).arg(int(chooseFile));
        return true;
    }
    void searchGoogle(const QString& text, bool startNow) override
    {
        calls << QStringLiteral("searchGoogle %1 %2").arg(text).arg(int(startNow));
    }
    void searchGoogleForTrack(const BASS::TrackInfo* track, bool startNow) override
    {
        // The title is written out at once instead of keeping the pointer, so the record stays
        // readable after the track is gone.
        calls << QStringLiteral("searchGoogleForTrack %1 %2").arg(track->GetArtistTitle(false)).arg(int(startNow));
    }
    void searchYouTubeForTrack(const BASS::TrackInfo* track, bool useCompanion) override
    {
        calls << QStringLiteral("searchYouTubeForTrack %1 %2").arg(track->GetArtistTitle(false)).arg(int(useCompanion));
    }

    // Shown, with the Bookmarks pane current on that page.
    TreeWishListFrame* showPane(int page = TreeWishListFrame::AudioPage)
    {
        resize(900, 600);
        show();
        // The result can be null and is handed on as it is: QVERIFY returns without a value and so
        // cannot stand in this helper. Callers check the pointer themselves.
        TreeWishListFrame* pane = showWishListPane(*this);
        if (pane)
            pane->pages()->setCurrentIndex(page);
        return pane;
    }

    // One text per recorded call, in call order. Tests compare the whole list, so an extra or
    // repeated call fails as surely as a missing one.
    QStringList calls;
};

// The track's file field carries the picture's location here, not a sound file. Without a picture
// it stays empty.
TrackPtr bookmark(const QString& id, const QString& artistTitle, const QString& picture = QString())
{
    auto track = TrackPtr::create();
    track->SetArtistTitle(artistTitle, false);
    track->SetID(id);
    track->SetFile(picture);
    return track;
}

// Call it before the window is built when the window should load the songs at its start. The
// import test calls it later on purpose, while the dialog is open.
void storeSongs(const QList<TrackPtr>& tracks)
{
    for (const TrackPtr& track : tracks)
        AppDatabase::instance().addWishListTrack(*track);
}

// The video starts with the address of its thumbnail only; the bytes arrive once a page has loaded
// it, which the test sees through hasNoImage().
QSharedPointer<Video> videoWithThumbnail(const QString& id, const QString& title, const QString& thumbnail)
{
    DownloadVideo record;
    record.id = id;
    record.title = title;
    record.thumbnail = thumbnail;
    auto video = QSharedPointer<Video>::create();
    video->setRecord(record);
    return video;
}

// A widget's double click event alone activates nothing: the view wants the
// press before it, as a real double click brings.
void doubleClickRow(TreeWishListView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // visualRect() answers in viewport coordinates, so the events go to the viewport and not to
    // the list itself. The row has to exist, since an invalid index gives an empty rectangle.
    const QPoint position = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, modifiers, position);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, modifiers, position);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, modifiers, position);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, modifiers, position);
}

// A cleared label holds a null pixmap, so clearing it first lets a test prove that the next
// selection set the picture again.
bool showsPicture(const QT_EXT::LabelEx* label)
{
    return !label->pixmap(Qt::ReturnByValue).isNull();
}

// "text" for a song, "text|V" for a video found by its text, "text|id"
// for a video with its id; " @" and the file of an entry that has one.
QStringList playlistEntries(Saffrel& window)
{
    QStringList entries;
    // If the window has no playlist pane of this type, the result is an empty list, and the
    // caller's comparison fails instead of a null pointer being followed.
    auto* playlist = qobject_cast<TreeArtistPlaylistFrame*>(window.playlistPane());
    if (!playlist)
        return entries;
    for (const TrackPtr& track : playlist->tracks()) {
        QString entry = track->GetArtistTitle(false);
        // A video "Intro - Clip" with the id abc becomes "Intro - Clip|abc"; the song "A - B"
        // added as a video has no id yet and becomes "A - B|V".
        if (track->IsVideo())
            entry += QLatin1Char('|') + (track->IsVideoIDEmpty() ? QStringLiteral("V") : track->GetVideoID());
        if (!track->GetFile().isEmpty())
            entry += QStringLiteral(" @") + track->GetFile();
        entries << entry;
    }
    // The pages hand their songs keyed by id, in no order.
    entries.sort();
    return entries;
}

// Reads the database afresh, so it shows what was really saved and not what the window or the list
// holds in memory. The hash has no order, hence the sort.
QStringList storedSongs()
{
    TrackMap stored;
    AppDatabase::instance().wishListTracks(stored);
    QStringList texts;
    // qAsConst keeps the range loop from detaching, and so copying, the hash.
    for (const TrackPtr& track : qAsConst(stored))
        texts << track->GetArtistTitle(false);
    texts.sort();
    return texts;
}

} // namespace

// The Bookmarks pane's pages in the window: what each menu entry, a double
// click and a selection do, and the import.
class TestTreeWishListPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // D-Bus clients look up the session bus in this variable; without it the windows built
        // here are not pointed at the bus of the desktop running the test.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The order matters: the program folder is in place before this class first touches the
        // settings, which are asked for file paths further down.
        m_program = std::make_unique<DatabaseTest::ProgramFolder>();
        AppSettings::instance();
        QVERIFY(m_pictures.start());
        // The body is a PNG although the path ends in .jpg, and its content type says so. Each
        // picture test has a route of its own.
        m_pictures.route("/c.jpg", TestSupport::HttpRoute::text(TestSupport::MediaFixtures::png(QSize(16, 16)), "image/png"));
        m_pictures.route("/t.jpg", TestSupport::HttpRoute::text(TestSupport::MediaFixtures::png(QSize(16, 16)), "image/png"));
        // The folder in which the settings expect the video player's program; linkVideoPlayer()
        // installs one there.
        m_playerFolder = QFileInfo(AppSettings::instance().appFilePath(QStringLiteral("corvane"))).path();
    }

    // Ends the program folder while the test run is still going, instead of leaving it to the
    // destruction of the test object.
    void cleanupTestCase() { m_program.reset(); }

    void init()
    {
        // The tests compare whole lists of rows and stored songs, so a bookmark left over from the
        // test before would make them fail.
        AppDatabase::instance().clearWishLists();
        WishListTesting::forgetKeptPlaylist();
        // The picture tests expect exactly one request, which only holds if the log starts empty.
        m_pictures.clearRequests();
    }

    void aSongsGestureReachesTheWindow_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Play") << "Play" << QStringList{"playSong A - B 0"};
        QTest::newRow("Google") << "Google" << QStringList{"searchGoogleForTrack A - B 1"};
        QTest::newRow("Youtube") << "Youtube" << QStringList{"searchYouTubeForTrack A - B 1"};
        QTest::newRow("double click") << "double click" << QStringList{"playSong A - B 0"};
        // With Ctrl held the double click must start nothing, so the expected list is empty.
        QTest::newRow("Ctrl+double click") << "Ctrl+double click" << QStringList();
    }

    // A menu entry, or a double click on the row.
    void aSongsGestureReachesTheWindow()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, calls);
        storeSongs({bookmark("s1", "A - B")});
        BookmarksTestWindow window;
        TreeWishListFrame* pane = window.showPane();
        QVERIFY(pane);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both double click rows end in the same words and differ only in the prefix, so one
        // branch serves the two; the other gestures are taken as menu entry texts.
        const bool ctrl = gesture.startsWith("Ctrl+");
        if (gesture.endsWith("double click")) {
            // Ctrl is given twice, as a key press to the window and as a modifier on each mouse
            // event. It is released before the calls are compared, so no held key is left behind
            // for later tests.
            if (ctrl)
                QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
            doubleClickRow(pane->audioPage()->listView(), 0, ctrl ? Qt::ControlModifier : Qt::NoModifier);
            if (ctrl)
                QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        } else {
            TestSupport::PopupMenuHelper menu;
            QVERIFY(openRowMenu(menu, pane->audioPage(), 0, gesture));
        }
        QCOMPARE(window.calls, calls);
    }

    void addToPlaylistTakesTheTickedSongsElseTheMenusSong_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("nothing ticked") << QList<int>{} << "Add to playlist" << QStringList{"A - B"};
        // The menu is opened on row 1, yet only rows 0 and 2 are expected: ticks win over the row
        // under the menu, and "A - B" is not added to them.
        QTest::newRow("others ticked") << QList<int>{0, 2} << "Add to playlist" << QStringList{"A - A", "A - C"};
        QTest::newRow("as a video") << QList<int>{} << "Add to playlist as video" << QStringList{"A - B|V"};
    }

    // The menu is opened on the middle row, "A - B"; no tick is left. The
    // bookmarks' pictures stay behind: an entry with a file would play it.
    void addToPlaylistTakesTheTickedSongsElseTheMenusSong()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, entry);
        QFETCH(QStringList, entries);
        // Nothing has to answer at this address. If the picture came along into the playlist, the
        // entry would end in " @" and this address, and the comparison would fail.
        const QString picture = QStringLiteral("http://127.0.0.1:9/cover.jpg");
        // The titles are in alphabetical order, so the songs stand in rows 0, 1 and 2, which the
        // ticked row numbers and the menu's row count on.
        storeSongs({bookmark("s1", "A - A", picture), bookmark("s2", "A - B", picture),
                    bookmark("s3", "A - C", picture)});
        BookmarksTestWindow window;
        TreeWishListFrame* pane = window.showPane();
        QVERIFY(pane);
        QAbstractItemModel* model = pane->audioPage()->listView()->model();
        // Ticks are set through the model's check state role, the way a click on a row's box sets
        // them, and must be in place before the menu opens.
        for (int row : ticked)
            model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        TestSupport::PopupMenuHelper menu;
        QVERIFY(openRowMenu(menu, pane->audioPage(), 1, entry));
        QCOMPARE(playlistEntries(window), entries);
        QVERIFY(pane->audioPage()->checkedTracks().isEmpty());
    }

    // The window drops the bookmark while the dialog shows it: OK brings
    // nothing back.
    void aSongRemovedWhileItsPropertiesAreOpenStaysRemoved()
    {
        storeSongs({bookmark("s1", "A - B"), bookmark("s2", "D - E")});
        BookmarksTestWindow window;
        TreeWishListFrame* pane = window.showPane();
        QVERIFY(pane);
        // This shared pointer keeps the track alive after the window has dropped its own, so the
        // raw pointer used in the dialog's answer stays valid.
        const TrackPtr removed = window.songBookmarks().value("s1");
        QStringList shown;
        TestSupport::DialogAnswers dialogs;
        // The answer is prepared before the menu entry opens the dialog. It runs while the dialog
        // is up, and OK follows when it returns.
        dialogs.acceptAfter([&](QDialog* dialog) {
            window.slot_removeFromWishList(removed.data());
            // Read after the removal, to show that the open dialog still holds "A" and "B"
            // although the bookmark is gone.
            shown << dialog->findChild<QLineEdit*>("teArtist")->text()
                  << dialog->findChild<QLineEdit*>("teSongTitle")->text();
            // Gives OK a real change to save; a song brought back would turn up as "A - C".
            dialog->findChild<QLineEdit*>("teSongTitle")->setText("C");
        });
        TestSupport::PopupMenuHelper menu;
        QVERIFY(openRowMenu(menu, pane->audioPage(), 0, "Properties..."));
        QCOMPARE(shown, (QStringList{"A", "B"}));
        // The song has to stay away from three places that could each bring it back: the list, the
        // database and the window's own map.
        QCOMPARE(WishListTesting::rowTexts(*pane->audioPage()->listView()->model()), QStringList{"D - E"});
        QCOMPARE(storedSongs(), QStringList{"D - E"});
        QVERIFY(!window.songBookmarks().contains("s1"));
    }

    // The second song shares the first one's picture: it shows at once,
    // with no second download, and the file is cached under Logos/Audio.
    void songsSharingAPictureLoadItOnce()
    {
        const QString picture = m_pictures.url("/c.jpg").toString();
        TreeWishListFrame pane;
        pane.resize(400, 500);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The first map holds the songs, the second the videos. No window or database takes part,
        // so the pane shows just these two songs.
        pane.loadBookmarks({{"s1", bookmark("s1", "A - One", picture)}, {"s2", bookmark("s2", "A - Two", picture)}},
                           {});
        TreeWishListAudioFrame* page = pane.audioPage();
        QT_EXT::LabelEx* label = page->imageFrame()->imageLabel();
        // QCOMPARE wants both sides to have the same type, hence the cast to the base class.
        QCOMPARE(page->bottomWidget(), static_cast<QWidget*>(page->imageFrame()));
        QCOMPARE(page->bottomHeight(), 140);
        page->slot_trackSelected(page->listView()->trackAt(0));
        QTRY_VERIFY(showsPicture(label));
        // The first song must have its cover bytes before the second one is selected; otherwise
        // the check below could run while the first load is still under way.
        QTRY_VERIFY(!page->listView()->trackAt(0)->IsCoverArtEmpty());
        label->clear();
        page->slot_trackSelected(page->listView()->trackAt(1));
        // A plain QVERIFY, without waiting: the shared picture has to be there by the time the
        // slot returns.
        QVERIFY(showsPicture(label));
        QCOMPARE(m_pictures.requests().size(), 1);
        const QDir cache(AppSettings::instance().logoFilePath(QStringLiteral("Audio")));
        // init() does not empty this folder, so the count of 1 also requires that no other test
        // here caches a song's picture.
        QCOMPARE(cache.entryList(QDir::Files).size(), 1);
    }

    void aPictureThatIsNoRegularFileIsNotRead_data()
    {
        QTest::addColumn<QString>("location");
        // One device is given as a plain path and as a file address, because both forms can stand
        // in a bookmark. "fifo" is only a marker that the test replaces with a real path.
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("device address") << "file:///dev/zero";
        QTest::newRow("pipe") << "fifo";
    }

    // Reading either would block the window for good.
    void aPictureThatIsNoRegularFileIsNotRead()
    {
        QFETCH(QString, location);
        QTemporaryDir folder;
        // A pipe has to be made at run time. Nobody writes to this one, so opening it for reading
        // would wait without end, while the device delivers bytes without end.
        if (location == QLatin1String("fifo")) {
            location = folder.filePath("cover.jpg");
            QCOMPARE(::mkfifo(QFile::encodeName(location).constData(), 0600), 0);
        }
        TreeWishListFrame pane;
        pane.loadBookmarks({{"s1", bookmark("s1", "A - One", location)}}, {});
        TreeWishListAudioFrame* page = pane.audioPage();
        page->slot_trackSelected(page->listView()->trackAt(0));
        // Reaching this line is half of the check, as a blocking read would never return from the
        // slot.
        QVERIFY(!showsPicture(page->imageFrame()->imageLabel()));
    }

    void aVideosMenuEntryReachesTheWindowOrThePlayer_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("playerTexts");
        // Three entries send the video's id to the player and leave the window's calls empty;
        // Google goes to the window with the title and sends the player nothing.
        QTest::newRow("Play") << "Play" << QStringList() << QStringList{"abc"};
        QTest::newRow("Artist tracks") << "Artist tracks" << QStringList() << QStringList{"abc"};
        QTest::newRow("Youtube") << "Youtube" << QStringList() << QStringList{"abc"};
        QTest::newRow("Google") << "Google" << QStringList{"searchGoogle Intro - Clip 1"} << QStringList();
    }

    void aVideosMenuEntryReachesTheWindowOrThePlayer()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, playerTexts);
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("abc", "Intro - Clip"));
        BookmarksTestWindow window;
        // The server has to be listening before linkVideoPlayer() runs, since that waits for the
        // first message to arrive here.
        CompanionServer player(QStringLiteral("Corvane"));
        linkVideoPlayer(window, player);
        TreeWishListFrame* pane = window.showPane(TreeWishListFrame::VideoPage);
        QVERIFY(pane);
        TestSupport::PopupMenuHelper menu;
        QVERIFY(openRowMenu(menu, pane->videoPage(), 0, entry));
        // Compares the whole menu in order, so an entry added, moved or renamed has to be changed
        // here too.
        QCOMPARE(menu.texts(), (QStringList{"Play", "Add to playlist", "Artist tracks", "Google", "Youtube",
                                            "Remove from bookmarks", "Properties..."}));
        QCOMPARE(window.calls, calls);
        // Messages arrive through the event loop, so expected ones are waited for. The Google row
        // expects none and goes straight to the plain comparison, which also checks that the
        // player got nothing.
        if (!playerTexts.isEmpty())
            QTRY_COMPARE(player.texts(3), playerTexts);
        QCOMPARE(player.texts(3), playerTexts);
    }

    void aDoubleClickPlaysTheVideoInThePlayer()
    {
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("abc", "Intro - Clip"));
        BookmarksTestWindow window;
        CompanionServer player(QStringLiteral("Corvane"));
        linkVideoPlayer(window, player);
        TreeWishListFrame* pane = window.showPane(TreeWishListFrame::VideoPage);
        QVERIFY(pane);
        // The click is aimed at the row's position on screen, so the window must be exposed and
        // laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        doubleClickRow(pane->videoPage()->listView(), 0);
        QTRY_COMPARE(player.texts(3), QStringList{"abc"});
    }

    // The video player's bookmark command reaches the loaded pane.
    void aVideoBookmarkedInThePlayerShowsOnTheVideoPage()
    {
        BookmarksTestWindow window;
        CompanionServer player(QStringLiteral("Corvane"));
        linkVideoPlayer(window, player);
        TreeWishListFrame* pane = window.showPane(TreeWishListFrame::VideoPage);
        // The pane must have finished loading before the command arrives; otherwise the row could
        // come from the load and not from the command.
        QVERIFY(pane && pane->isLoaded());
        // Here the test takes the player's part and writes to the window's server. The database
        // holds no video, so the one row expected below can only come from this message.
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral(R"(9|{"id":"v9","title":"Nine - Clip"})"),
                                                 QStringLiteral("Velmora"), 2000));
        QTRY_COMPARE(WishListTesting::rowTexts(*pane->videoPage()->listView()->model()), QStringList{"Nine - Clip"});
    }

    void aVideoGoesToThePlaylistWithItsId()
    {
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("abc", "Intro - Clip"));
        BookmarksTestWindow window;
        TreeWishListFrame* pane = window.showPane(TreeWishListFrame::VideoPage);
        QVERIFY(pane);
        TestSupport::PopupMenuHelper menu;
        QVERIFY(openRowMenu(menu, pane->videoPage(), 0, "Add to playlist"));
        // The id travels with the video, unlike a song added as a video, which would end in "|V".
        // No " @" follows, so the entry has no file.
        QCOMPARE(playlistEntries(window), QStringList{"Intro - Clip|abc"});
    }

    // The window has dropped the video: the list follows, nothing is stored.
    void aVideoRenamedAfterItsRemovalIsNotStored()
    {
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("v1", "Old - Clip"));
        AppDatabase::instance().addWishListVideo(*WishListTesting::video("v2", "Other - Clip"));
        BookmarksTestWindow window;
        TreeWishListFrame* pane = window.showPane(TreeWishListFrame::VideoPage);
        QVERIFY(pane);
        QList<const Video*> updates;
        // The signal is overloaded, so the video variant is picked by its argument type. The
        // pointers are only collected to see whether any came, and are not followed.
        connect(pane, qOverload<const Video*>(&TreeWishListFrame::signal_updateWishList), this,
                [&updates](const Video* video) { updates << video; });
        TestSupport::DialogAnswers dialogs;
        dialogs.acceptAfter([&](QDialog* dialog) {
            // Removing comes before editing, so that OK finds a changed artist for a video the
            // window no longer has.
            window.removeVideoFromWishList("v1");
            dialog->findChild<QLineEdit*>("teArtist")->setText("New");
        });
        TestSupport::PopupMenuHelper menu;
        // Row 0 is "Old - Clip", which sorts before "Other - Clip".
        QVERIFY(openRowMenu(menu, pane->videoPage(), 0, "Properties..."));
        QCOMPARE(WishListTesting::rowTexts(*pane->videoPage()->listView()->model()), QStringList{"Other - Clip"});
        VideoMap stored;
        AppDatabase::instance().wishListVideos(stored);
        QCOMPARE(stored.keys(), QStringList{"v2"});
        QVERIFY(updates.isEmpty());
    }

    // The bytes are kept in the video: the next selection downloads nothing.
    void aSelectedVideosThumbnailIsLoadedOnce()
    {
        // The title contains markup characters on purpose, for the tooltip check below.
        const auto video = videoWithThumbnail("v1", "<b>Intro</b> & more", m_pictures.url("/t.jpg").toString());
        TreeWishListFrame pane;
        pane.resize(400, 500);
        pane.show();
        pane.slot_buttonVideoClicked();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.loadBookmarks({}, {{"v1", video}});
        TreeWishListVideoFrame* page = pane.videoPage();
        QT_EXT::LabelEx* label = page->imageFrame()->imageLabel();
        QCOMPARE(page->bottomWidget(), static_cast<QWidget*>(page->imageFrame()));
        QCOMPARE(page->bottomHeight(), 150);
        QCOMPARE(label->width(), 210);
        page->slot_videoSelected(video.data());
        // Waits until the downloaded bytes are in the video; the label must show the picture by
        // then, so the next check does not wait.
        QTRY_VERIFY(!video->hasNoImage());
        QVERIFY(showsPicture(label));
        // The title's angle brackets and ampersand come out escaped, so the user reads them
        // literally. The paragraph tag around them makes Qt treat the tooltip as rich text, which
        // can wrap.
        QCOMPARE(label->toolTip(), QString("<p>&lt;b&gt;Intro&lt;/b&gt; &amp; more</p>"));
        label->clear();
        page->slot_videoSelected(video.data());
        QVERIFY(showsPicture(label));
        QCOMPARE(m_pictures.requests().size(), 1);
    }

    // What the dialog brought in shows at once; the restart is asked.
    void anImportShowsTheBookmarksAndAsksBeforeRestarting()
    {
        BookmarksTestWindow window;
        TreeWishListFrame* pane = window.showPane();
        QVERIFY(pane);
        TestSupport::ModalBoxHelper boxes;
        // Answering No keeps the test process from being restarted; the new song must show all the
        // same.
        boxes.answer(QMessageBox::No);
        TestSupport::DialogAnswers dialogs;
        // Stands in for a real import: the song enters the database while the dialog is open, so
        // the pane has to load again after OK to show it.
        dialogs.acceptAfter([](QDialog*) { storeSongs({bookmark("s9", "New - Song")}); });
        pane->slot_importAction();
        QCOMPARE(dialogs.seen(), QStringList{"BackupDlg"});
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.texts().first().endsWith("Continue?"));
        QCOMPARE(WishListTesting::rowTexts(*pane->audioPage()->listView()->model()), QStringList{"New - Song"});
    }

    void aCancelledImportAsksNothing()
    {
        BookmarksTestWindow window;
        TreeWishListFrame* pane = showWishListPane(window);
        // Set up without an answer, only to record boxes; a cancelled dialog must not lead to the
        // restart question.
        TestSupport::ModalBoxHelper boxes;
        TestSupport::DialogAnswers dialogs;
        dialogs.reject();
        pane->slot_importAction();
        QCOMPARE(dialogs.seen(), QStringList{"BackupDlg"});
        QVERIFY(boxes.boxes().isEmpty());
    }

private:
    // A started video player takes its waiting commands once it answers.
    void linkVideoPlayer(Saffrel& window, CompanionServer& player)
    {
        CompanionPrograms::installArgumentWriter(m_playerFolder, QStringLiteral("corvane"));
        QVERIFY(window.sendPlayerCommand(11, QStringLiteral("link"), true));
        // Waiting for the first message makes sure the link stands before the test sends anything
        // else. Its text "link" is not among those that texts(3) returns later.
        QVERIFY(player.waitForMessages(1));
    }

    // Held by pointer so that initTestCase() and cleanupTestCase() decide when the folder begins
    // and ends.
    std::unique_ptr<DatabaseTest::ProgramFolder> m_program;
    TestSupport::LocalHttpServer m_pictures;
    QString m_playerFolder;
};

// The moc file is included below because the Q_OBJECT class is declared in this source file;
// without it the class's meta object would be missing at link time.
VELMORA_TEST_MAIN(TestTreeWishListPages)
#include "test_treewishlistpages.moc"
