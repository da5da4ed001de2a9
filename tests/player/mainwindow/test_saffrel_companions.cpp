/*
 * Checks how the window starts, feeds and closes its companion programs. The video player and the
 * tag writer get messages of the form "number|text" over local sockets, the browser gets data
 * records sent to its window, and VLC gets its address as an argument. A case plays the companion
 * itself with a server or a window of the expected name, or installs a small program that logs
 * what it receives. Programs must be installed before the command that starts them, and cleanup()
 * removes them so that the next case finds none.
 */
#include "bassqt/basscpp.h"
#include "platform/win/copydatasink.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "qtextlib/ipcsocket.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/webpagetesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/netguard.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QStatusBar>

#include <memory>
#include <thread>

using TestSupport::CompanionServer;
using namespace CompanionPrograms;

namespace {

// The wait for a started companion, less what a slow machine may shave off.
const int kStartWaitMs = 1900;

// The sockets are children of the window, so their number tells how many links it holds; zero
// means that the next command has no link to use.
int socketCount(const Saffrel& window)
{
    return window.findChildren<QT_EXT::IPCSocket*>().size();
}

} // namespace

class TestSaffrelCompanions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_folder = QDir::homePath() + QStringLiteral("/Velmora");
        TestSupport::TempHome::setProgramFolder(m_folder);
        m_pathFolder = QDir::homePath() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(m_pathFolder));
        // The folder goes in front of the existing PATH, so a vlc installed by a case is found
        // before one on the machine.
        qputenv("PATH", (m_pathFolder + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
        // The deferred start-up of each window asks the directory.
        AppSettings::instance();
        WindowTesting::useDirectory(WindowTesting::kClosedDirectory);
    }

    void cleanupTestCase()
    {
        // Fails if any case tried a connection that the guard refused, and lists those attempts.
        QVERIFY2(TestSupport::NetGuard::refused().isEmpty(), qPrintable(TestSupport::NetGuard::refused().join(", ")));
    }

    void cleanup()
    {
        // The mute state is static and outlives the window, so the VLC case would otherwise leave
        // it set for the cases that follow.
        BASS::CBass::SetMute(false);
        AppSettings::instance().SetVLCPlayer(QString());
        for (const char* file : {"corvane", "lumaset", "VelmoraBrowser"})
            QFile::remove(QDir(m_folder).filePath(QLatin1String(file)));
        QFile::remove(QDir(m_pathFolder).filePath(QStringLiteral("vlc")));
    }

    void videoIdsArePlayedInVlcWithoutTheVideoPlayer_data()
    {
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "abc" << "https://www.youtube.com/watch?v=abc";
        // Unencoded, the & would end the value of v and "c" would be cut off by the blank. As %26
        // and %20 they stay part of the id.
        QTest::newRow("query characters encoded") << "a&b c" << "https://www.youtube.com/watch?v=a%26b%20c";
    }

    void videoIdsArePlayedInVlcWithoutTheVideoPlayer()
    {
        QFETCH(QString, videoId);
        QFETCH(QString, address);
        installArgumentWriter(m_pathFolder, QStringLiteral("vlc"));
        Saffrel window;
        // No video player is installed here, so success shows that the command went to VLC alone.
        QVERIFY(window.sendPlayerCommand(0, videoId, true));
        QCOMPARE(waitForLines(logPath(m_pathFolder, QStringLiteral("vlc")), 2),
                 QStringList({"--started-from-file", address}));
        // The window's own sound is muted once VLC plays.
        QVERIFY(BASS::CBass::IsMuted());
        QCOMPARE(socketCount(window), 0);
    }

    // The window goes on while the started video player comes up; what is
    // said meanwhile, a search among it, follows the first command in order
    // once the video player listens.
    void theFirstVideoPlayerCommandStartsItAndTheCommandsWaitInOrder()
    {
        // The last argument goes with the three seconds checked below: this video player is slow
        // to listen.
        install(m_folder, QStringLiteral("corvane"), QStringLiteral("Corvane"), 2, 3);
        const QString log = logPath(m_folder, QStringLiteral("corvane"));
        Saffrel window;
        window.slot_selectFavs();
        // The start-up builds panes and would show up as a stall; the probe starts only after it.
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer() && window.scheduleTimer()->isActive(), 20000);
        TestSupport::GuiStallProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(window.playVideo(QStringLiteral("ID"), 2));
        QVERIFY(window.sendPlayerCommand(11, QStringLiteral("Remove from bookmarks"), false));
        BASS::TrackInfo track;
        track.SetArtistTitle(QStringLiteral("A - B"), false);
        // Ctrl sends the search to the video player, not the Websites pane.
        WebPageTesting::holdControl(window, true);
        window.searchYouTubeForTrack(&track, true);
        WebPageTesting::holdControl(window, false);
        // playVideo() arrives as command 3, and the three commands keep the order in which they
        // were given.
        QCOMPARE(waitForLines(log, 4),
                 QStringList({"started", "3|ID", "11|Remove from bookmarks",
                              "20|{\"Command\":\"Search\",\"Title\":\"A - B\"}"}));
        // The log cannot be complete sooner than the video player listens. A shorter time would
        // mean that it was not slow and the waiting went untested.
        QVERIFY(clock.elapsed() >= 3000);
        probe.stop();
        QVERIFY2(probe.longestStallMs() < 50, qPrintable(probe.figures().text()));
        // The commands given while it started share one link instead of opening one each.
        QCOMPARE(socketCount(window), 1);

        clock.restart();
        QVERIFY(window.sendPlayerCommand(2, QString(), false));
        // With the link open, a command must not go through the start wait again.
        QVERIFY(clock.elapsed() < kStartWaitMs);
        QCOMPARE(waitForLines(log, 5).mid(4), QStringList({"2|"}));
    }

    // A video player that says it is ready before the next check gets the
    // waiting commands then.
    void aReadyNoticeBringsTheWaitingCommands()
    {
        // This program only logs its arguments and never listens, so nothing answers to the name
        // until the case opens its own server below.
        installArgumentWriter(m_folder, QStringLiteral("corvane"));
        Saffrel window;
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("ID"), true));
        // The link must exist before the notice is given, or there would be no waiting command to
        // bring.
        QTRY_COMPARE(socketCount(window), 1);
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        window.processPlayerCommand(23, QString());
        // Sent by the notice itself, not by a check of the window's after it.
        QVERIFY(videoPlayer.hasConnectionNow());
        QVERIFY(videoPlayer.waitForMessages(1));
        QCOMPARE(videoPlayer.messages().value(0), QStringLiteral("3|ID"));
    }

    // A video player that never answers gets nothing, also later.
    void aVideoPlayerThatDoesNotAnswerGetsNoneOfTheQueue()
    {
        installArgumentWriter(m_folder, QStringLiteral("corvane"));
        Saffrel window;
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("ID"), true));
        // Long enough for the window to give up on the video player. The server opened afterwards
        // would receive the command if it were still queued.
        QTest::qWait(11000);
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        QTest::qWait(1000);
        QVERIFY(videoPlayer.messages().isEmpty());
    }

    void withoutStartAVideoPlayerNotStartedHereGetsNothing()
    {
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        Saffrel window;
        // A listening server alone is not enough: without a link and without leave to start, the
        // command is refused and no socket is made.
        QVERIFY(!window.sendPlayerCommand(3, QStringLiteral("ID"), false));
        QTest::qWait(200);
        QVERIFY(videoPlayer.messages().isEmpty());
        QCOMPARE(socketCount(window), 0);
    }

    void aVideoPlayerThatSaysItClosesIsStartedAgain()
    {
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        installArgumentWriter(m_folder, QStringLiteral("corvane"));
        Saffrel window;
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("A"), true));
        QTRY_COMPARE_WITH_TIMEOUT(videoPlayer.messages(), QStringList({"3|A"}), 5000);
        // Command 2 written to the window's own server is the video player's notice that it
        // closes. The window answers it by dropping its link.
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral("2|"), QStringLiteral("Velmora"), 2000));
        QTRY_COMPARE(socketCount(window), 0);
        // The link is gone and starting is not allowed, so this is refused; the next call may
        // start and opens a new link.
        QVERIFY(!window.sendPlayerCommand(11, QStringLiteral("x"), false));
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("B"), true));
        QTRY_COMPARE_WITH_TIMEOUT(videoPlayer.messages(), QStringList({"3|A", "3|B"}), 5000);
    }

    // Commands waiting for a started video player are not sent to one that
    // said it closes before they went.
    void aVideoPlayerThatClosesWhileStartingGetsNoWaitingCommands()
    {
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        installArgumentWriter(m_folder, QStringLiteral("corvane"));
        Saffrel window;
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("A"), true));
        // Sent right after the command, while that one still waits for the video player to start.
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral("2|"), QStringLiteral("Velmora"), 2000));
        QTRY_COMPARE(socketCount(window), 0);
        QVERIFY(!window.sendPlayerCommand(11, QStringLiteral("x"), false));
        // Longer than the start wait of about two seconds, so a command still queued would have
        // arrived by now.
        QTest::qWait(2500);
        QVERIFY(videoPlayer.messages().isEmpty());
    }

    void theFirstTagJobOfALinkFollowsTheHandshake()
    {
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.sendTagJob(QStringLiteral("{\"File\":\"a.mp3\"}"));
        window.sendTagJob(QStringLiteral("{\"File\":\"b.mp3\"}"));
        // Three messages: one handshake and two jobs. The short wait after it would reveal a
        // second handshake.
        QVERIFY(tagWriter.waitForMessages(3));
        QTest::qWait(200);
        // The handshake names the server on which the window listens for the tag writer's own
        // notices, the one the next case writes to.
        QCOMPARE(tagWriter.messages(), QStringList({"2|LumasetServer", "4|{\"File\":\"a.mp3\"}",
                                                    "4|{\"File\":\"b.mp3\"}"}));
    }

    void aTagWriterThatSaysItQuitsGetsTheHandshakeAgain()
    {
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.sendTagJob(QStringLiteral("J"));
        QVERIFY(tagWriter.waitForMessages(2));
        // The notice is written from a second thread while this one runs the event loop in the
        // wait below. join() comes before the next job, so the write is over by then.
        std::thread answer([] { QT_EXT::IPCSocket::writeToServer(QStringLiteral("1|"), QStringLiteral("LumasetServer"), 2000); });
        QTRY_COMPARE(socketCount(window), 0);
        answer.join();
        window.sendTagJob(QStringLiteral("K"));
        QVERIFY(tagWriter.waitForMessages(4));
        // Two rounds of handshake and job: the handshake belongs to the link, not to the window.
        QCOMPARE(tagWriter.messages(), QStringList({"2|LumasetServer", "4|J", "2|LumasetServer", "4|K"}));
    }

    void aCommandWithoutStartNeedsALink()
    {
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        // The tag writer listens, yet a command that may not start anything does not open a link
        // either.
        window.connectTagsServer(1, QString(), false);
        QTest::qWait(300);
        QVERIFY(tagWriter.messages().isEmpty());
    }

    void aQuitClosesTheTagWriterWindowEvenWithoutALink()
    {
        Win::CopyDataSink tagWriterWindow(QStringLiteral("TagWriterFrame"), QStringLiteral("Lumaset"));
        Saffrel window;
        window.connectTagsServer(1, QString(), false);
        // Command 1 is the quit and also closes a window with the tag writer's title. Command 4, a
        // job, leaves the count at one.
        QCOMPARE(tagWriterWindow.closeCount(), 1);
        window.connectTagsServer(4, QStringLiteral("J"), false);
        QCOMPARE(tagWriterWindow.closeCount(), 1);
    }

    // The window goes on at once; the jobs wait in order until the tag
    // writer had the time to start, which then hears the handshake first.
    void aTagWriterNotRunningIsStartedHiddenThenGetsTheHandshakeAndTheJobs()
    {
        install(m_folder, QStringLiteral("lumaset"), QStringLiteral("Lumaset"), 1);
        const QString log = logPath(m_folder, QStringLiteral("lumaset"));
        Saffrel window;
        // The start-up, which builds the panes and finishes once the
        // directory's answer is in, is not what is measured.
        window.slot_selectFavs();
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer() && window.scheduleTimer()->isActive(), 20000);
        TestSupport::GuiStallProbe probe;
        probe.start();
        window.sendTagJob(QStringLiteral("J"));
        // The job is queued before the call returns, with the tag writer still starting.
        QCOMPARE(window.pendingTagJobs(), QStringList{"J"});
        window.sendTagJob(QStringLiteral("K"));
        QCOMPARE(waitForLines(log, 4), QStringList({"started /visible=hide", "2|LumasetServer", "4|J", "4|K"}));
        // The log can be complete a moment before the window has taken the jobs off its list,
        // hence the wait.
        QTRY_VERIFY(window.pendingTagJobs().isEmpty());
        probe.stop();
        QVERIFY2(probe.longestStallMs() < 50, qPrintable(probe.figures().text()));
        // Ends the started tag writer, so that it does not run on into the next case.
        window.connectTagsServer(1, QString(), false);
        QCOMPARE(waitForLines(log, 5).value(4), QStringLiteral("1|"));
    }

    // A tag writer ended between songs says nothing: the job it no longer
    // takes starts a new one and is kept until that one takes it.
    void aJobTheTagWriterNoLongerTakesStartsANewOne()
    {
        install(m_folder, QStringLiteral("lumaset"), QStringLiteral("Lumaset"), 1);
        const QString log = logPath(m_folder, QStringLiteral("lumaset"));
        Saffrel window;
        window.sendTagJob(QStringLiteral("J"));
        QCOMPARE(waitForLines(log, 3).size(), 3);
        // The quit goes straight to the tag writer, past the window, which therefore still
        // believes in its link.
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral("1|"), QStringLiteral("Lumaset"), 2000));
        QCOMPARE(waitForLines(log, 4).value(3), QStringLiteral("1|"));
        // Waits until nobody accepts a connection under the name. A job sent sooner might still
        // reach the old tag writer.
        QTRY_VERIFY(!QT_EXT::IPCSocket::writeToServer(QString(), QStringLiteral("Lumaset"), 200));

        window.sendTagJob(QStringLiteral("K"));
        QCOMPARE(window.pendingTagJobs(), QStringList{"K"});
        // The first four lines are the start, the handshake, J and the quit of the first tag
        // writer. The new one begins with its own handshake and gets K, but not J again.
        QCOMPARE(waitForLines(log, 7).mid(4), QStringList({"started /visible=hide", "2|LumasetServer", "4|K"}));
        QTRY_VERIFY(window.pendingTagJobs().isEmpty());
        window.connectTagsServer(1, QString(), false);
        QCOMPARE(waitForLines(log, 8).value(7), QStringLiteral("1|"));
    }

    // A tag writer slower to start than one wait still gets the jobs
    // without a further song to bring them.
    void aTagWriterSlowToStartStillGetsTheJobs()
    {
        install(m_folder, QStringLiteral("lumaset"), QStringLiteral("Lumaset"), 1, 3);
        const QString log = logPath(m_folder, QStringLiteral("lumaset"));
        Saffrel window;
        window.sendTagJob(QStringLiteral("J"));
        // The start takes longer than one wait of about two seconds, so the window has to try
        // again by itself; the limit of 12 seconds leaves room for that.
        QCOMPARE(waitForLines(log, 3, 12000), QStringList({"started /visible=hide", "2|LumasetServer", "4|J"}));
        QTRY_VERIFY(window.pendingTagJobs().isEmpty());
        window.connectTagsServer(1, QString(), false);
        QCOMPARE(waitForLines(log, 4).value(3), QStringLiteral("1|"));
    }

    void aMissingProgramIsReported_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("message");
        // %1 is replaced by the program folder, which is known only when the case runs.
        QTest::newRow("video player") << "corvane" << "Failed to start mini player\n%1/corvane";
        QTest::newRow("VLC") << "vlc" << "Failed to start VLC player.\n%1/missing/vlc";
        QTest::newRow("browser") << "browser" << "Browser could not be found\n\n%1/VelmoraBrowser";
    }

    void aMissingProgramIsReported()
    {
        QFETCH(QString, program);
        QFETCH(QString, message);
        // A path to a missing file makes VLC fail whatever is installed on the machine. The other
        // two fail because the program folder does not hold them.
        AppSettings::instance().SetVLCPlayer(m_folder + QStringLiteral("/missing/vlc"));
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        bool result = true;
        if (program == QLatin1String("corvane"))
            result = window.sendPlayerCommand(3, QStringLiteral("ID"), true);
        else if (program == QLatin1String("vlc"))
            result = window.openInVlc(QStringLiteral("http://127.0.0.1/a"));
        else
            result = window.openInCompanionBrowser(QStringLiteral("http://127.0.0.1/a"));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList(message.arg(m_folder)));
        QVERIFY(!result);
        // The video player's socket is made before the start is tried and stays after the failure;
        // the other two use none.
        QCOMPARE(socketCount(window), program == QLatin1String("corvane") ? 1 : 0);
        // A failed start of VLC must not leave the window silent.
        QVERIFY(!BASS::CBass::IsMuted());
    }

    // The commands that waited for a video player that cannot start go.
    void aMissingVideoPlayerGetsNothingLater()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        QVERIFY(!window.sendPlayerCommand(3, QStringLiteral("ID"), true));
        QCOMPARE(boxes.texts(), QStringList(QStringLiteral("Failed to start mini player\n%1/corvane").arg(m_folder)));
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        // A later start's 23 gets its folder answer, never the dropped video.
        window.processPlayerCommand(23, QString());
        QVERIFY(videoPlayer.waitForMessages(1));
        QTest::qWait(1000);
        // With an empty queue the notice is answered by command 7 and the folder for video
        // recordings. It must be the only message, so the video of the failed start is gone.
        QCOMPARE(videoPlayer.messages(), QStringList(QStringLiteral("7|") + AppSettings::instance().GetVideoRecordingsFolder()));
    }

    // A recording's songs each bring a job: no box stops the window, the
    // status bar says it once, and the jobs wait for a tag writer.
    void aMissingTagWriterIsSaidOnceAndItsJobsWait()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        QStringList messages;
        // The status bar also signals when a message is cleared. Those empty texts are skipped, so
        // the list holds what was really said.
        connect(window.statusBar, &QStatusBar::messageChanged, this, [&messages](const QString& text) {
            if (!text.isEmpty())
                messages << text;
        });

        for (const char* job : {"A", "B", "C"})
            window.sendTagJob(job);

        QCOMPARE(messages, QStringList{QStringLiteral("Failed to start Lumaset (%1/lumaset)").arg(m_folder)});
        QCOMPARE(window.pendingTagJobs(), (QStringList{"A", "B", "C"}));
        QVERIFY(boxes.texts().isEmpty());
        // Each job tries again from the beginning: no link is left behind.
        QCOMPARE(socketCount(window), 0);
    }

    void theBrowserGetsTheWindowThenTheAddress_data()
    {
        QTest::addColumn<QString>("url");
        // The letter ä tells the encodings apart: the address has 21 characters but would take 22
        // bytes in UTF-8.
        QTest::newRow("address") << "http://127.0.0.1/päge";
        QTest::newRow("empty") << "";
    }

    void theBrowserGetsTheWindowThenTheAddress()
    {
        QFETCH(QString, url);
        Win::CopyDataSink browser(QStringLiteral("BrowserFrame"), QStringLiteral("Velmora Browser"));
        auto window = std::make_unique<Saffrel>();
        QVERIFY(window->openInCompanionBrowser(url));
        const QList<Win::CopyData> records = browser.received();
        // The first record comes in both rows and carries no data; an empty address adds no second
        // one.
        QCOMPARE(records.size(), url.isEmpty() ? 1 : 2);
        QCOMPARE(records.at(0).dwData, quintptr(101));
        QCOMPARE(records.at(0).data.size(), 0);
        if (!url.isEmpty()) {
            QCOMPARE(records.at(1).dwData, quintptr(102));
            // Two bytes for a character and one more at the end: 21 characters give 43 bytes.
            QCOMPARE(records.at(1).data.size(), url.size() * 2 + 1);
            QCOMPARE(browser.lastText(), url);
        }
        // The browser goes with the window.
        window.reset();
        QCOMPARE(browser.closeCount(), 1);
    }

    // The browser's window shows some time after its start: the address
    // follows then, and the window is not held meanwhile.
    void aStartedBrowserGetsTheAddressOnceItsWindowShows()
    {
        installArgumentWriter(m_folder, QStringLiteral("VelmoraBrowser"));
        auto window = std::make_unique<Saffrel>();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(window->openInCompanionBrowser(QStringLiteral("http://127.0.0.1/a")));
        // The window of the browser does not exist yet, so a call that waited for it would take
        // longer than this.
        QVERIFY(clock.elapsed() < kStartWaitMs);
        // Created only after the call has returned, as a browser whose window shows late. Both
        // records must then follow without another call.
        Win::CopyDataSink browser(QStringLiteral("BrowserFrame"), QStringLiteral("Velmora Browser"));
        QTRY_COMPARE_WITH_TIMEOUT(browser.received().size(), 2, 10000);
        QCOMPARE(browser.lastText(), QStringLiteral("http://127.0.0.1/a"));
        window.reset();
    }

    // The companions' windows are found by their titles alone.
    void aWindowOfTheCompanionsClassButAnotherTitleIsNotTheirs()
    {
        // Class and title are the other way round here: the class bears the name the window looks
        // for, the title does not.
        Win::CopyDataSink tagWriterClass(QStringLiteral("Lumaset"), QStringLiteral("Notes"));
        Win::CopyDataSink browserClass(QStringLiteral("Velmora Browser"), QStringLiteral("Notes"));
        TestSupport::ModalBoxHelper boxes;
        auto window = std::make_unique<Saffrel>();
        window->connectTagsServer(1, QString(), false);
        // Since the title does not match and no browser is installed, the call has to fail with
        // its message box.
        QVERIFY(!window->openInCompanionBrowser(QStringLiteral("http://127.0.0.1/")));
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY2(boxes.texts().first().startsWith(QStringLiteral("Browser could not be found")),
                 qPrintable(boxes.texts().first()));
        // The window closes its browser when it is destroyed, so the counts are read only after
        // that.
        window.reset();
        QVERIFY(browserClass.received().isEmpty());
        QCOMPARE(browserClass.closeCount(), 0);
        QCOMPARE(tagWriterClass.closeCount(), 0);
    }

private:
    // The program folder in the temporary home, where the window looks for its companions.
    QString m_folder;
    // The folder put at the front of PATH, used for vlc alone.
    QString m_pathFolder;
};

VELMORA_TEST_MAIN(TestSaffrelCompanions)
#include "test_saffrel_companions.moc"
