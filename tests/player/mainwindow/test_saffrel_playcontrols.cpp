/*
 * Plays streams from local test servers through a real window and checks that its controls tell
 * the truth about them: play and record buttons, tray action, task bar, Stop All menu and mini
 * player. Some tests call an update method with a chosen stream, others click and wait for the
 * effect. The servers and the playing world are started once and shared, while each test builds
 * its own window and, where it plays something, stops the streams before leaving. Starting and
 * stopping take time, so results that depend on them are mostly polled with the QTRY macros.
 */
#include "player/dialogs/minipanel.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// Text for a failed wait. It has to cope with null, because the window may have no current stream
// at that moment.
QString statusText(AppStream* stream)
{
    if (!stream)
        return QStringLiteral("no current stream");
    return QStringLiteral("status %1, stopping %2").arg(stream->GetStatus()).arg(stream->IsStopping());
}

// The encoder of the recordings: the real flac program.
const int kFlac = 6;

// QIcon has no comparison, so both icons are drawn at the same size and compared by pixels. The
// null check matters: a misspelt resource would give a null image, which equals that of a button
// without an icon.
bool showsIcon(const QAbstractButton* button, const QString& resource)
{
    const QSize size(32, 32);
    const QImage expected = QIcon(resource).pixmap(size).toImage();
    return !expected.isNull() && button->icon().pixmap(size).toImage() == expected;
}

const QString kPlayIcon = QStringLiteral(":/Saffrel/Resources/play_large.png");
const QString kStopIcon = QStringLiteral(":/Saffrel/Resources/stop_large.png");
const QString kIdleRecordIcon = QStringLiteral(":/Saffrel/Resources/Recording_Mini.png");
const QString kRecordingIcon = QStringLiteral(":/Saffrel/Resources/PlayerRecord.png");

} // namespace

// The play and record controls follow the streams.
class TestSaffrelPlayControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The world is opened before any server starts and before the first window is built.
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_second, "Second Radio"));
        IcyTestServer::Options options;
        QVERIFY(m_silent.start(QByteArray(1000, '\0'), options));
        // A silent server lets a test hold a stream in the state between connecting and playing.
        m_silent.setMode(IcyTestServer::Mode::Silent);
    }
    void cleanupTestCase()
    {
        // Members are destroyed in reverse order, so without this the servers would go before the
        // world that used them.
        m_world.reset();
    }
    void cleanup()
    {
        // Runs after each test and each data row. Both the station list and the last station
        // outlive a window, and a leftover would change what the next window offers.
        Saffrel::favoriteStations().stations().clear();
        AppSettings::instance().SetLastPlayedStation(QString());
    }

    void nothingPlayingOffersTheLastStation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("infoShowsIt");
        const QString file = MediaFixtures::path(MediaFixtures::Mp3);
        QTest::newRow("a station") << QStringLiteral("Jazz FM") << QStringLiteral("Jazz FM") << true;
        // A local file is offered by its name without the folder.
        QTest::newRow("a local file") << file << QFileInfo(file).fileName() << true;
        // For these two kinds the station's own name is not offered: the button falls back to a
        // general text and the info label stays as it was.
        QTest::newRow("a Last.fm station") << QStringLiteral("lastfm artist") << QStringLiteral("Start playing")
                                           << false;
        QTest::newRow("a VK station") << QStringLiteral("vkontakte") << QStringLiteral("Start playing") << false;
    }

    void nothingPlayingOffersTheLastStation()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, infoShowsIt);
        const Preset last = station(name, {QStringLiteral("http://127.0.0.1:9/")});
        Saffrel::favoriteStations().addStation(last);
        // The setting holds the station's id, not its name, and both the list and the setting are
        // filled before the window is built.
        AppSettings::instance().SetLastPlayedStation(last.stationId());
        Saffrel window;
        // A marker, so that a label left alone can be told from one that was written.
        window.lblInfo->setText(QStringLiteral("before"));

        // Null stands for no stream at all, which is the case where the last station is offered.
        window.updatePlayButton(nullptr);

        QCOMPARE(window.btPlay->statusTip(), text);
        // The shortcut is added to the tool tip alone; the status tip and the task bar show the
        // bare text.
        QCOMPARE(window.btPlay->toolTip(), text + QStringLiteral(" (Ctrl+P)"));
        QCOMPARE(window.taskBar().buttonToolTip(TaskBarWin::PlayButton), text);
        QCOMPARE(window.lblInfo->text(), infoShowsIt ? text : QStringLiteral("before"));
        QVERIFY(showsIcon(window.btPlay, kPlayIcon));
    }

    void aConnectingStationAlreadyOffersTheStop()
    {
        Saffrel window;
        AppStream* stream = window.connectStreamUrl(m_silent.url(QStringLiteral("/")).toString(), nullptr);
        QVERIFY(stream);
        // Makes sure the stream exists but does not play yet, or the test would prove nothing
        // about connecting.
        QVERIFY(!window.isStreamPlaying());

        window.updatePlayButton(stream);

        QVERIFY(showsIcon(window.btPlay, kStopIcon));
        QCOMPARE(window.btPlay->statusTip(), QStringLiteral("Stop playing"));
        QCOMPARE(window.btPlay->toolTip(), QStringLiteral("Stop playing (Ctrl+P)"));
        window.slot_stopAll();
    }

    // The icon and menu follow the current stream, the texts any stream.
    void aRecordingStreamThatIsNotCurrentKeepsTheStartMenu()
    {
        Saffrel window;
        // The test supplies both menus itself, so it can compare pointers to tell which one the
        // button carries. The window is their parent and deletes them.
        window.recordStartMenu = new QMenu(&window);
        window.recordStopMenu = new QMenu(&window);
        AppStream* recorded = play(window, m_radio);
        QVERIFY(recorded);
        QVERIFY(recorded->StartRecordingContinuous(m_recordings.path(), kFlac));
        // First the plain case, the recording stream being the current one: recording icon and
        // stop menu. It also gives the second update something to change back.
        window.updateRecordControls(recorded);
        QVERIFY(showsIcon(window.btRecord, kRecordingIcon));
        QCOMPARE(window.btRecord->menu(), window.recordStopMenu);

        AppStream* other = play(window, m_second);
        QVERIFY(other);
        // Made current explicitly, so the test does not depend on whether a new connection takes
        // over by itself.
        window.setCurrentStream(other, true);
        QCOMPARE(window.currentStream(), other);
        // The first stream goes on recording but is no longer current, so the same call must now
        // give a mixed result.
        window.updateRecordControls(recorded);

        QVERIFY(showsIcon(window.btRecord, kIdleRecordIcon));
        QCOMPARE(window.btRecord->menu(), window.recordStartMenu);
        QCOMPARE(window.btRecord->statusTip(), QStringLiteral("Stop recording"));
        QCOMPARE(window.btRecord->toolTip(), QStringLiteral("Stop recording (Ctrl+R)"));
        QCOMPARE(window.taskBar().buttonToolTip(TaskBarWin::RecordButton), QStringLiteral("Stop recording"));
        window.slot_stopAll();
    }

    void onlyAnMp3StreamCanRecordTheCurrentSongOnly_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("mp3") << int(MediaFixtures::Mp3) << true;
        QTest::newRow("ogg") << int(MediaFixtures::OggVorbis) << false;
    }

    void onlyAnMp3StreamCanRecordTheCurrentSongOnly()
    {
        QFETCH(int, format);
        QFETCH(bool, enabled);
        IcyTestServer radio;
        IcyTestServer::Options options;
        options.burstBytes = 64000;
        // The default content type serves for the MP3 row; Ogg data has to be announced as such.
        if (format == MediaFixtures::OggVorbis)
            options.contentType = "application/ogg";
        QVERIFY(radio.start(MediaFixtures::contents(MediaFixtures::Format(format)), options));
        Saffrel window;
        window.currentSongOnlyAction = new QAction(QStringLiteral("Current song only"), &window);
        // Set to the opposite of the expected state, so the test passes only if the update really
        // changes it.
        window.currentSongOnlyAction->setEnabled(!enabled);
        AppStream* stream = play(window, radio);
        QVERIFY(stream);

        window.updateRecordControls(stream);

        QCOMPARE(window.currentSongOnlyAction->isEnabled(), enabled);
        window.slot_stopAll();
    }

    void theTrayRecordActionShowsTheRecordingFile()
    {
        Saffrel window;
        // A fresh action without text, so whatever it shows later was put there by the update.
        window.trayRecordAction = new QAction(&window);
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        QVERIFY(stream->StartRecordingContinuous(m_recordings.path(), kFlac));

        window.updateTrayRecordAction(stream);
        QCOMPARE(window.trayRecordAction->text(), QStringLiteral("Stop recording"));
        // An empty path would match an empty tool tip and hide a missing update.
        QVERIFY(!stream->GetOutputFilePath().isEmpty());
        QCOMPARE(window.recordingFileLabel->toolTip(), QDir::toNativeSeparators(stream->GetOutputFilePath()));

        stream->StopRecording();
        // The recording may end a little after the call, and an update before that would still see
        // it running.
        QTRY_VERIFY(!stream->IsRecording());
        // Put back by hand to show that the update clears the tip once nothing is recorded.
        window.btRecord->setStatusTip(QStringLiteral("Stop recording"));
        window.updateTrayRecordAction(stream);
        QCOMPARE(window.trayRecordAction->text(), QStringLiteral("Start recording"));
        QVERIFY(window.recordingFileLabel->toolTip().isEmpty());
        QVERIFY(window.btRecord->statusTip().isEmpty());
        window.slot_stopAll();
    }

    void withoutATrayTheButtonsStillFollow()
    {
        Saffrel window;
        // A window whose tray menu is gone.
        delete window.trayRecordAction;
        // Deleting a QAction takes it out of its menus but leaves this pointer dangling. The null
        // is what the update methods can test for.
        window.trayRecordAction = nullptr;
        delete window.trayNextTrackAction;
        window.trayNextTrackAction = nullptr;
        QVERIFY(!window.trayRecordAction && !window.trayNextTrackAction);
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        QVERIFY(stream->StartRecordingContinuous(m_recordings.path(), kFlac));

        // All three updates run without a tray action. The button tips and the task bar must still
        // be set, not skipped along with the tray.
        window.updatePlayButton(stream);
        window.updateRecordControls(stream);
        window.updateTrayRecordAction(stream);

        QCOMPARE(window.btPlay->statusTip(), QStringLiteral("Stop playing"));
        QCOMPARE(window.btRecord->statusTip(), QStringLiteral("Stop recording"));
        QVERIFY(window.taskBar().isPlayingState());
        QVERIFY(window.taskBar().isRecordingState());
        // The stream both plays and records; of the two, recording decides the overlay.
        QCOMPARE(window.taskBar().overlay(), TaskBarWin::RecordingOverlay);
        window.slot_stopAll();
    }

    void thePlayButtonStopsThePlayingStationAndPlaysItAgain()
    {
        Saffrel window;
        QVERIFY(play(window, m_radio));

        QTest::mouseClick(window.btPlay, Qt::LeftButton);
        // The second click must wait for this: while the station still plays, the same button
        // would mean stop again.
        QTRY_VERIFY(!window.isStreamPlaying());

        QTest::mouseClick(window.btPlay, Qt::LeftButton);
        QTRY_VERIFY(window.isStreamPlaying());
        // The current stream is asked each time: a connect may hand over to another.
        QTRY_VERIFY2_WITH_TIMEOUT(window.currentStream() &&
                                      window.currentStream()->GetStatus() == AppStream::STATUS_PLAYING,
                                  qPrintable(statusText(window.currentStream())), 20000);
        window.stopStreams(false, false);
    }

    // The tool bar's button is split: its left part is the command.
    // The window's own requests answer with a status reply.
    void aStatusReplyOfTheWindowsRequestsShowsItsMessage_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << "<reply><status>ok</status><message>Station added</message></reply>"
                                  << "Station added";
        QTest::newRow("refused") << "<reply><status>failed</status><message>Not allowed</message></reply>"
                                 << "Not allowed";
        // Text that is not a status reply leaves the message already shown in place.
        QTest::newRow("no status reply") << "<html>Moved</html>" << "Before";
    }
    void aStatusReplyOfTheWindowsRequestsShowsItsMessage()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        Saffrel window;
        window.statusBar->showMessage(QStringLiteral("Before"));
        // The reply is handed straight to the slot, so no server has to answer.
        QT_EXT::QHttpExt::httpInfo record;
        record.text = reply;
        window.slot_httpExtReady(&record);
        QCOMPARE(window.statusBar->currentMessage(), shown);
    }

    void stopAllStopsEveryStation_data()
    {
        QTest::addColumn<bool>("fromToolBar");
        QTest::newRow("tool bar button") << true;
        QTest::newRow("File menu entry") << false;
    }

    void stopAllStopsEveryStation()
    {
        QFETCH(bool, fromToolBar);
        Saffrel window;
        QVERIFY(play(window, m_radio));
        QVERIFY(play(window, m_second));
        // Connecting the second station leaves the first one running, so there are really two to
        // stop.
        QCOMPARE(window.streamManager().activeCount(false), 2);

        if (fromToolBar) {
            QWidget* button = window.mainToolBar->widgetForAction(window.actionStop_All);
            // A click at one third of the width hits the command part of the split button, for
            // example x 20 of 60. One on the arrow at the right would open the menu instead.
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 3, button->height() / 2));
        } else {
            window.actionStop_All->trigger();
        }

        QTRY_COMPARE(window.streamManager().activeCount(false), 0);
    }

    void anEntryOfTheStopAllMenuStopsItsStationAlone()
    {
        Saffrel window;
        AppStream* first = play(window, m_radio);
        AppStream* second = play(window, m_second);
        QVERIFY(first && second);
        auto* button = qobject_cast<QToolButton*>(window.mainToolBar->widgetForAction(window.actionStop_All));
        QVERIFY(button && button->menu());
        // Fills the menu with the stations playing now, so it has to run after both streams are up
        // and before the entries are read.
        window.updateActiveStationsMenu();
        QAction* firstEntry = nullptr;
        for (QAction* entry : button->menu()->actions()) {
            // An entry carries the address of its stream as a 64-bit number. The pointer goes
            // through the same conversion, so stations are matched by stream and not by their
            // text.
            if (entry->data().value<quint64>() == quint64(quintptr(first)))
                firstEntry = entry;
        }
        QVERIFY(firstEntry);

        firstEntry->trigger();

        // A channel handle of zero shows that the stream has ended; the second one keeping its
        // handle shows that the command did not reach further.
        QTRY_VERIFY(!first->GetHChannel());
        QVERIFY(second->GetHChannel());
        window.stopStreams(false, false);
    }

    void theMiniPlayersStopButtonStopsAndPlaysAgain()
    {
        Saffrel window;
        QVERIFY(play(window, m_radio));
        window.slot_miniPanel();
        MiniPanel* mini = window.miniPanel();
        // The panel is opened after the stream has started, so it must take over the playing state
        // when it is made and not wait for the next change.
        QVERIFY(mini && mini->isPlaying());

        QTest::mouseClick(mini->btStop, Qt::LeftButton);
        QTRY_VERIFY(!window.isStreamPlaying());
        // Checked without waiting: once the window has stopped playing, the panel has to know it
        // too.
        QVERIFY(!mini->isPlaying());

        QTest::mouseClick(mini->btStop, Qt::LeftButton);
        QTRY_VERIFY(window.isStreamPlaying());
        window.stopStreams(false, false);
    }

    void theMiniPlayersRecordButtonStartsAndStopsTheRecording()
    {
        // Folder and encoder are stored before the click, because the button passes neither and
        // the recording takes them from the settings.
        AppSettings::instance().SetMusicRecordingsFolder(m_recordings.path());
        AppSettings::instance().SetRecordingType(kFlac);
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        window.slot_miniPanel();
        MiniPanel* mini = window.miniPanel();

        QTest::mouseClick(mini->btRecord, Qt::LeftButton);
        // Recording is expected as soon as the click returns, and so is its end after the second
        // click. The tool tip back to the start text is given more time.
        QVERIFY(stream->IsRecording());
        QCOMPARE(mini->btRecord->toolTip(), QStringLiteral("Stop recording"));

        QTest::mouseClick(mini->btRecord, Qt::LeftButton);
        QVERIFY(!stream->IsRecording());
        QTRY_COMPARE(mini->btRecord->toolTip(), QStringLiteral("Start recording"));
        window.stopStreams(false, false);
    }

private:
    // Connects to a server and waits until the stream plays. It returns null both when no stream
    // was made and when it did not start playing, so callers have one check to make.
    AppStream* play(Saffrel& window, const IcyTestServer& server)
    {
        // Named after the server's port, for example "Radio 8000", which keeps the stations of
        // servers running side by side apart.
        const Preset preset = station(QStringLiteral("Radio %1").arg(server.url(QStringLiteral("/")).port()),
                                      {server.url(QStringLiteral("/")).toString()});
        AppStream* stream = window.connectStation(preset);
        return stream && waitForPlaying(stream) ? stream : nullptr;
    }

    std::unique_ptr<PlayingWorld> m_world;
    // Receives the recordings, and Qt deletes it with its contents when the test object goes.
    QTemporaryDir m_recordings;
    IcyTestServer m_radio;
    IcyTestServer m_second;
    IcyTestServer m_silent;
};

VELMORA_TEST_MAIN(TestSaffrelPlayControls)
#include "test_saffrel_playcontrols.moc"
