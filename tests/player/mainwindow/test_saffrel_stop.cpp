/*
 * Starts a main window against local radio servers and checks what stopping a stream asks, what it
 * ends and what stays usable afterwards. The shared world and the two servers, one playing and one
 * silent, live for the whole run, while each test builds its own window. playAndRecord brings a
 * station to the point where it plays and records, which is the state the recording question
 * depends on. The box helper has to exist before the call that may open a question, because that
 * call does not return until its box is closed.
 */
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::ModalBoxHelper;

namespace {

const QString kRecordingQuestion =
    QStringLiteral("You are currently recording. Are you sure you wish to stop playing the station?");
// The encoder of the recordings: the real flac program.
const int kStopFlac = 6;

} // namespace

// Stopping streams from the main window.
class TestSaffrelStop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        TestSupport::IcyTestServer::Options options;
        // The bytes only give the server something to start with. In silent mode a client stays in
        // its connect, which the last two tests need in order to stop a stream at that moment.
        QVERIFY(m_silent.start(QByteArray(1000, '\0'), options));
        m_silent.setMode(IcyTestServer::Mode::Silent);
    }
    void cleanupTestCase()
    {
        // Released here, before the servers and the recordings folder, which go later with the
        // test object itself.
        m_world.reset();
    }

    void stoppingARecordingStationAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stops");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
        // Nobody there: the recording goes on.
        QTest::newRow("unanswered") << int(QMessageBox::NoButton) << false;
    }

    void stoppingARecordingStationAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, stops);
        Saffrel window;
        AppStream* stream = playAndRecord(window);
        QVERIFY(stream);
        ModalBoxHelper boxes;
        // NoButton stands for nobody at the screen: the helper then leaves the box alone instead
        // of pressing a button.
        if (answer == QMessageBox::NoButton)
            boxes.setPassive(true);
        else
            boxes.answer(QMessageBox::StandardButton(answer));

        window.stopStation(stream, true, false);

        QCOMPARE(boxes.texts(), QStringList{kRecordingQuestion});
        // Yes is the default button, yet the unanswered row expects the recording to go on, so an
        // unanswered box must not count as its default.
        QCOMPARE(boxes.boxes().first().defaultButton, QMessageBox::Yes);
        // A stop may finish after the call returns, so the handle is polled until it is zero. In
        // the rows that keep playing the comparison already holds at the first look.
        QTRY_COMPARE(stream->GetHChannel() == 0, stops);
        QCOMPARE(stream->IsRecording(), !stops);
        // The rows that refused the stop still have a recording running, which must end before the
        // window goes away.
        stream->stopStream(false);
    }

    void theExitQuestionAsksOnlyAUserWhileRecording()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        // With nothing recording and no text of its own, the call agrees at once and opens no box,
        // even though its first argument is true.
        QVERIFY(window.confirmStop(true, QString(), 10));
        QVERIFY(boxes.texts().isEmpty());

        AppStream* stream = playAndRecord(window);
        QVERIFY(stream);
        // The recording now runs, but a false first argument skips the question and agrees. The
        // same call with true, further down, does ask.
        QVERIFY(window.confirmStop(false, QString(), 10));
        QVERIFY(boxes.texts().isEmpty());

        boxes.answer(QMessageBox::No);
        QVERIFY(!window.confirmStop(true, QString(), 10));
        QCOMPARE(boxes.texts(), QStringList{kRecordingQuestion});
        stream->stopStream(false);
    }

    // A question nobody answers ends no recording; with none running, the
    // sleep timer's exit goes ahead by itself.
    void anUnansweredStopQuestionKeepsTheRecording()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        boxes.setPassive(true);
        const QString shutdown = QStringLiteral("The system will now shutdown. Are you sure you wish to continue?");
        // A text passed in is asked even when nothing records, and silence then counts as consent.
        // The same call during a recording, below, returns false.
        QVERIFY(window.confirmStop(true, shutdown, 1));
        AppStream* stream = playAndRecord(window);
        QVERIFY(stream);
        QVERIFY(!window.confirmStop(true, QString(), 1));
        QVERIFY(!window.confirmStop(true, shutdown, 1));
        // The second text belongs to the call with an empty string, which falls back to the
        // recording question. A text passed in is shown in its place, even during a recording.
        QCOMPARE(boxes.texts(), (QStringList {shutdown, kRecordingQuestion, shutdown}));
        QVERIFY(stream->IsRecording());
        stream->stopStream(false);
    }

    // While streams are torn down the tick leaves all its work to the next.
    void aTickWhileStreamsAreStoppedDoesNothing()
    {
        Saffrel window;
        AppStream* stream = playAndRecord(window);
        QVERIFY(stream);
        // Without its timer the window ticks only when the test calls the slot, so a stray tick
        // cannot copy the volume early.
        window.displayTimer->stop();
        // The setting and the slider differ on purpose: the tick copies the slider to the setting,
        // so 20 means it did nothing and 35 means it did its work.
        AppSettings::instance().SetVolume(20);
        window.sldVolume->setValue(35);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        bool busy = false;
        // Stays -1 if the callback never runs, so the later comparison with 20 also proves that
        // the tick happened during the stop.
        int volumeDuringStop = -1;
        // Runs inside the stop question's own event loop.
        QTimer::singleShot(0, &window, [&] {
            busy = window.isBusy();
            window.slot_displayTimerUpdate();
            volumeDuringStop = AppSettings::instance().GetVolume();
        });

        window.stopStreams(false, true);

        QCOMPARE(boxes.texts(), QStringList{kRecordingQuestion});
        QVERIFY(busy);
        QCOMPARE(volumeDuringStop, 20);
        window.slot_displayTimerUpdate();
        QCOMPARE(AppSettings::instance().GetVolume(), 35);
    }

    void stopAllWithNothingPlayingAbortsTheConnectingStream()
    {
        Saffrel window;
        AppStream* stream = window.connectStreamUrl(m_silent.url(QStringLiteral("/")).toString(), nullptr);
        QVERIFY(stream);
        QCOMPARE(window.streamManager().connectingStream(), stream);

        window.slot_stopAll();

        // The window forgets the stream at once, while the connect itself winds down later. That
        // is why the flag below is polled and this one is not.
        QVERIFY(!window.streamManager().connectingStream());
        QVERIFY(window.lblStatus->text().isEmpty());
        QTRY_VERIFY(!stream->IsConnecting());
    }

    // A stop while the station connects returns at once; until the connect
    // has ended, the station connects anew on another stream.
    void aStationStoppedWhileConnectingConnectsAnewOnAnotherStream()
    {
        Saffrel window;
        const Preset silent = station(QStringLiteral("Silent Radio"), {m_silent.url(QStringLiteral("/")).toString()});
        AppStream* first = window.connectStation(silent, asGiven());
        QVERIFY(first);
        // The connect must really be under way before the stop, or there would be no pending reset
        // to test.
        QTRY_VERIFY_WITH_TIMEOUT(first->IsConnecting(), 30000);

        window.stopStation(first, false, true);
        QVERIFY(first->isResetPending());
        // Starts as true so that the false expected below can only have been written by
        // connectStation.
        bool wasOpen = true;
        AppStream* again = window.connectStation(silent, asGiven(&wasOpen));
        QVERIFY(again);
        // The connect may turn the event loop, and the first worker may end
        // meanwhile: then its stream is free again, and only then.
        QVERIFY(again != first || !first->isResetPending());
        QVERIFY(!wasOpen);
        QTRY_VERIFY_WITH_TIMEOUT(again->IsConnecting(), 30000);
        window.stopStation(again, false, true);
        // If the first stream was free again and got reused, both entries are the same object and
        // the checks simply run twice.
        for (AppStream* stream : {first, again}) {
            QTRY_VERIFY_WITH_TIMEOUT(!stream->IsConnecting() && !stream->isResetPending(), 30000);
            QCOMPARE(stream->GetStatus(), int(AppStream::STATUS_STOPPED));
            QCOMPARE(stream->GetHChannel(), DWORD(0));
        }
    }

private:
    // Connects, waits for playing and starts a recording, in that order, and returns null as soon
    // as one step fails. On success the caller owns the duty to stop the stream.
    AppStream* playAndRecord(Saffrel& window)
    {
        AppStream* stream = window.connectStation(station(QStringLiteral("Recorded Radio"), {radioUrl()}));
        if (!stream || !waitForPlaying(stream) || !stream->StartRecordingContinuous(m_recordings.path(), kStopFlac))
            return nullptr;
        return stream;
    }
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    // Removes itself with the files recorded into it when the test object is destroyed.
    QTemporaryDir m_recordings;
    IcyTestServer m_radio;
    IcyTestServer m_silent;
};

VELMORA_TEST_MAIN(TestSaffrelStop)
#include "test_saffrel_stop.moc"
