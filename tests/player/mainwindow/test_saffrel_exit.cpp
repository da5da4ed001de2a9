/*
 * Checks what the Saffrel window does when it is closed, exited or hidden, and what its two
 * companion programs receive as a result. Companion servers record incoming messages as
 * "number|text", and a test compares the whole list, so a surplus message fails it just as a lost
 * one does. Tests that expect messages first link the window to a companion by sending a command
 * or job, since an unlinked companion must hear nothing. The recording test also streams from a
 * local radio server, which needs the audio library opened once before the first test.
 */
#include "player/dialogs/tickerlabel.h"
#include "player/mainwindow/saffrel.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QHideEvent>
#include <QTemporaryDir>
#include <QTimer>

using TestSupport::CompanionServer;
using TestSupport::IcyTestServer;
using TestSupport::ModalBoxHelper;

namespace {

// The application's loop: the code the window's exit ends it with, or 1 when nothing ends it. Running it also clears
// the quit request, which would end every later modal loop at once.
int runApplication()
{
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Five seconds turns an exit that never ends the loop into a return value of 1, which fails
    // the caller's comparison with 0 instead of hanging the run.
    failsafe.start(5000);
    return QApplication::exec();
}

} // namespace

class TestSaffrelExit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(StreamTesting::openAudioLibrary());
        const QString folder = QDir::homePath() + QStringLiteral("/Velmora");
        // A video player that starts and at once leaves its place to the test's.
        CompanionPrograms::installArgumentWriter(folder, QStringLiteral("corvane"));
    }

    // Both links set up: the video player through a command, the tag writer
    // through a job.
    void closingTellsBothCompanionsToGo_data()
    {
        QTest::addColumn<bool>("exitCommand");
        QTest::addColumn<QStringList>("tagWriterMessages");
        // Only closing the window adds a third message, "1|", for the tag writer; the Exit command
        // stops after the job.
        QTest::newRow("window closed") << false << QStringList({"2|LumasetServer", "4|J", "1|"});
        QTest::newRow("Exit command") << true << QStringList({"2|LumasetServer", "4|J"});
    }

    void closingTellsBothCompanionsToGo()
    {
        QFETCH(bool, exitCommand);
        QFETCH(QStringList, tagWriterMessages);
        // Both servers exist before the window sends anything, so the first message already has a
        // receiver.
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.show();
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("ID"), true));
        window.sendTagJob(QStringLiteral("J"));
        if (exitCommand) {
            // The zero timer fires only once the loop is running, so the exit request reaches a
            // live loop rather than being made before it starts.
            QTimer::singleShot(0, window.actionExit, &QAction::trigger);
            QCOMPARE(runApplication(), 0);
            QVERIFY(window.isVisible());
        } else {
            QVERIFY(window.close());
            QVERIFY(!window.isVisible());
        }
        QVERIFY(videoPlayer.waitForMessages(2));
        QCOMPARE(videoPlayer.messages(), QStringList({"3|ID", "2|"}));
        // Waiting for a count would return before a surplus message arrived; the pause gives one
        // time to show up in the exact comparison.
        QTest::qWait(200);
        QCOMPARE(tagWriter.messages(), tagWriterMessages);
    }

    void cleanupTestCase() { BASS::CBass::Free(); }

    // The recording question: No keeps everything, and so does no answer after 10 s:
    // only a person ends a recording.
    void closingWhileRecordingAsksFirst_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("No") << true;
        QTest::newRow("unanswered") << false;
    }

    void closingWhileRecordingAsksFirst()
    {
        QFETCH(bool, answered);
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        IcyTestServer server;
        QVERIFY(StreamTesting::startRadio(server));
        Saffrel window;
        window.show();
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("ID"), true));
        AppStream* stream = window.streamManager().createStream(server.url().toString());
        window.streamManager().setCurrentStream(stream);
        QVERIFY(stream->ConnectURL(server.url().toString(), 0));
        QTemporaryDir folder;
        QVERIFY(stream->StartRecordingContinuous(folder.path(), 0));

        // The helper must be set up before close(), which does not return until the question is
        // answered or times out.
        ModalBoxHelper boxes;
        if (answered)
            boxes.answer(QMessageBox::No);
        else
            boxes.setPassive(true);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!window.close());
        QCOMPARE(boxes.texts(),
                 QStringList("You are currently recording. Are you sure you wish to stop playing the station?"));
        if (!answered)
            QVERIFY(clock.elapsed() >= 9500);
        QTest::qWait(200);
        QVERIFY(window.isVisible());
        QVERIFY(stream->IsRecording());
        // The list holds just the linking command: a "2|" here would mean the video player was
        // told to go although the close was refused.
        QTRY_COMPARE_WITH_TIMEOUT(videoPlayer.messages(), QStringList({"3|ID"}), 5000);
        QVERIFY(window.sendPlayerCommand(11, QStringLiteral("x"), false));
        // Recording ends while its folder still exists: locals are destroyed in reverse order, so
        // the folder is removed before the window.
        stream->StopRecording();
    }

    void companionsNeverLinkedAreNotStartedToBeClosed()
    {
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.show();
        QVERIFY(window.close());
        QTest::qWait(200);
        QVERIFY(videoPlayer.messages().isEmpty());
        QVERIFY(tagWriter.messages().isEmpty());
    }

    void aHiddenWindowPausesTheTickerAndAShownOneResumesIt()
    {
        Saffrel window;
        window.show();
        window.showMinimized();
        QHideEvent hide;
        // The hide event is delivered by hand, so the ticker's pause does not depend on how the
        // platform reports minimizing; isHidden() stays false because hide() was not called.
        QApplication::sendEvent(&window, &hide);
        QVERIFY(window.lblTrack->isPaused());
        QVERIFY(!window.isHidden());
        window.showNormal();
        window.hide();
        QVERIFY(window.lblTrack->isPaused());
        window.show();
        QVERIFY(!window.lblTrack->isPaused());
    }

    void theLoopsEndWithoutACurrentStreamDoesNothing()
    {
        Saffrel window;
        window.slot_aboutToQuit();
        QVERIFY(!window.currentStream());
    }
};

VELMORA_TEST_MAIN(TestSaffrelExit)
#include "test_saffrel_exit.moc"
