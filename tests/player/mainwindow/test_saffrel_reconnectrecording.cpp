#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/recordedaudio.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStatusBar>

#include <functional>
#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

const int kDrops = 3;
const int kSongBytes = 6 * 16000;
// 320 kbit/s at 32 kHz with padding: a copy's start trims less.
const int kLongestMp3Frame = 1441;

// A station of the test's own server, with the way the window records it.
struct RecordedStation
{
    QString name;
    bool split = false;
    IcyTestServer server;
    QString folder;
    QStringList resumed; // the status bar's words each time its recording came back
    // At its first drop: what the server had sent, what the files held.
    qint64 sentBefore = -1;
    qint64 recordedBefore = 0;
};

// Four songs of six seconds, each with its title from its first byte; a
// new connection begins with the first song again.
bool startSongs(IcyTestServer& server, const QByteArray& name)
{
    TestSupport::ToneSignal signal;
    signal.seconds = 24;
    const QByteArray audio = MediaFixtures::contents(MediaFixtures::Mp3, signal);
    IcyTestServer::Options options;
    options.name = name;
    options.burstBytes = 16000;
    options.metaInt = 4000;
    options.titles = IcyTestServer::songTitles(audio.size(), kSongBytes, name);
    return server.start(audio, options);
}

} // namespace

// Three stations record while their servers drop them, four times each:
// one split per song, one in one file, one the station listened to. The
// user pressed and let go of Ctrl before, as after a Ctrl shortcut, so the
// modifiers Qt keeps still say Ctrl. After every reconnect each station
// records again in its mode; no reconnect stops a station or takes the
// current place; the files hold every byte the servers sent.
class TestSaffrelReconnectRecording : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<PlayingWorld> m_world;

    // The open stream of the station; a stopped one may still carry it.
    static AppStream* streamOf(Saffrel& window, const RecordedStation& station)
    {
        QList<AppStream*> open;
        window.streamManager().activeStreams(open, false);
        for (AppStream* stream : open) {
            if (stream->GetStationID() == makeStationId(station.name))
                return stream;
        }
        return nullptr;
    }

    static bool isRecordingAgain(Saffrel& window, const RecordedStation& station, int drops)
    {
        AppStream* stream = streamOf(window, station);
        return station.resumed.size() == drops && stream && stream->IsRecording()
            && stream->GetRecordedBytes() > quint64(16000);
    }

    // Once each has recorded past a song's end, drops the stations'
    // connections and waits till each records again; meanwhile the current
    // station stays current unless it went itself.
    static bool dropAndResume(Saffrel& window, const QList<RecordedStation*>& dropped, int drops,
                              const QString& currentId, bool* currentKept)
    {
        const bool pastASong = TestSupport::waitFor(
            [&] {
                for (RecordedStation* station : dropped) {
                    AppStream* stream = streamOf(window, *station);
                    if (!stream || stream->GetRecordedBytes() <= quint64(kSongBytes))
                        return false;
                }
                return true;
            },
            60000);
        if (!pastASong)
            return false;
        for (RecordedStation* station : dropped)
            station->server.dropConnections();
        return TestSupport::waitFor(
            [&] {
                AppStream* current = window.currentStream();
                if (currentKept && current && current->GetStationID() != currentId)
                    *currentKept = false;
                for (RecordedStation* station : dropped) {
                    if (!isRecordingAgain(window, *station, drops))
                        return false;
                }
                return true;
            },
            90000);
    }

private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        AppSettings::instance().SetMultipleStreams(true);
        AppSettings::instance().SetRecordingType(1);
    }

    void cleanupTestCase() { m_world.reset(); }

    void recordingsSurviveEveryDrop()
    {
        ModalBoxHelper boxes;
        RecordedStation splitStation;
        splitStation.name = QStringLiteral("Split Radio");
        splitStation.split = true;
        RecordedStation wholeStation;
        wholeStation.name = QStringLiteral("Whole Radio");
        RecordedStation currentStation;
        currentStation.name = QStringLiteral("Current Radio");
        currentStation.split = true;
        const QList<RecordedStation*> stations {&splitStation, &wholeStation, &currentStation};

        Saffrel window;
        for (RecordedStation* radio : stations) {
            QVERIFY(startSongs(radio->server, radio->name.toUtf8()));
            Preset preset = station(radio->name, {radio->server.url(QStringLiteral("/")).toString()});
            preset.setRecordingFolder(radio->name);
            AppStream* stream = window.connectStation(preset, asGiven());
            QVERIFY(stream && waitForPlaying(stream));
            QVERIFY(window.startStreamRecording(stream, false, radio->split, nullptr));
            radio->folder = stream->GetRecordingToResume().folder;
        }
        QCOMPARE(window.currentStream(), streamOf(window, currentStation));
        const QString currentId = makeStationId(currentStation.name);
        connect(window.statusBar, &QStatusBar::messageChanged, this, [&stations](const QString& text) {
            for (RecordedStation* station : stations) {
                if (text.startsWith(QStringLiteral("Recording resumed")) && text.contains(station->name))
                    station->resumed << text;
            }
        });

        // Let go of Ctrl as X reports it: the release still carries the modifier.
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyRelease(&window, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));

        // All three dropped at once first. A recording the user started in
        // the middle of a song may leave out that song's first piece, too
        // short to keep: the bytes are counted from the moment each station's
        // recording has ended, before it records again.
        for (RecordedStation* radio : stations)
            radio->server.dropConnections();
        QVERIFY(TestSupport::waitFor(
            [&] {
                bool ended = true;
                for (RecordedStation* radio : stations) {
                    AppStream* stream = streamOf(window, *radio);
                    if (radio->sentBefore < 0 && (!stream || !stream->IsRecording())) {
                        int files = 0;
                        radio->sentBefore = radio->server.audioBytesSent();
                        radio->recordedBefore = TestSupport::RecordedAudio::folderBytes(radio->folder, &files);
                    }
                    ended = ended && radio->sentBefore >= 0;
                }
                return ended;
            },
            60000));
        QVERIFY(TestSupport::waitFor(
            [&] {
                return isRecordingAgain(window, splitStation, 1) && isRecordingAgain(window, wholeStation, 1)
                    && isRecordingAgain(window, currentStation, 1);
            },
            90000));
        QTRY_COMPARE(window.currentStream(), streamOf(window, currentStation));

        for (int drop = 2; drop <= kDrops + 1; ++drop) {
            bool currentKept = true;
            QVERIFY2(dropAndResume(window, {&splitStation, &wholeStation}, drop, currentId, &currentKept),
                     qPrintable(QStringLiteral("drop %1 of the background stations").arg(drop)));
            QVERIFY2(currentKept, "a background station's reconnect took the current place");
            QVERIFY(isRecordingAgain(window, currentStation, drop - 1));
            QVERIFY2(dropAndResume(window, {&currentStation}, drop, currentId, nullptr),
                     qPrintable(QStringLiteral("drop %1 of the current station").arg(drop)));
            QTRY_COMPARE(window.currentStream(), streamOf(window, currentStation));
            for (RecordedStation* station : stations) {
                AppStream* stream = streamOf(window, *station);
                QVERIFY(stream && stream->IsRecording());
                QCOMPARE(stream->GetRecordingMode(), station->split ? 1 : 2);
            }
        }
        QCOMPARE(boxes.texts(), QStringList());

        // The last drop ends every connection; the reconnects find no server.
        for (RecordedStation* station : stations) {
            station->server.setMode(IcyTestServer::Mode::Silent);
            station->server.dropConnections();
        }
        QVERIFY(TestSupport::waitFor(
            [&] {
                for (RecordedStation* station : stations) {
                    AppStream* stream = streamOf(window, *station);
                    if (stream && stream->IsRecording())
                        return false;
                }
                return true;
            },
            60000));
        // The files' tags are written a moment after each file ends.
        for (RecordedStation* station : stations) {
            int files = 0;
            qint64 recorded = -1;
            QElapsedTimer unchanged;
            unchanged.start();
            QVERIFY(TestSupport::waitFor(
                [&] {
                    const qint64 now = TestSupport::RecordedAudio::folderBytes(station->folder, &files);
                    if (now != recorded) {
                        recorded = now;
                        unchanged.restart();
                    }
                    return unchanged.elapsed() >= 2000;
                },
                30000));
            recorded -= station->recordedBefore;
            const qint64 sent = station->server.audioBytesSent() - station->sentBefore;
            const int connections = kDrops + 1;
            QVERIFY2(recorded <= sent && recorded >= sent - connections * kLongestMp3Frame,
                     qPrintable(QStringLiteral("%1: %2 bytes sent, %3 in %4 files")
                                    .arg(station->name)
                                    .arg(sent)
                                    .arg(recorded)
                                    .arg(files)));
            QVERIFY(files >= connections);
        }
        window.stopStreams(false, false);
    }
};

VELMORA_TEST_MAIN(TestSaffrelReconnectRecording)
#include "test_saffrel_reconnectrecording.moc"
