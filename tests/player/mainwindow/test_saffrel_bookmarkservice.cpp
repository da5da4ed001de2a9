/*
 * Runs the bookmark backup dialog against a local HTTP server that plays the bookmarks service,
 * and checks the dialog's status lines, the requests that arrive and the bookmarks that end up in
 * the database. init() signs in an account, empties the stored bookmarks and builds a new window.
 * An upload case then fills the database through bookmark(), while a download case gives the
 * server a list to hand out. The dialog's second constructor argument picks the direction: true
 * uploads, false downloads. The runs are asynchronous, so a case clicks the start button and waits
 * for the line "Finished" before it compares.
 */
#include "bassqt/trackinfo.h"
#include "player/dialogs/backupdlg.h"
#include "player/storage/video.h"
#include "tests/player/mainwindow/bookmarktesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

#include <memory>

using namespace BookmarkTesting;
using namespace WindowTesting;
using TestSupport::HttpRoute;
using TestSupport::ModalBoxHelper;

namespace {

const QByteArray kAddPath = "/add_bookmark.php";
// The two lists belong to different users on purpose: the download case types alice over the
// offered bob for the songs, while its videos are still answered at bob's address.
const QByteArray kSongList = "/bookmarks.php?format=json&type=0&userid=alice";
const QByteArray kVideoList = "/bookmarks.php?format=json&type=1&userid=bob";

// Song requests answer slowly, so a Stop finds the songs still running.
HttpRoute slowSongs()
{
    HttpRoute route;
    route.handler = [](const TestSupport::HttpRequest& request) {
        HttpRoute answer = HttpRoute::text("OK");
        if (request.query().contains("type=0")) {
            // The body "OK" is two bytes, so pieces of one byte with a delay of 3000 ms keep a
            // song request open for seconds. A query with type=1 skips this branch and is answered
            // whole.
            answer.pieceSize = 1;
            answer.pieceDelayMs = 3000;
        }
        return answer;
    };
    return route;
}

} // namespace

// The bookmark backup to the bookmarks service: the upload of the window's
// songs and videos, one request at a time, and the download back into the
// application database.
class TestSaffrelBookmarkService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        // The server must run before its address is written below, because the address is taken
        // from the running server.
        QVERIFY(m_site.start());
        // Read once, at the settings' first use.
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        // sync() puts the value on disk at once, so that the settings find it when they open the
        // same file later.
        shared.setValue("Services/WebSite", m_site.url().toString());
        shared.sync();
    }

    void init()
    {
        // The account comes first because the bookmarks held depend on who is signed in: the lists
        // emptied next are bob's. The window follows last and so starts signed in, with no
        // bookmarks from an earlier case.
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        AppDatabase::instance().clearWishLists();
        m_site.clearRequests();
        m_site.route(kAddPath, HttpRoute::text("OK"));
        m_window = std::make_unique<Saffrel>();
        setMainWindow(m_window.get());
    }

    void cleanup()
    {
        // The global pointer is cleared before the window is destroyed, so that nothing reaches a
        // dead window through it.
        setMainWindow(nullptr);
        m_window.reset();
        StorageTest::settings().setAccount(QString(), QString());
    }

    void anUploadSendsTheSongsThenTheVideosOneAtATime()
    {
        bookmark({bookmarkSong("s1", "Band", "One")}, {"v1"});
        ModalBoxHelper boxes;
        BackupDlg dialog(m_window.get(), true, false);
        dialog.startButton()->click();
        QTRY_VERIFY(backupStatusLines(dialog).contains("Finished"));
        // An item leaves two lines, its name and its result, and the result is empty when the
        // service answered "OK". One song and one video therefore give four lines before
        // "Finished".
        QCOMPARE(backupStatusLines(dialog),
                 (QStringList{"Uploading - Band - One", "", "Uploading - Video v1", "", "Finished"}));
        QCOMPARE(addRequests().size(), 2);
        QVERIFY(addRequests().first().contains("type=0"));
        QVERIFY(addRequests().last().contains("type=1"));
        QTRY_COMPARE(boxes.texts(), QStringList{"Finished"});
        QCOMPARE(dialog.closeButton()->text(), QString("Close"));
        QVERIFY(!dialog.isUploading());
    }

    void aFailedSongIsNamedAndTheRunGoesOn()
    {
        // Replaces the "OK" that init() had set, so the song and the video both fail. Two items
        // with two lines each and "Finished" make the five lines expected below.
        m_site.route(kAddPath, HttpRoute::withStatus(500));
        bookmark({bookmarkSong("s1", "Band", "One")}, {"v1"});
        ModalBoxHelper boxes;
        BackupDlg dialog(m_window.get(), true, false);
        dialog.startButton()->click();
        QTRY_VERIFY(backupStatusLines(dialog).contains("Finished"));
        const QStringList lines = backupStatusLines(dialog);
        QCOMPARE(lines.size(), 5);
        // Just the start of the line is compared, as the rest carries the reason of the failure.
        QVERIFY2(lines.at(1).startsWith("Failed - "), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QString("Uploading - Video v1"));
    }

    // Signed out, nothing can be sent: the song says so and the run ends
    // (the signed-out database holds no videos).
    void itemsThatCannotBeSentEndTheRunAnyway()
    {
        // The songs are stored and read by the window while bob is still signed in. Signing out
        // afterwards leaves the dialog with two songs it cannot send, hence the same message
        // twice.
        bookmark({bookmarkSong("s1", "Band", "One"), bookmarkSong("s2", "Band", "Two")}, {});
        StorageTest::settings().setAccount(QString(), QString());
        ModalBoxHelper boxes;
        BackupDlg dialog(m_window.get(), true, false);
        dialog.startButton()->click();
        QTRY_VERIFY(backupStatusLines(dialog).contains("Finished"));
        QCOMPARE(backupStatusLines(dialog),
                 (QStringList{"No user is currently signed in", "No user is currently signed in", "Finished"}));
        QVERIFY(addRequests().isEmpty());
    }

    void withoutSongsTheVideosGoAtOnce_data()
    {
        QTest::addColumn<QStringList>("videos");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("videos") << QStringList{"v1"} << QStringList{"Uploading - Video v1", "", "Finished"};
        // With nothing to send there is no answer that could drive the run on, yet it must still
        // reach "Finished".
        QTest::newRow("nothing") << QStringList() << QStringList{"Finished"};
    }
    void withoutSongsTheVideosGoAtOnce()
    {
        QFETCH(QStringList, videos);
        bookmark({}, videos);
        ModalBoxHelper boxes;
        BackupDlg dialog(m_window.get(), true, false);
        dialog.startButton()->click();
        QTRY_VERIFY(backupStatusLines(dialog).contains("Finished"));
        QTEST(backupStatusLines(dialog), "lines");
    }

    void aStopDuringTheSongsAsksAboutTheVideos_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("lines");
        // The stopped song has its name line but no result line after it. Yes goes on with the
        // video and its empty result; No ends the run directly.
        QTest::newRow("yes") << int(QMessageBox::Yes)
                             << QStringList{"Uploading - Band - One", "Uploading - Video v1", "", "Finished"};
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{"Uploading - Band - One", "Finished"};
    }
    void aStopDuringTheSongsAsksAboutTheVideos()
    {
        QFETCH(int, answer);
        m_site.route(kAddPath, slowSongs());
        bookmark({bookmarkSong("s1", "Band", "One")}, {"v1"});
        ModalBoxHelper boxes;
        // The answer has to be set before the click on Stop: the question is asked inside that
        // click, and its text is read right after it.
        boxes.answer(QMessageBox::StandardButton(answer));
        BackupDlg dialog(m_window.get(), true, false);
        dialog.startButton()->click();
        // Compared without a wait in between, so the button must already have changed when the
        // click on start returns.
        QCOMPARE(dialog.closeButton()->text(), QString("Stop"));
        dialog.closeButton()->click();
        QCOMPARE(boxes.texts().value(0), QString("Continue with videos?"));
        QTRY_VERIFY(backupStatusLines(dialog).contains("Finished"));
        QTEST(backupStatusLines(dialog), "lines");
    }

    void aDownloadAddsWhatIsMissingAndNamesWhatIsKnown()
    {
        // s1 is stored and shown by the window before the download, so the service's copy of it
        // counts as known. That leaves s2 and the video v7 as the new ones.
        AppDatabase::instance().addWishListTrack(bookmarkSong("s1", "Band", "One"));
        m_window->slot_selectFavs();
        QTRY_COMPARE(m_window->songBookmarks().size(), 1);
        m_site.route(kSongList, HttpRoute::text(R"([{"Artist":"Band","SongTitle":"One","TrackID":"s1"},)"
                                                R"({"Artist":"Other","SongTitle":"Two","TrackID":"s2"}])",
                                                "application/json"));
        m_site.route(kVideoList, HttpRoute::text(R"([{"Artist":"Clip","TrackID":"v7"}])", "application/json"));
        ModalBoxHelper boxes;
        boxes.onDialog(QString(), [](QDialog* prompt) {
            auto* input = qobject_cast<QInputDialog*>(prompt);
            QCOMPARE(input->labelText(), QString("Username:"));
            // The prompt offers the signed-in name. Replacing it with alice shows that the typed
            // name is the one used for the song list.
            QCOMPARE(input->textValue(), QString("bob"));
            input->setTextValue("alice");
            input->accept();
        });
        BackupDlg dialog(m_window.get(), false, false);
        dialog.startButton()->click();
        QTRY_VERIFY(backupStatusLines(dialog).contains("Finished"));
        const QStringList lines = backupStatusLines(dialog);
        QCOMPARE(lines.first(), QString("Downloading..."));
        QVERIFY(lines.contains("Band - One - already exists"));
        QVERIFY(lines.contains("Other - Two - Adding... - Added"));
        // The two additions are s2 from alice's songs and v7 from bob's videos.
        QVERIFY2(lines.filter(" - Adding... - Added").size() == 2, qPrintable(lines.join('|')));
        AppDatabase::TrackMap songs;
        AppDatabase::instance().wishListTracks(songs);
        QCOMPARE(songs.size(), 2);
        QVERIFY(AppDatabase::instance().isVideoInWishList("v7"));
    }

    void aCloseDuringADownloadClosesAtOnce()
    {
        HttpRoute silent = HttpRoute::text("[]");
        // The song list stays unanswered, which keeps the download running until the close button
        // is clicked.
        silent.silentRequests = -1;
        m_site.route(kSongList, silent);
        ModalBoxHelper boxes;
        boxes.onDialog(QString(), [](QDialog* prompt) {
            qobject_cast<QInputDialog*>(prompt)->setTextValue("alice");
            prompt->accept();
        });
        BackupDlg dialog(m_window.get(), false, false);
        dialog.show();
        dialog.startButton()->click();
        // Waits until the request has arrived, so that the click below really meets a running
        // download.
        QTRY_COMPARE(m_site.requests().size(), 1);
        dialog.closeButton()->click();
        // No event loop runs between the click and this check: the dialog has to close within the
        // click itself, not when the request ends.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private:
    // Stores the bookmarks in the database first and then has the window read them again. It
    // returns once the window's counts match, since a dialog opened earlier could find the lists
    // still empty.
    void bookmark(const QList<BASS::TrackInfo>& songs, const QStringList& videoIds)
    {
        for (const BASS::TrackInfo& track : songs)
            AppDatabase::instance().addWishListTrack(track);
        for (const QString& id : videoIds)
            AppDatabase::instance().addWishListVideo(*bookmarkVideo(id, "Video " + id));
        m_window->slot_selectFavs();
        // The window reads them on a worker.
        QTRY_VERIFY(m_window->songBookmarks().size() == songs.size() && m_window->videoBookmarks().size() == videoIds.size());
    }

    // The queries of the uploads in the order they arrived, which the checks of the first and last
    // one rely on. Requests for other paths of the site are left out.
    QList<QByteArray> addRequests() const
    {
        QList<QByteArray> queries;
        for (const TestSupport::HttpRequest& request : m_site.requests()) {
            if (request.path() == kAddPath)
                queries << request.query();
        }
        return queries;
    }

    // One server serves all cases. init() empties its record of requests and resets the add route,
    // while a download case sets the list routes it needs itself.
    TestSupport::LocalHttpServer m_site;
    std::unique_ptr<Saffrel> m_window;
};

VELMORA_TEST_MAIN(TestSaffrelBookmarkService)
#include "test_saffrel_bookmarkservice.moc"
