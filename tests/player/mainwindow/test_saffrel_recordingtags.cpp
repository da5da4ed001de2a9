#include "player/storage/appsettings.h"
#include "qtextlib/json.h"
#include "tests/bassqt/icystation.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/netguard.h"
#include "tests/support/testmain.h"

#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// The stream's own bytes: an AAC song's file is kept from 51,200 bytes,
// which three seconds at 192 kbit/s reach.
const int kStreamCopy = 0;
// Queued tags leave six seconds after the last song file was queued, so a
// song must last longer for its job to reach the window while recording.
const int kTaggedSongSeconds = 8;

} // namespace

// Recording split per song with no tag writer beside the program: the
// songs' tag jobs wait for one, and nothing holds up the window or the
// recording.
class TestSaffrelRecordingTags : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        SongStation songs;
        for (int i = 0; i < 4; ++i) {
            TestSupport::ToneSignal signal;
            signal.seconds = kTaggedSongSeconds;
            signal.toneHz = 500 * (i + 1);
            signal.sampleRate = 48000;
            signal.bitrateKbps = 192;
            songs.titles << qMakePair(qint64(songs.audio.size()), "Singer - Song " + QByteArray::number(i + 1));
            songs.audio += MediaFixtures::contents(MediaFixtures::Aac, signal);
        }
        IcyTestServer::Options options;
        options.contentType = "audio/aacp";
        options.titles = songs.titles;
        options.bitrate = "192";
        options.bytesPerSecond = 24000;
        options.burstBytes = 24000;
        QVERIFY(m_radio.start(songs.audio, options));
        QVERIFY(m_music.isValid());
        AppSettings& settings = AppSettings::instance();
        settings.SetMusicRecordingsFolder(m_music.path());
        settings.SetRecordingType(kStreamCopy);
        settings.SetSplitRecordings(true);
        settings.SetSaveAudioTags(true);
    }
    void cleanupTestCase()
    {
        m_world.reset();
        // Titles start look-ups of web services (cover art, lyrics...): none
        // may reach a host off loopback.
        QVERIFY(TestSupport::NetGuard::active());
        QVERIFY2(TestSupport::NetGuard::refusedAddresses().isEmpty(),
                 qPrintable(TestSupport::NetGuard::refusedAddresses().join(", ")));
    }

    void threeSongsLeaveThreeJobsWaitingAndTheStopClickEndsAtOnce()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        setMainWindow(&window);
        // The start-up runs once the window shows, before the station plays.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList failures;
        connect(window.statusBar, &QStatusBar::messageChanged, this, [&failures](const QString& text) {
            if (text.startsWith(QLatin1String("Failed to start Lumaset")))
                failures << text;
        });
        AppStream* stream = window.connectStation(station(QStringLiteral("Song Radio"), {m_radio.url("/").toString()}));
        QVERIFY(stream && waitForPlaying(stream));
        QTRY_COMPARE(stream->GetSong().GetTitle(), QStringLiteral("Song 1"));

        clickRecord(window);
        QTRY_VERIFY(stream->IsRecording());
        QTRY_COMPARE_WITH_TIMEOUT(window.pendingTagJobs().size(), 3, 60000);
        clickRecord(window);

        QVERIFY(!stream->IsRecording());
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(failures.size(), 1);
        // The song the recording began in may be too short to keep.
        QSet<QString> songs;
        for (const QString& job : window.pendingTagJobs())
            songs << QT_EXT::parseJson(job).toMap().value(QStringLiteral("SongTitle")).toString();
        QCOMPARE(songs.size(), 3);
        window.stopStreams(false, false);
        setMainWindow(nullptr);
    }

private:
    // The button's command, not its menu (the smoke test clicks it on X).
    static void clickRecord(Saffrel& window) { window.btRecord->click(); }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    QTemporaryDir m_music;
};

VELMORA_TEST_MAIN(TestSaffrelRecordingTags)
#include "test_saffrel_recordingtags.moc"
