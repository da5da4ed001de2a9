/*
 * Runs the player's MPRIS service on a message bus and looks at it as a desktop would, through a
 * client. State set on the player is read back as bus properties or caught as change
 * announcements, while calls made by the client come out as signals of the player. One client
 * serves all tests, but each test has its own player, which takes the well-known name in init and
 * must have given it up before the next one starts.
 */
#include "platform/win/mprisplayer.h"
#include "tests/support/mprisannouncements.h"
#include "tests/support/mprisclient.h"
#include "tests/support/testmain.h"

#include <QDBusArgument>
#include <QDBusObjectPath>

#include <memory>

using TestSupport::MprisAnnouncements;
using TestSupport::MprisClient;

namespace {

const QString kEntry = QStringLiteral("com.ondrel.velmora");

} // namespace

class TestMprisPlayer : public QObject
{
    Q_OBJECT
private:
    MprisClient m_client;
    std::unique_ptr<Win::MprisPlayer> m_player;

    // A nested map arrives still packed in a QDBusArgument, so it has to be streamed out before
    // its keys can be read.
    QVariantMap metadata()
    {
        QVariantMap map;
        m_client.playerProperty(QStringLiteral("Metadata")).value<QDBusArgument>() >> map;
        return map;
    }

private slots:
    void initTestCase()
    {
        // A skip here skips every test of the class, as they all need the bus.
        if (!m_client.start())
            QSKIP("dbus-daemon cannot start here");
    }

    void init()
    {
        m_player = std::make_unique<Win::MprisPlayer>(kEntry);
        QVERIFY(m_player->registerOnSessionBus());
    }

    void cleanup()
    {
        // Destroying the player gives up its bus name, without which the next init could not
        // register.
        m_player.reset();
    }

    void theNameComesAndGoesWithThePlayer()
    {
        QVERIFY(m_client.isPlayerOnBus());
        QCOMPARE(m_client.rootProperty(QStringLiteral("Identity")).toString(), QStringLiteral("Velmora"));
        QCOMPARE(m_client.rootProperty(QStringLiteral("DesktopEntry")).toString(), kEntry);
        QCOMPARE(m_client.rootProperty(QStringLiteral("CanRaise")).toBool(), true);
        QCOMPARE(m_client.rootProperty(QStringLiteral("CanQuit")).toBool(), false);
        m_player.reset();
        QVERIFY(!m_client.isPlayerOnBus());
    }

    void aNameHeldElsewhereIsNotTaken()
    {
        // The player from init holds the name, so it has to go before the client can take it.
        m_player.reset();
        QVERIFY(m_client.connection().registerService(MprisClient::service));
        Win::MprisPlayer second(kEntry);
        QVERIFY(!second.registerOnSessionBus());
        // Given back here, or the registration in the next init would fail.
        QVERIFY(m_client.connection().unregisterService(MprisClient::service));
    }

    void propertiesFollowTheWindow_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("keys");
        // The track id is there even with nothing playing, while empty fields leave their keys
        // out. The keys are listed in alphabetical order because QVariantMap keeps them sorted.
        QTest::newRow("nothing playing") << false << QString() << QString() << QString() << "Stopped"
                                         << QStringList{"mpris:trackid"};
        // The station is published as the album.
        QTest::newRow("a station's song")
            << true << "Jazz FM" << "A" << "B" << "Playing"
            << QStringList{"mpris:trackid", "xesam:album", "xesam:artist", "xesam:title"};
        QTest::newRow("a title without artist") << true << "Jazz FM" << QString() << "Jazz FM live" << "Playing"
                                                << QStringList{"mpris:trackid", "xesam:album", "xesam:title"};
    }

    void propertiesFollowTheWindow()
    {
        QFETCH(bool, playing);
        QFETCH(QString, station);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, status);
        QFETCH(QStringList, keys);
        m_player->setPlaying(playing);
        m_player->setNowPlaying(station, artist, title);
        QCOMPARE(m_client.playerProperty(QStringLiteral("PlaybackStatus")).toString(), status);
        const QVariantMap map = metadata();
        QCOMPARE(map.keys(), keys);
        // A key left out reads as an empty string, which equals the row's empty title or station.
        QCOMPARE(map.value(QStringLiteral("xesam:title")).toString(), title);
        QCOMPARE(map.value(QStringLiteral("xesam:album")).toString(), station);
        // A missing artist is already covered by the comparison of the keys.
        if (!artist.isEmpty())
            QCOMPARE(map.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{artist});
    }

    void navigationFlags_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("previous");
        QTest::newRow("one station") << false << false;
        QTest::newRow("a playlist stream") << true << false;
        QTest::newRow("two stations") << true << true;
    }

    void navigationFlags()
    {
        QFETCH(bool, next);
        QFETCH(bool, previous);
        m_player->setCanGoNext(next);
        m_player->setCanGoPrevious(previous);
        QCOMPARE(m_client.playerProperty(QStringLiteral("CanGoNext")).toBool(), next);
        QCOMPARE(m_client.playerProperty(QStringLiteral("CanGoPrevious")).toBool(), previous);
        // CanControl stays true whatever the other two flags say.
        QCOMPARE(m_client.playerProperty(QStringLiteral("CanControl")).toBool(), true);
    }

    void methodsBecomeRequests_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("signal");
        const QString kPlayer = MprisClient::playerInterface;
        // SIGNAL() turns the signature into text, so a row can carry it and QSignalSpy can look it
        // up by that text.
        QTest::newRow("PlayPause") << kPlayer << "PlayPause" << QByteArray(SIGNAL(playPauseRequested()));
        QTest::newRow("Play") << kPlayer << "Play" << QByteArray(SIGNAL(playRequested()));
        QTest::newRow("Pause") << kPlayer << "Pause" << QByteArray(SIGNAL(pauseRequested()));
        QTest::newRow("Stop") << kPlayer << "Stop" << QByteArray(SIGNAL(stopRequested()));
        QTest::newRow("Next") << kPlayer << "Next" << QByteArray(SIGNAL(nextRequested()));
        QTest::newRow("Previous") << kPlayer << "Previous" << QByteArray(SIGNAL(previousRequested()));
        // Raise belongs to the root interface, not to the player's.
        QTest::newRow("Raise") << MprisClient::rootInterface << "Raise" << QByteArray(SIGNAL(raiseRequested()));
    }

    void methodsBecomeRequests()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, method);
        QFETCH(QByteArray, signal);
        QSignalSpy requested(m_player.get(), signal.constData());
        QCOMPARE(m_client.call(interfaceName, method).type(), QDBusMessage::ReplyMessage);
        // Checked without waiting: the signal must have been emitted by the time the call's reply
        // is in.
        QCOMPARE(requested.count(), 1);
    }

    void volumeSetOnTheBusIsBounded_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("requested");
        QTest::newRow("within") << 0.4 << 0.4;
        // The range is 0 to 1, so 1.5 is asked for as 1.0 and -0.2 as 0.0.
        QTest::newRow("above") << 1.5 << 1.0;
        QTest::newRow("below") << -0.2 << 0.0;
    }

    void volumeSetOnTheBusIsBounded()
    {
        QFETCH(double, set);
        QFETCH(double, requested);
        QSignalSpy volume(m_player.get(), &Win::MprisPlayer::volumeRequested);
        m_client.setVolume(set);
        // An out-of-range value is still passed on as one request, bounded rather than dropped.
        QCOMPARE(volume.count(), 1);
        QCOMPARE(volume.first().first().toDouble(), requested);
    }

    void eachChangeIsAnnouncedOnce()
    {
        MprisAnnouncements announcements(m_client.connection());
        m_player->setVolume(0.7);
        // Each setter is called twice with the same value, and the second call must stay silent:
        // eight calls, four announcements.
        m_player->setVolume(0.7);
        m_player->setPlaying(true);
        m_player->setPlaying(true);
        m_player->setNowPlaying(QStringLiteral("Jazz FM"), QStringLiteral("A"), QStringLiteral("B"));
        m_player->setNowPlaying(QStringLiteral("Jazz FM"), QStringLiteral("A"), QStringLiteral("B"));
        m_player->setCanGoNext(true);
        m_player->setCanGoNext(true);
        // Announcements come over the bus, so the test has to let them arrive. They are expected
        // in the order of the calls: volume, status, metadata, next.
        QTRY_COMPARE(announcements.received.size(), 4);
        QCOMPARE(announcements.received.at(0).value(QStringLiteral("Volume")).toDouble(), 0.7);
        QCOMPARE(announcements.received.at(1).value(QStringLiteral("PlaybackStatus")).toString(),
                 QStringLiteral("Playing"));
        QVERIFY(announcements.received.at(2).contains(QStringLiteral("Metadata")));
        QCOMPARE(announcements.received.at(3).value(QStringLiteral("CanGoNext")).toBool(), true);
        // A marker shows nothing else was still on its way.
        m_player->setCanGoNext(false);
        QTRY_COMPARE(announcements.received.size(), 5);
        // Messages of one sender keep their order, so a repeated announcement would have arrived
        // before this one and taken its place at index 4.
        QCOMPARE(announcements.received.at(4).value(QStringLiteral("CanGoNext")).toBool(), false);
    }

    void aNewSongGetsANewTrackId()
    {
        m_player->setNowPlaying(QStringLiteral("Jazz FM"), QStringLiteral("A"), QStringLiteral("B"));
        const QVariant first = metadata().value(QStringLiteral("mpris:trackid"));
        // Only the title differs, B then C, and that alone makes it another track.
        m_player->setNowPlaying(QStringLiteral("Jazz FM"), QStringLiteral("A"), QStringLiteral("C"));
        const QVariant second = metadata().value(QStringLiteral("mpris:trackid"));
        // The ids are D-Bus object paths, so they are compared by their path text.
        QVERIFY(first.value<QDBusObjectPath>().path() != second.value<QDBusObjectPath>().path());
    }
};

VELMORA_TEST_MAIN(TestMprisPlayer)
#include "test_mprisplayer.moc"
