/*
 * Acts as a desktop media controller: an MPRIS client on a session bus sends requests to
 * TaskBarWin, and the tests compare the signals that come out. State flows the other way too, as
 * the window's setters are called and the result is read over the bus or from the player object.
 * The bus is started once, while every test and data row gets a fresh TaskBarWin with all its
 * signals connected to noteSignal(), which fills m_emitted.
 */
#include "player/dialogs/taskbarwin.h"
#include "tests/support/mprisclient.h"
#include "tests/support/testmain.h"

#include <QMetaMethod>

#include <memory>

using TestSupport::MprisClient;

class TestTaskBarWinMediaKeys : public QObject
{
    Q_OBJECT
private:
    MprisClient m_client;
    std::unique_ptr<TaskBarWin> m_taskBar;
    QStringList m_emitted;

    // Connects every signal that TaskBarWin itself declares to noteSignal(). It has to run again
    // for each new object, because the connections end with the old one.
    void noteSignals()
    {
        const QMetaObject* meta = m_taskBar->metaObject();
        const QMetaMethod note = metaObject()->method(metaObject()->indexOfSlot("noteSignal()"));
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(m_taskBar.get(), meta->method(i), this, note);
        }
    }

public slots:
    // A public slot, as Qt Test would run a private one as a test of its own.
    void noteSignal()
    {
        m_emitted << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase() skips all tests of the class, so init() below can count on a
        // running bus.
        if (!m_client.start())
            QSKIP("dbus-daemon cannot start here");
    }

    // Runs before every test and data row. The signals are connected last, so nothing emitted
    // while setting up ends in the list.
    void init()
    {
        m_taskBar = std::make_unique<TaskBarWin>();
        QVERIFY(m_taskBar->init(0));
        QVERIFY(m_taskBar->isInitialized());
        m_emitted.clear();
        noteSignals();
    }

    // Destroying the object has to free its name on the bus, otherwise init() would fail for the
    // next row just as it does for the second instance in the test below.
    void cleanup()
    {
        m_taskBar.reset();
    }

    void onlyOneInstanceGetsTheName()
    {
        // The name is held by the object from init(), so the second instance must be turned away
        // while the first lives.
        QVERIFY(m_client.isPlayerOnBus());
        TaskBarWin second;
        QVERIFY(!second.init(0));
        QVERIFY(!second.isInitialized());
    }

    void requestsBecomeTheWindowsCommands_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("emitted");
        const QStringList play{"signal_MediaPlay"};
        const QStringList stop{"signal_MediaStop"};
        QTest::newRow("PlayPause while playing") << true << false << "PlayPause" << stop;
        QTest::newRow("PlayPause while stopped") << false << false << "PlayPause" << play;
        QTest::newRow("Play while stopped") << false << false << "Play" << play;
        // Play is no toggle: when the sound is on already, nothing is emitted, while PlayPause in
        // the same state stops.
        QTest::newRow("Play while playing") << true << false << "Play" << QStringList();
        QTest::newRow("Pause while playing") << true << false << "Pause" << stop;
        QTest::newRow("Stop while playing") << true << false << "Stop" << stop;
        QTest::newRow("Stop while stopped") << false << false << "Stop" << QStringList();
        QTest::newRow("Next with the next button") << true << true << "Next" << QStringList{"signal_NextTrack"};
        // The next button decides what Next means: with it enabled the track is skipped, without
        // it the station changes. Previous goes to the previous station in any case tested here.
        QTest::newRow("Next without it") << true << false << "Next" << QStringList{"signal_NextStation"};
        QTest::newRow("Previous") << true << true << "Previous" << QStringList{"signal_PreviousStation"};
    }

    void requestsBecomeTheWindowsCommands()
    {
        QFETCH(bool, playing);
        QFETCH(bool, nextEnabled);
        QFETCH(QString, method);
        QFETCH(QStringList, emitted);
        m_taskBar->setPlayingState(playing);
        m_taskBar->setNextButtonEnabled(nextEnabled);
        // A reply is expected in every row, also where no signal follows: a request that has
        // nothing to do is still answered and not turned into an error. The signals must have
        // arrived by the time the call returns, as the list is compared at once.
        QCOMPARE(m_client.callPlayer(method).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_emitted, emitted);
    }

    // Recording unheard after a stop from the bus: play brings the sound
    // back, and another stop has nothing to stop.
    void whilePausedPlayResumesAndStopWaits_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("emitted");
        // With playing set, PlayPause would stop; the paused state on top of it turns the same
        // request into play.
        QTest::newRow("PlayPause") << "PlayPause" << QStringList {"signal_MediaPlay"};
        QTest::newRow("Play") << "Play" << QStringList {"signal_MediaPlay"};
        QTest::newRow("Pause") << "Pause" << QStringList();
        QTest::newRow("Stop") << "Stop" << QStringList();
    }

    void whilePausedPlayResumesAndStopWaits()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, emitted);
        m_taskBar->setPlayingState(true);
        // Paused is set on top of playing and wins in the reported status.
        m_taskBar->setPausedState(true);
        QCOMPARE(m_taskBar->mediaPlayer().playbackStatus(), QStringLiteral("Paused"));
        QCOMPARE(m_client.callPlayer(method).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_emitted, emitted);
    }

    void raiseAndVolumeReachTheWindow()
    {
        QCOMPARE(m_client.call(MprisClient::rootInterface, QStringLiteral("Raise")).type(),
                 QDBusMessage::ReplyMessage);
        // Created after the Raise call, so its first entry belongs to the volume change.
        QSignalSpy volume(m_taskBar.get(), &TaskBarWin::signal_Volume);
        m_client.setVolume(0.4);
        QCOMPARE(m_emitted, (QStringList{"signal_Raise", "signal_Volume"}));
        // The bus counts the volume from 0 to 1 and the window from 0 to 100: 0.4 arrives as 40,
        // and 70 set by the window reads as 0.7.
        QCOMPARE(volume.first().first().toInt(), 40);
        m_taskBar->setVolume(70);
        QCOMPARE(m_taskBar->mediaPlayer().volume(), 0.7);
    }

    void navigationFollowsTheWindow_data()
    {
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<bool>("stations");
        QTest::addColumn<bool>("canGoNext");
        QTest::addColumn<bool>("canGoPrevious");
        // Previous needs a second station, whereas Next is also possible within a playlist stream,
        // as the second row shows.
        QTest::newRow("one station") << false << false << false << false;
        QTest::newRow("a playlist stream") << true << false << true << false;
        QTest::newRow("two stations") << true << true << true << true;
    }

    void navigationFollowsTheWindow()
    {
        QFETCH(bool, nextEnabled);
        QFETCH(bool, stations);
        QFETCH(bool, canGoNext);
        QFETCH(bool, canGoPrevious);
        m_taskBar->setNextButtonEnabled(nextEnabled);
        m_taskBar->setStationSwitchEnabled(stations);
        // Read through the client, so this checks what a controller on the bus gets to see.
        QCOMPARE(m_client.playerProperty(QStringLiteral("CanGoNext")).toBool(), canGoNext);
        QCOMPARE(m_client.playerProperty(QStringLiteral("CanGoPrevious")).toBool(), canGoPrevious);
    }
};

VELMORA_TEST_MAIN(TestTaskBarWinMediaKeys)
#include "test_taskbarwinmediakeys.moc"
