/*
 * Drives the main window over D-Bus the way a desktop media panel does, and checks both what the
 * window does and what the bus then reports. The bus client, the playing world and the radio are
 * shared and set up once, the bus first; each test then builds a window of its own, which the
 * client finds on that bus. A test typically starts stations from the local radio, calls a player
 * method and compares the reply, a property or the window's state. Streams and properties change
 * some time after the call that causes it, so many checks poll instead of comparing once.
 */
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/mprisannouncements.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/mprisclient.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MprisAnnouncements;
using TestSupport::ModalBoxHelper;
using TestSupport::MprisClient;

// The window as the desktop's media controls see it, on a session bus of
// the test's own.
class TestSaffrelMediaControls : public QObject
{
    Q_OBJECT
private:
    // Declared before the world, so it is destroyed after it.
    MprisClient m_client;
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;

    // Asks the bus anew at each call, so a QTRY_COMPARE around it sees the value change.
    QVariant property(const QString& name) { return m_client.playerProperty(name); }

    QList<AppStream*> play(Saffrel& window, int count)
    {
        QList<AppStream*> streams = playStations(window, m_radio, count);
        // One playing stream ends the wait: with two stations the other may still be connecting.
        // The result is not checked, as with no stations the condition cannot come true.
        TestSupport::waitFor([&] { return window.isStreamPlaying(); });
        return streams;
    }

    static void stopAll(const QList<AppStream*>& streams)
    {
        for (AppStream* stream : streams)
            stream->stopStream(false);
    }

    // Those playing and those still connecting.
    static void stopOpenStreams(Saffrel& window)
    {
        // Asks the window's manager instead of using the list from play(): a station started from
        // the bus may run in a stream that list does not hold.
        QList<AppStream*> open;
        window.streamManager().activeStreams(open, true);
        stopAll(open);
    }

private slots:
    void initTestCase()
    {
        // The bus has to be up before the first window. A QSKIP in initTestCase() skips the whole
        // class, not just this function.
        if (!m_client.start())
            QSKIP("dbus-daemon cannot start here");
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // The tests with two stations need both open at once.
        AppSettings::instance().SetMultipleStreams(true);
    }

    void cleanupTestCase() { m_world.reset(); }

    void theNameFollowsTheSetting_data()
    {
        QTest::addColumn<bool>("toolBar");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void theNameFollowsTheSetting()
    {
        QFETCH(bool, toolBar);
        // Set before the window is built, and compared without polling: the name must be settled
        // when the constructor returns.
        AppSettings::instance().SetCreateWin7ToolBar(toolBar);
        {
            // The inner block destroys the window, so the last check sees the bus without it.
            Saffrel window;
            QCOMPARE(m_client.isPlayerOnBus(), toolBar);
        }
        // Puts back the value the other tests rely on. With no window left, switching the setting
        // on must not claim the name by itself.
        AppSettings::instance().SetCreateWin7ToolBar(true);
        QVERIFY(!m_client.isPlayerOnBus());
    }

    void navigationFollowsThePlayingStations_data()
    {
        QTest::addColumn<int>("stations");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("canGo");
        // One station leaves nowhere to go, so both directions open up only at the second.
        QTest::newRow("nothing playing") << 0 << "Stopped" << false;
        QTest::newRow("one station") << 1 << "Playing" << false;
        QTest::newRow("two stations") << 2 << "Playing" << true;
    }

    void navigationFollowsThePlayingStations()
    {
        QFETCH(int, stations);
        QFETCH(QString, status);
        QFETCH(bool, canGo);
        Saffrel window;
        const QList<AppStream*> streams = play(window, stations);
        QCOMPARE(streams.size(), stations);
        QTRY_COMPARE(property(QStringLiteral("PlaybackStatus")).toString(), status);
        QTRY_COMPARE(property(QStringLiteral("CanGoNext")).toBool(), canGo);
        // Not polled: once CanGoNext has its value, CanGoPrevious must have it too.
        QCOMPARE(property(QStringLiteral("CanGoPrevious")).toBool(), canGo);
        stopAll(streams);
    }

    void theSongShowsAsMetadata()
    {
        Saffrel window;
        AppStream* stream = announce(window, QStringLiteral("A"), QStringLiteral("B"));
        // The station's name stands in for the album. It is set after the song was announced, so
        // showTrackInfo() runs before the metadata is read.
        stream->GetStation().SetName(QStringLiteral("Jazz FM"));
        window.showTrackInfo(stream);
        const QVariantMap metadata = window.taskBar().mediaPlayer().metadata();
        QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("B"));
        // MPRIS defines xesam:artist as a list of strings, even for one artist.
        QCOMPARE(metadata.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{"A"});
        QCOMPARE(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Jazz FM"));
    }

    void playPauseStopsAndStartsTheStation()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        m_client.callPlayer(QStringLiteral("PlayPause"));
        QTRY_VERIFY(!window.isStreamPlaying());
        QTRY_COMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
        // Stop is no toggle: on a stopped station it must not start anything.
        m_client.callPlayer(QStringLiteral("Stop"));
        QVERIFY(!window.isStreamPlaying());
        m_client.callPlayer(QStringLiteral("PlayPause"));
        // The station connects afresh here, hence the longer limit.
        QTRY_VERIFY_WITH_TIMEOUT(window.isStreamPlaying(), 20000);
        stopOpenStreams(window);
    }

    // The bus never asks and never ends a recording: a stop from there
    // leaves the station recording unheard, and a play brings its sound back.
    void aStopFromTheBusKeepsTheRecordingGoing_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("PlayPause") << "PlayPause";
        QTest::newRow("Pause") << "Pause";
        QTest::newRow("Stop") << "Stop";
    }

    void aStopFromTheBusKeepsTheRecordingGoing()
    {
        QFETCH(QString, method);
        ModalBoxHelper boxes;
        boxes.setPassive(true);
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* stream = streams.first();
        QVERIFY(window.startStreamRecording(stream, false, false, nullptr));
        // The reply is awaited, and the checks after it do not poll: the muting and the status
        // must be done by the time the call is answered.
        QCOMPARE(m_client.callPlayer(method).type(), QDBusMessage::ReplyMessage);
        QVERIFY(stream->IsRecording());
        QVERIFY(stream->IsChannelMuted());
        // Paused, where the same call without a recording gives Stopped, because the stream is
        // still open.
        QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
        QVERIFY(window.statusBar->currentMessage().startsWith(QStringLiteral("Still recording")));
        QCOMPARE(m_client.callPlayer(QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
        // The same stream becomes audible again; no second one is needed.
        QVERIFY(!stream->IsChannelMuted());
        QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        QVERIFY(stream->IsRecording());
        QCOMPARE(boxes.boxes().size(), 0);
        stopAll(streams);
    }

    // Each call is answered before the next goes; none opens a question
    // inside it, so none waits for one, and the program stays up.
    void fiveThousandPlayPauseCallsWhileRecording()
    {
        ModalBoxHelper boxes;
        boxes.setPassive(true);
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* stream = streams.first();
        QVERIFY(window.startStreamRecording(stream, false, true, nullptr));
        // The count is even. Call 1 mutes the recording station, call 2 brings the sound back, and
        // so on, so call 5000 leaves it unmuted and the status below is Playing.
        for (int call = 0; call < 5000; ++call)
            QCOMPARE(m_client.callPlayer(QStringLiteral("PlayPause")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(boxes.boxes().size(), 0);
        QVERIFY(stream->IsRecording());
        QVERIFY(window.isStreamOpen(stream));
        QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        stopAll(streams);
    }

    // A held Ctrl is the user's at the window; the panel's play reads no key.
    void playFromTheBusReadsNoKey()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 2);
        QCOMPARE(streams.size(), 2);
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        m_client.callPlayer(QStringLiteral("Stop"));
        // The wait for the second station to close shows that Stop has taken effect; only then
        // does it mean something that the first is still open.
        QTRY_VERIFY(!window.isStreamOpen(streams.at(1)));
        QVERIFY(window.isStreamOpen(streams.at(0)));
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        stopOpenStreams(window);
    }

    void openUriTakesStationAddressesAndPlaylists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("address") << "address";
        QTest::newRow("playlist file") << "playlist";
    }

    void openUriTakesStationAddressesAndPlaylists()
    {
        QFETCH(QString, kind);
        Saffrel window;
        const QString address = m_radio.url(QStringLiteral("/opened")).toString();
        QString uri = address;
        // Deletes itself with the file in it, so it stands outside the branch below; inside, the
        // playlist would be gone before OpenUri is called.
        QTemporaryDir folder;
        if (kind == QLatin1String("playlist")) {
            const QString path = folder.filePath(QStringLiteral("station.m3u"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(address.toUtf8() + "\n");
            // Closing flushes the line to disk before the player is told to read it.
            file.close();
            uri = QUrl::fromLocalFile(path).toString();
        }
        QCOMPARE(m_client.callPlayer(QStringLiteral("OpenUri"), {uri}).type(), QDBusMessage::ReplyMessage);
        // The reply only accepts the address; the sound comes later.
        QTRY_VERIFY_WITH_TIMEOUT(window.isStreamPlaying(), 20000);
        stopOpenStreams(window);
    }

    void openUriRefusesWhatItCannotPlay_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::newRow("another scheme") << "ftp://127.0.0.1/station.mp3";
        QTest::newRow("a script") << "javascript:alert(1)";
        // The scheme is an accepted one, but the path is a folder, so the scheme alone cannot
        // decide.
        QTest::newRow("a file that is no playlist") << QUrl::fromLocalFile(QDir::homePath()).toString();
        QTest::newRow("no address") << "";
    }

    void openUriRefusesWhatItCannotPlay()
    {
        QFETCH(QString, uri);
        Saffrel window;
        const QDBusMessage reply = m_client.callPlayer(QStringLiteral("OpenUri"), {uri});
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        // A refusal must not leave a connection begun behind it.
        QVERIFY(!window.isStreamConnecting());
    }

    void theSupportedSchemesAreWhatOpenUriTakes()
    {
        Saffrel window;
        // Compared as a whole, so order counts and an extra scheme fails; the MIME types below
        // need only include the three named.
        QCOMPARE(m_client.rootProperty(QStringLiteral("SupportedUriSchemes")).toStringList(),
                 (QStringList {"http", "https", "file"}));
        const QStringList types = m_client.rootProperty(QStringLiteral("SupportedMimeTypes")).toStringList();
        QVERIFY(types.contains(QStringLiteral("audio/mpeg")));
        QVERIFY(types.contains(QStringLiteral("audio/x-scpls")));
        QVERIFY(types.contains(QStringLiteral("audio/x-mpegurl")));
    }

    void nextAndPreviousSwitchStations_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("Next") << "Next";
        QTest::newRow("Previous") << "Previous";
    }

    void nextAndPreviousSwitchStations()
    {
        QFETCH(QString, method);
        Saffrel window;
        const QList<AppStream*> streams = play(window, 2);
        QCOMPARE(streams.size(), 2);
        // Fixes the starting point. From the first of two stations Next leads to the second, and
        // Previous wraps round to it, so both rows expect the same stream.
        window.setCurrentStream(streams.at(0), false);
        m_client.callPlayer(method);
        QTRY_COMPARE(window.currentStream(), streams.at(1));
        stopAll(streams);
    }

    // Ten seconds of display updates with nothing changing say nothing on
    // the bus; the volume change after them is the first announcement.
    void displayUpdatesAloneAnnounceNothing()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        QTRY_COMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        // Listens only from here, after Playing was seen, so that the start of the station is not
        // counted.
        MprisAnnouncements announcements(m_client.connection());
        for (int second = 0; second < 10; ++second)
            window.slot_displayTimerUpdate();
        // A slider signals only a changed value, so 50 becomes 60 and anything else becomes 50.
        window.sldVolume->setValue(window.sldVolume->value() == 50 ? 60 : 50);
        QTRY_COMPARE(announcements.received.size(), 1);
        // An announcement caused by the ten updates would have arrived before this one and shown
        // other keys.
        QCOMPARE(announcements.received.first().keys(), QStringList{"Volume"});
        stopAll(streams);
    }

    void raiseShowsTheWindow()
    {
        Saffrel window;
        window.hide();
        m_client.call(MprisClient::rootInterface, QStringLiteral("Raise"));
        QTRY_VERIFY(window.isVisible());
    }

    void volumeGoesBothWays()
    {
        Saffrel window;
        m_client.setVolume(0.4);
        // The bus counts volume from 0 to 1 and the slider in percent: 0.4 is 40, and 70 reads
        // back as 0.7.
        QTRY_COMPARE(window.sldVolume->value(), 40);
        window.sldVolume->setValue(70);
        QCOMPARE(property(QStringLiteral("Volume")).toDouble(), 0.7);
    }
};

VELMORA_TEST_MAIN(TestSaffrelMediaControls)
#include "test_saffrel_mediacontrols.moc"
