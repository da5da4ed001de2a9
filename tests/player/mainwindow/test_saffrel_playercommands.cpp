/*
 * Plays the video player's part against a real window: commands go out as text of the form number,
 * bar, payload, and the window's answers are caught by a companion server and read back by command
 * number. A test first links the two sides with linkVideoPlayer, because the window's own server
 * exists only after it has sent its first command. Commands are handled some time after they are
 * written, so results are polled, and a test that expects nothing to happen first waits for an
 * answer, a box or an empty queue. The database, the settings and the mute state outlive a window,
 * so init, cleanup or the test itself puts them back.
 */
#include "player/dialogs/labelclick.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treebrowserinfo.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appdatabase.h"
#include "player/storage/video.h"
#include "qtextlib/ipcsocket.h"
#include "qtextlib/json.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace PlayingTesting;
using TestSupport::CompanionServer;
using TestSupport::IcyTestServer;
using TestSupport::ModalBoxHelper;

namespace {

// The name tellWindow writes to. The opposite direction has its own name, the one init gives the
// companion server.
const QString kWindowServer = QStringLiteral("Velmora");

// What the video player says to the window.
bool tellWindow(const QString& message)
{
    // True says only that the message was written. The window acts on it later, in its own turns
    // of events, so callers go on to poll for the effect.
    return QT_EXT::IPCSocket::writeToServer(message, kWindowServer, 2000);
}

// Counts the sockets among all descendants of the window, as findChildren searches recursively.
// Zero therefore means that the server object is really gone and not just idle.
int playerServerCount(const Saffrel& window)
{
    return window.findChildren<QT_EXT::IPCSocket*>().size();
}

// The ids keep the order of the database query. A count of 0 does not ask for an empty list: the
// tests pass it and get the saved video back.
QStringList latestVideoIds(int count)
{
    AppDatabase::VideoList videos;
    AppDatabase::instance().latestVideos(videos, count);
    QStringList ids;
    for (const QSharedPointer<Video>& video : qAsConst(videos))
        ids << video->videoId();
    return ids;
}

// Stores a video whose title follows from its id, since arg replaces both %1 marks: "n7" becomes
// "Title n7". The status is what the list test orders by, so a larger one makes a later video.
void saveVideo(const QString& id, int status)
{
    Video video;
    video.fromJson(QStringLiteral(R"({"id":"%1","title":"Title %1"})").arg(id));
    video.setStatus(status);
    AppDatabase::instance().saveDownload(video);
}

} // namespace

// The video player's commands to the window, through the window's own
// server, with the test listening as the video player.
class TestSaffrelPlayerCommands : public QObject
{
    Q_OBJECT
private slots:
    // The world is opened before the radio starts and before the settings are asked for a path.
    // The folder kept here is where linkVideoPlayer installs the program that the window starts.
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        m_folder = QFileInfo(AppSettings::instance().appFilePath(QStringLiteral("corvane"))).path();
    }
    // Destroys the world while the radio still exists. Left to the destructor it would go last,
    // because it is the first member declared.
    void cleanupTestCase() { m_world.reset(); }

    // Runs before every data row too, so a row never sees the bookmarks or videos of the row
    // before it. Tests that compare the whole video list depend on this.
    void init()
    {
        WishListTesting::forgetKeptPlaylist();
        AppDatabase::instance().clearWishLists();
        DatabaseTest::column(AppDatabase::instance().filePath(), QStringLiteral("delete from Videos"));
        // A new server starts with no messages, which lets tests compare complete answer lists and
        // exact counts. The new object is constructed before reset drops an old one, so it is
        // cleanup that keeps two servers from sharing the name.
        m_player.reset(new CompanionServer(QStringLiteral("Corvane")));
    }

    void cleanup()
    {
        m_player.reset();
        // Mute belongs to the sound library and not to a window, so a test that ends muted would
        // hand that state to the next one.
        BASS::CBass::SetMute(false);
    }

    // The bookmark's timer is the shorter one, yet it waits for its turn:
    // the played video is answered for as it was before.
    void aPlayedVideoIsSavedAndAnsweredBeforeALaterBookmark_data()
    {
        QTest::addColumn<bool>("bookmarkedBefore");
        QTest::addColumn<QString>("answer");
        QTest::newRow("bookmarked before") << true << "yes";
        QTest::newRow("bookmarked by the next command") << false << "no";
    }

    void aPlayedVideoIsSavedAndAnsweredBeforeALaterBookmark()
    {
        QFETCH(bool, bookmarkedBefore);
        QFETCH(QString, answer);
        Saffrel window;
        linkVideoPlayer(window);
        const QString video = QStringLiteral(R"({"id":"v14","title":"Fourteen","url":"v.test/14"})");
        // Adds the bookmark directly, before any command is sent, so the played video is already
        // known when the window looks it up.
        if (bookmarkedBefore)
            window.addVideoFromJson(video);
        QVERIFY(tellWindow(QStringLiteral("14|") + video));
        // Sent without waiting for the first answer, so the bookmark command can arrive while the
        // played video is still pending. The answer must still be "no": a "yes" would mean that
        // the bookmark had overtaken it.
        if (!bookmarkedBefore)
            QVERIFY(tellWindow(QStringLiteral("9|") + video));
        QTRY_COMPARE(m_player->texts(25), QStringList {answer});
        // The answer comes before the bookmark is carried out, so the queue has to run empty
        // before the wish list is read.
        QTRY_COMPARE(window.queuedPlayerCommands(), 0);
        QVERIFY(AppDatabase::instance().isVideoInWishList(QStringLiteral("v14")));
        QCOMPARE(latestVideoIds(0), QStringList {"v14"});
    }

    void aPlayedVideoWithAnIdThatNamesAPathIsNotSaved()
    {
        Saffrel window;
        linkVideoPlayer(window);
        QVERIFY(tellWindow(QStringLiteral(R"(14|{"id":"../x","title":"T"})")));
        // The window still answers for a refused id. Waiting for that answer proves that the
        // command was handled, without which the empty list below would prove nothing.
        QTRY_COMPARE(m_player->texts(25), QStringList {"no"});
        QVERIFY(latestVideoIds(0).isEmpty());
    }

    // Rows: the title of the station that plays ("-" for none), the
    // thumbnail's kind and whether the track pane shows it.
    void aPlayedVideosThumbnailShowsInTheTrackPaneWhileNoSongPlays_data()
    {
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing plays") << "-" << "web" << true;
        QTest::newRow("a station without song") << "" << "web" << true;
        QTest::newRow("a song plays") << "A - Song" << "web" << false;
        // The picture is a readable image on disk, so an empty cover means that the path was not
        // used, not that loading failed.
        QTest::newRow("a file of the user's") << "-" << "file" << false;
    }

    // Plays what the row asks for, reports a played video with a thumbnail, and then watches both
    // the cover label and the picture server. The server shows whether a picture was fetched at
    // all, which the label alone can't tell.
    void aPlayedVideosThumbnailShowsInTheTrackPaneWhileNoSongPlays()
    {
        QFETCH(QString, playing);
        QFETCH(QString, thumbnail);
        QFETCH(bool, shown);
        TestSupport::LocalHttpServer pictures;
        QVERIFY(pictures.start());
        pictures.route("/thumb.png", TestSupport::HttpRoute::text(TestSupport::MediaFixtures::png(QSize(32, 24)),
                                                                   "image/png"));
        QTemporaryDir folder;
        const QString file = folder.filePath("thumb.png");
        QVERIFY(QImage::fromData(TestSupport::MediaFixtures::png(QSize(32, 24))).save(file));
        Saffrel window;
        WindowTesting::openPanes(window);
        linkVideoPlayer(window);
        // "-" starts no station, while an empty title starts one that announces no song. The two
        // must stay apart, as both show the thumbnail but for different reasons.
        if (playing != "-") {
            m_radio.setTitle(playing.toUtf8());
            AppStream* stream =
                window.connectStation(station(QStringLiteral("Song Radio"), {m_radio.url(QStringLiteral("/song")).toString()}));
            QVERIFY(stream && waitForPlaying(stream));
            // The song has to be known before the video is reported. Otherwise the window could
            // still be in the state of the row without a song and show the picture.
            if (!playing.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(!stream->GetSong().IsEmpty(), 20000);
        }
        const QString address = thumbnail == "web" ? pictures.url(QStringLiteral("/thumb.png")).toString() : file;
        const QVariantMap video{{"id", "v14"}, {"title", "Fourteen"}, {"thumbnail", address}};
        QVERIFY(tellWindow(QStringLiteral("14|") + QT_EXT::serializeJson(video)));
        // "no" because the video was never bookmarked. Its arrival marks the point from which the
        // thumbnail may be expected.
        QTRY_COMPARE(m_player->texts(25), QStringList {"no"});
        const QLabel* cover = window.browserFrame()->info()->coverLabel();
        // A cover that should show gets up to 20 seconds to load. For a web picture that should
        // not, three seconds must pass without a request. The local file causes no request either
        // way, so that row goes straight to the comparison below.
        if (shown)
            QTRY_VERIFY_WITH_TIMEOUT(!cover->pixmap(Qt::ReturnByValue).isNull(), 20000);
        else if (thumbnail == "web")
            QVERIFY(!pictures.waitForRequests(1, 3000));
        QCOMPARE(!cover->pixmap(Qt::ReturnByValue).isNull(), shown);
        window.slot_stopAll();
        // The radio is shared by the whole class, so its title is emptied again for the stations
        // of later tests.
        m_radio.setTitle(QByteArray());
    }

    void theVideoListHoldsTheLatestVideosUpToTheAskedNumber()
    {
        // Statuses run from 2000000001 for n1 to 2000000007 for n7. Asking for five must then give
        // n7 down to n3 and leave out n2 and n1.
        for (int i = 1; i <= 7; ++i)
            saveVideo(QStringLiteral("n%1").arg(i), 2000000000 + i);
        Saffrel window;
        linkVideoPlayer(window);
        QVERIFY(tellWindow(QStringLiteral("13|5")));
        QTRY_COMPARE(m_player->texts(13).size(), 1);
        // The answer carries the same number as the question. Its text is a JSON object with the
        // videos under "entry", newest first.
        const QVariantList entries =
            QT_EXT::parseJson(m_player->texts(13).first()).toMap().value(QStringLiteral("entry")).toList();
        QStringList ids;
        for (const QVariant& entry : entries)
            ids << entry.toMap().value(QStringLiteral("id")).toString();
        QCOMPARE(ids, (QStringList {"n7", "n6", "n5", "n4", "n3"}));
        QCOMPARE(entries.first().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Title n7"));
    }

    void theVideoFolderIsAnsweredWithCommand7()
    {
        QTemporaryDir videos;
        AppSettings::instance().SetVideoRecordingsFolder(videos.path());
        Saffrel window;
        linkVideoPlayer(window);
        QVERIFY(tellWindow(QStringLiteral("23|")));
        // Compared with what the settings return and not with the temporary path, so a change of
        // form made on storing does not matter.
        QTRY_COMPARE(m_player->texts(7), QStringList {AppSettings::instance().GetVideoRecordingsFolder()});
        AppSettings::instance().SetVideoRecordingsFolder(QString());
    }

    // Only the refusals are rows. The Yes follows in the same test, after each of them.
    void aBookmarkAskedForIsAddedOnlyOnYes_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
    }

    void aBookmarkAskedForIsAddedOnlyOnYes()
    {
        QFETCH(int, button);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(button));
        Saffrel window;
        linkVideoPlayer(window);
        QVERIFY(tellWindow(QStringLiteral(R"(22|{"id":"v22","title":"T"})")));
        QVERIFY(boxes.waitForBoxes(1));
        // The question shows the payload as it was received, followed by a blank line and the
        // question itself.
        QCOMPARE(boxes.texts(), QStringList {QStringLiteral("{\"id\":\"v22\",\"title\":\"T\"}\n\nAdd to bookmarks?")});
        // The video player stays on top: its question must too.
        QVERIFY(boxes.boxes().first().flags.testFlag(Qt::WindowStaysOnTopHint));
        // An absent bookmark means something only once the command is finished, so the queue must
        // be empty first.
        QTRY_COMPARE(window.queuedPlayerCommands(), 0);
        QVERIFY(!AppDatabase::instance().isVideoInWishList(QStringLiteral("v22")));

        // The same video is asked about again in the same window, which also shows that an earlier
        // refusal is not remembered.
        boxes.answer(QMessageBox::Yes);
        QVERIFY(tellWindow(QStringLiteral(R"(22|{"id":"v22","title":"T"})")));
        QTRY_VERIFY(AppDatabase::instance().isVideoInWishList(QStringLiteral("v22")));
    }

    // A peer that sends question after question gets one box: those that
    // come while it is open are dropped, and its own text is no markup.
    void oneBookmarkQuestionAtATime()
    {
        ModalBoxHelper boxes;
        // No answer is set on the helper here: the timer below clicks the button itself, so it
        // decides how long the first question stays open.
        boxes.setPassive(true);
        Saffrel window;
        linkVideoPlayer(window);
        // The peer goes on while the first question is open, in that box's
        // own turns of events: 29 more questions, then the folder, whose
        // answer says the questions had their turns. Then every question
        // open is answered Yes.
        bool sent = false;
        bool done = false;
        QTimer peer;
        peer.setInterval(10);
        connect(&peer, &QTimer::timeout, this, [&] {
            // The cast gives null when no modal widget is active or when it is no message box, so
            // both count as no open question.
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!sent && question) {
                // Set before the sending starts, so a further turn of the timer could not send the
                // batch a second time.
                sent = true;
                for (int i = 2; i <= 30; ++i)
                    tellWindow(QStringLiteral(R"(22|{"id":"v%1","title":"T"})").arg(i));
                tellWindow(QStringLiteral("23|"));
            } else if (sent && !m_player->texts(7).isEmpty() && window.queuedPlayerCommands() == 0) {
                if (question)
                    question->button(QMessageBox::Yes)->click();
                // Done only in a turn that finds no box. If a second question opened after the
                // click, a later turn would click it too, and the box count below would show it.
                done = !question;
            }
        });
        peer.start();
        QVERIFY(tellWindow(QStringLiteral(R"(22|{"id":"v1","title":"<b>One</b>"})")));
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(!boxes.boxes().first().readsAsMarkup);
        QTRY_VERIFY(AppDatabase::instance().isVideoInWishList(QStringLiteral("v1")));
        // v2 and v30 are the first and the last of the 29 questions sent while the box was open.
        QVERIFY(!AppDatabase::instance().isVideoInWishList(QStringLiteral("v2")));
        QVERIFY(!AppDatabase::instance().isVideoInWishList(QStringLiteral("v30")));
    }

    void theSoundOfAVideoNeedsAnAddress()
    {
        ModalBoxHelper boxes;
        Saffrel window;
        linkVideoPlayer(window);
        QVERIFY(tellWindow(QStringLiteral(R"(12|{"url":"","title":"A - B"})")));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList {"Failed to find valid URL"});
        QVERIFY(boxes.boxes().first().flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.streamManager().activeCount(false), 0);
        // Boxes of the window's own doings stay among the other windows.
        window.addVideoFromJson(QStringLiteral(R"({"title":"no id"})"));
        // The helper goes on counting from the first box, so the second one is awaited as number
        // two.
        QVERIFY(boxes.waitForBoxes(2));
        QVERIFY(!boxes.boxes().last().flags.testFlag(Qt::WindowStaysOnTopHint));
    }

    void theSoundOfAVideoPlaysAndIsRecordedOnceConnected()
    {
        // Declared before the window, so the folder is removed only after the window and its
        // recording are gone.
        QTemporaryDir music;
        AppSettings::instance().SetMusicRecordingsFolder(music.path());
        Saffrel window;
        linkVideoPlayer(window);
        const QString url = m_radio.url(QStringLiteral("/video")).toString();
        QVERIFY(tellWindow(QStringLiteral(R"(12|{"url":"%1","title":"Video Artist - Video Song","thumbnail":"t.jpg"})")
                         .arg(url)));
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream() != nullptr, 10000);
        AppStream* stream = window.currentStream();
        QVERIFY(waitForPlaying(stream));
        // Recording begins after the stream is connected, so it is polled separately from playing.
        QTRY_VERIFY_WITH_TIMEOUT(stream->IsRecording(), 10000);
        QCOMPARE(stream->GetRecordingMode(), 1);
        QTRY_VERIFY(QFile::exists(stream->GetOutputFilePath()));
        QVERIFY(stream->GetOutputFilePath().startsWith(music.path()));
        window.streamManager().stopAll(false);
        AppSettings::instance().SetMusicRecordingsFolder(QString());
    }

    void aVideoMutesWhileAStationPlaysAndItsEndUnmutes()
    {
        Saffrel window;
        linkVideoPlayer(window);
        QVERIFY(tellWindow(QStringLiteral("3|")));
        // That nothing happens can't be polled for, so the command gets a fixed time to act before
        // the mute state is read.
        QTest::qWait(300);
        QVERIFY(!BASS::CBass::IsMuted());

        AppStream* stream = window.connectStation(station(QStringLiteral("Mute Radio"), {m_radio.url(QStringLiteral("/m")).toString()}));
        QVERIFY(stream && waitForPlaying(stream));
        QVERIFY(tellWindow(QStringLiteral("3|")));
        QTRY_VERIFY(BASS::CBass::IsMuted());
        QVERIFY(tellWindow(QStringLiteral("4|")));
        QTRY_VERIFY(!BASS::CBass::IsMuted());
        window.streamManager().stopAll(false);
    }

    // The next Playlist track is a video the video player plays next.
    void aVideoEndStaysMutedWhileThePlaylistHasANextTrack()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        QVERIFY(window.playlistFrame());
        QCOMPARE(window.playlistFrame()->loadTracksFromText(QStringLiteral("Nina Simone - Sinnerman")), 1);
        linkVideoPlayer(window);
        window.setMute(true);
        QVERIFY(tellWindow(QStringLiteral("4|")));
        // Serves as a marker: once the list is answered, the end of the video sent before it has
        // had its turn. Without it the mute check could pass before the window had done anything.
        QVERIFY(tellWindow(QStringLiteral("13|1")));
        QTRY_COMPARE(m_player->texts(13).size(), 1);
        QVERIFY(BASS::CBass::IsMuted());
    }

    void aClosingVideoPlayerReleasesTheServerAndTheNextCommandMakesANewOne_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("closing") << "1|";
        QTest::newRow("closed") << "2|";
    }

    void aClosingVideoPlayerReleasesTheServerAndTheNextCommandMakesANewOne()
    {
        QFETCH(QString, message);
        Saffrel window;
        linkVideoPlayer(window);
        QVERIFY(tellWindow(message));
        QTRY_COMPARE(playerServerCount(window), 0);
        // With the old server gone, sending has to create a new one, and exactly one. The message
        // is the second for the companion server, as linkVideoPlayer already sent the first.
        QVERIFY(window.sendPlayerCommand(11, QStringLiteral("again"), true));
        QCOMPARE(playerServerCount(window), 1);
        QVERIFY(m_player->waitForMessages(2));
        QCOMPARE(m_player->messages().last(), QStringLiteral("11|again"));
    }

private:
    // The window's server exists once it has started the video player.
    void linkVideoPlayer(Saffrel& window)
    {
        // The program must be in place before the command, because sending it is what starts the
        // player.
        CompanionPrograms::installArgumentWriter(m_folder, QStringLiteral("corvane"));
        // A failed check in this helper leaves only the helper. The failure is recorded, but the
        // calling test runs on.
        QVERIFY(window.sendPlayerCommand(11, QStringLiteral("link"), true));
        QVERIFY(m_player->waitForMessages(1));
    }

    std::unique_ptr<PlayingWorld> m_world;
    std::unique_ptr<CompanionServer> m_player;
    IcyTestServer m_radio;
    QString m_folder;
};

// The Q_OBJECT class stands in a .cpp, so its .moc has to be included after the class. Without it
// the link would fail for want of the meta-object functions.
VELMORA_TEST_MAIN(TestSaffrelPlayerCommands)
#include "test_saffrel_playercommands.moc"
