#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/mprisannouncements.h"
#include "tests/support/mprisclient.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MprisAnnouncements;
using TestSupport::MprisClient;

// The window as the desktop's media controls see it, on a session bus of
// the test's own.
class TestSaffrelMediaControls : public QObject
{
    Q_OBJECT
private:
    MprisClient m_client;
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;

    QVariant property(const QString& name) { return m_client.playerProperty(name); }

    QList<AppStream*> play(Saffrel& window, int count)
    {
        QList<AppStream*> streams = playStations(window, m_radio, count);
        TestSupport::waitFor([&] { return window.isStreamPlaying(); });
        return streams;
    }

    static void stopAll(const QList<AppStream*>& streams)
    {
        for (AppStream* stream : streams)
            stream->stopStream(false);
    }

private slots:
    void initTestCase()
    {
        if (!m_client.start())
            QSKIP("dbus-daemon cannot start here");
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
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
        AppSettings::instance().SetCreateWin7ToolBar(toolBar);
        {
            Saffrel window;
            QCOMPARE(m_client.isPlayerOnBus(), toolBar);
        }
        AppSettings::instance().SetCreateWin7ToolBar(true);
        QVERIFY(!m_client.isPlayerOnBus());
    }

    void navigationFollowsThePlayingStations_data()
    {
        QTest::addColumn<int>("stations");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("canGo");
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
        QCOMPARE(property(QStringLiteral("CanGoPrevious")).toBool(), canGo);
        stopAll(streams);
    }

    void theSongShowsAsMetadata()
    {
        Saffrel window;
        AppStream* stream = announce(window, QStringLiteral("A"), QStringLiteral("B"));
        stream->GetStation().SetName(QStringLiteral("Jazz FM"));
        window.showTrackInfo(stream);
        const QVariantMap metadata = window.taskBar().mediaPlayer().metadata();
        QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("B"));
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
        m_client.callPlayer(QStringLiteral("Stop"));
        QVERIFY(!window.isStreamPlaying());
        m_client.callPlayer(QStringLiteral("PlayPause"));
        QTRY_VERIFY_WITH_TIMEOUT(window.isStreamPlaying(), 20000);
        QList<AppStream*> playing;
        window.streamManager().activeStreams(playing, true);
        stopAll(playing);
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
        MprisAnnouncements announcements(m_client.connection());
        for (int second = 0; second < 10; ++second)
            window.slot_displayTimerUpdate();
        window.sldVolume->setValue(window.sldVolume->value() == 50 ? 60 : 50);
        QTRY_COMPARE(announcements.received.size(), 1);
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
        QTRY_COMPARE(window.sldVolume->value(), 40);
        window.sldVolume->setValue(70);
        QCOMPARE(property(QStringLiteral("Volume")).toDouble(), 0.7);
    }
};

VELMORA_TEST_MAIN(TestSaffrelMediaControls)
#include "test_saffrel_mediacontrols.moc"
