/*
 * Plays stations from local test servers, or a local file, through a real main window and checks
 * how recording starts, where it writes, and what ends it. The typical path is play() to connect
 * and wait for sound, a start through the button, a menu item or startStreamRecording(), and then
 * checks on the stream, the button's menu, the connection log and the files on disk. One
 * PlayingWorld and one radio server serve the whole run. The application settings are a singleton,
 * so init() puts the recording ones back and makes a fresh music folder before each test.
 */
#include "bassqt/cencoderparams.h"
#include "platform/tags/filetags.h"
#include "player/dialogs/logdlg.h"
#include "player/dialogs/settingspanel.h"
#include "player/playback/eventstartrecording.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"
#include "tests/bassqt/icystation.h"
#include "tests/player/dialogs/settingscontrols.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/audioprobe.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace PlayingTesting;
using TestSupport::AudioProbe;
using TestSupport::DialogAnswers;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

// The recording type init() sets before each test. It goes together with recordings(), which lists
// just *.mp3 files.
const int kRecordingMp3 = 1;
// How far a copy may run ahead of the sound: the network buffer (a busy
// machine's playback lags until it is full), the decoded ring and the device.
double aheadSeconds()
{
    // BASS gives the buffer length in milliseconds. The extra second covers the ring and the
    // device, so a buffer of 5000 ms allows a copy to run 6 seconds ahead.
    return BASS::CBass::GetConfig(BASS_CONFIG_NET_BUFFER) / 1000.0 + 1.0;
}
// The line is rich text, so a path put in for %1 has to be HTML-escaped first: a folder R&B
// appears in it as R&amp;B.
const QString kFailedLine = QStringLiteral("Failed to create recording path.<br><b>%1</b>");

// A station of songs at 320 kbit/s: an MP3 station keeps a finished song's
// file from 512,000 bytes, which 13 seconds of it reach.
bool startSongServer(IcyTestServer& server, const QList<int>& seconds, const QByteArray& name = "Song Radio")
{
    SongStation songs;
    // A title is paired with the byte offset at which its song begins, so the offset must be read
    // before the song's audio is appended. With lengths {15, 30}, Song 1 starts at 0 and Song 2 at
    // about 600,000 bytes, which is 15 s at 40,000 bytes a second.
    for (int i = 0; i < seconds.size(); ++i) {
        TestSupport::ToneSignal signal;
        signal.seconds = seconds.at(i);
        signal.toneHz = 500 * (i + 1);
        signal.sampleRate = 48000;
        signal.bitrateKbps = 320;
        songs.titles << qMakePair(qint64(songs.audio.size()), QByteArray("Singer - Song ") + QByteArray::number(i + 1));
        songs.audio += MediaFixtures::contents(MediaFixtures::Mp3, signal);
    }
    IcyTestServer::Options options;
    options.titles = songs.titles;
    // 320 kbit/s is 40,000 bytes a second, so the server sends in real time after a burst worth
    // one second. The song changes the tests wait for therefore come at about the length of the
    // songs.
    options.burstBytes = 40000;
    options.bytesPerSecond = 40000;
    options.bitrate = "320";
    options.name = name;
    return server.start(songs.audio, options);
}

QString songTitle(AppStream* stream)
{
    // The server announces "Singer - Song 1"; the tests compare with the part after the dash,
    // "Song 1".
    return stream->GetSong().GetTitle();
}

QString recordingFolder(AppStream* stream)
{
    // Worked out from the path of the stream's output file, so it is meaningful once a recording
    // has been started.
    return QFileInfo(stream->GetOutputFilePath()).absolutePath();
}

// The sound files; a whole recording has a side file besides.
QStringList recordings(const QString& folder)
{
    // A folder that does not exist gives an empty list, not an error, so a test can poll this
    // until the files appear. Subfolders are not searched.
    return QDir(folder).entryList({"*.mp3"}, QDir::Files, QDir::Name);
}

// The MP3 page of the window's Settings command: a mode and a bitrate, then OK.
void chooseMp3Encoding(Saffrel& window, int mode, int bitrate)
{
    // The settings dialog is modal and trigger() below does not return while it is open, so the
    // answers must be scheduled beforehand. The zero timer fires inside the dialog's own event
    // loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, &window, [mode, bitrate] {
        auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
        QVERIFY(panel);
        SettingsControls::enterValue(panel->findChild<QComboBox*>("cbType"), mode);
        SettingsControls::enterValue(panel->findChild<QComboBox*>("cbBitrate"), bitrate);
        panel->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    // Returns once the click on OK has closed the dialog, so the caller can read the new settings
    // straight away.
    window.actionSettings->trigger();
}

// Finds the entry by its plain text and returns the menu hanging from it. The result is null when
// no entry matches or the entry has no menu, and item() needs a real menu, so the text must be one
// the window uses.
QMenu* subMenu(QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (WindowTesting::plainText(action) == text)
            return action->menu();
    }
    return nullptr;
}

// Callers trigger the result without a check, so the text has to match an entry of the menu
// exactly, dots included, as in "User defined...".
QAction* item(QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (WindowTesting::plainText(action) == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Recording the playing station from the main window.
class TestSaffrelRecording : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The world has to be open before a test builds a window. The radio started after it plays
        // one song of 60 seconds and serves the tests that need no song change; those that do
        // start a server of their own.
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startSongServer(m_radio, {60}));
    }
    // Takes the world down while the test run is still going, not later with the test object
    // itself.
    void cleanupTestCase() { m_world.reset(); }
    void init()
    {
        // Replacing the temporary folder deletes the previous one with its recordings, so a test
        // never counts files left by another.
        m_music.reset(new QTemporaryDir);
        // Tests change these settings freely and rely on this reset. The MP3 parameters are not
        // among them, so the test that changes those restores them itself.
        AppSettings& settings = AppSettings::instance();
        settings.SetMusicRecordingsFolder(m_music->path());
        settings.SetRecordingFolderFormat(g_sFolderStationName);
        settings.SetRecordingType(kRecordingMp3);
        settings.SetSplitRecordings(true);
    }

    void theRecordButtonRecordsEachSongOrTheWholeAndStopsOnTheSecondPress_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<int>("files");
        // A cut-off last piece is kept from 512,000 bytes on (12.8 s at 320 kbit/s).
        QTest::addColumn<int>("secondsIntoSong2");
        // Mode 1 is a recording split by songs and mode 2 a whole one. Splitting leaves a file for
        // each of the two songs, and 14 seconds of Song 2 make 560,000 bytes, above the limit for
        // keeping a cut-off piece. The whole recording is a single file, so 2 seconds past the
        // song change are enough.
        QTest::newRow("split") << true << 1 << "Recording with splitting started" << 2 << 14;
        QTest::newRow("whole") << false << 2 << "Recording without splitting started" << 1 << 2;
    }

    void theRecordButtonRecordsEachSongOrTheWholeAndStopsOnTheSecondPress()
    {
        QFETCH(bool, split);
        QFETCH(int, files);
        AppSettings::instance().SetSplitRecordings(split);
        IcyTestServer server;
        // The first song is short enough for the change to Song 2 to fall inside the recording,
        // and the second is long enough to be still playing when recording stops.
        QVERIFY(startSongServer(server, {15, 30}));
        Saffrel window;
        AppStream* stream = play(window, server, "Song Radio");
        QVERIFY(stream);
        QTRY_COMPARE(songTitle(stream), QString("Song 1"));

        // Started before the first click and read after the second, so it spans the whole
        // recording. The comparison of lengths at the end rests on it.
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(window.btRecord, Qt::LeftButton);
        QVERIFY(stream->IsRecording());
        QTEST(stream->GetRecordingMode(), "mode");
        QFETCH(QString, logLine);
        QVERIFY2(window.connectionLog().last().contains(logLine), qPrintable(window.connectionLog().last()));
        const QString folder = recordingFolder(stream);
        // init() chose the format that names the folder after the station, so the files belong in
        // a subfolder with the station's name.
        QCOMPARE(folder, QDir(m_music->path()).filePath("Song Radio"));

        // Song 1 lasts 15 seconds; the longer limit leaves room for buffering, as the title
        // follows the sound and not the download.
        QTRY_COMPARE_WITH_TIMEOUT(songTitle(stream), QString("Song 2"), 25000);
        QFETCH(int, secondsIntoSong2);
        QTest::qWait(secondsIntoSong2 * 1000);
        QTest::mouseClick(window.btRecord, Qt::LeftButton);
        const double recordedSeconds = clock.elapsed() / 1000.0;
        QVERIFY(!stream->IsRecording());
        QVERIFY(window.connectionLog().last().contains("Recording stopped"));
        // Stopping the recording must leave the station playing, so the channel still has to
        // exist.
        QVERIFY(stream->GetHChannel());

        // The station's frames are copied: a file may begin with one that
        // needs the frame before it, so only the lengths are compared.
        QTRY_COMPARE(recordings(folder).size(), files);
        // The lengths are added up over the files, so sound lost or written twice where one song's
        // file gives way to the next would show in the total. For 29 seconds recorded and a
        // network buffer of 5000 ms, the total must lie between 28 and 35 seconds.
        double total = 0;
        for (const QString& name : recordings(folder)) {
            const QString path = QDir(folder).filePath(name);
            const TestSupport::AudioMeasure measure = AudioProbe::measure(path);
            QVERIFY2(measure.valid, qPrintable(path));
            total += measure.seconds();
        }
        // A copy starts with what was received ahead of the sound: the
        // burst and the network buffer, a few seconds at most.
        QVERIFY2(total > recordedSeconds - 1 && total < recordedSeconds + aheadSeconds(),
                 qPrintable(QStringLiteral("%1 s in files, %2 s recorded").arg(total).arg(recordedSeconds)));
        stream->stopStream(false);
    }

    // The stop is the window's; the controls are the engine's report's.
    void theRecordControlsChangeOnlyWhenTheEngineReportsTheStop()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Report Radio");
        QVERIFY(stream);
        // The second argument says whether the user may be asked questions, the third whether to
        // split by songs, and the fourth is the timed menu item behind the start, or null when
        // there is none.
        QVERIFY(window.startStreamRecording(stream, true, true, nullptr));
        QCOMPARE(window.btRecord->menu(), window.recordStopMenu);
        {
            // Blocks the stream's signals within these braces, so the recording ends without the
            // window hearing of it. The blocker must be gone before the report is sent by hand
            // below.
            QSignalBlocker noReport(stream);
            window.stopStreamRecording(stream, false, nullptr);
        }
        QVERIFY(!stream->IsRecording());
        // The recording is already over, yet the button must still offer to stop, because its look
        // follows the report and not the call.
        QCOMPARE(window.btRecord->menu(), window.recordStopMenu);
        QCOMPARE(window.btRecord->toolTip(), QString("Stop recording (Ctrl+R)"));

        // Sends the report that was held back. The checks after it run no event loop, so the
        // window has to change its button during this very call.
        stream->SendBassEvent(BASS::WM_BASS_RECORDING_STOPPED, 0);
        QCOMPARE(window.btRecord->menu(), window.recordStartMenu);
        QCOMPARE(window.btRecord->toolTip(), QString("Start recording (Ctrl+R)"));
        stream->stopStream(false);
    }

    void theFolderFollowsTheStationAndTheSettings_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("ownFolder");
        QTest::addColumn<bool>("playlistTrack");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // below the music folder

        // 60 characters, of which the first 50 are to remain: 40 times A and 10 times B. Two
        // letters show that the end is cut off and not the beginning.
        const QString longName = QString("A").repeated(40) + QString("B").repeated(20);
        const QString cut = QString("A").repeated(40) + QString("B").repeated(10);
        QTest::newRow("station name cut to 50") << g_sFolderStationName << "" << false << true << longName << cut;
        QTest::newRow("no folder") << g_sFolderNone << "" << false << true << "Plain Radio" << "";
        QTest::newRow("fixed folder") << "Evenings" << "" << false << true << "Plain Radio" << "Evenings";
        // A playlist track goes below PlaylistTracks when its recording is split, but straight
        // into a folder of its own name when it is not.
        QTest::newRow("track, split") << g_sFolderStationName << "" << true << true << "Track Radio"
                                      << "PlaylistTracks/Track Radio";
        QTest::newRow("track, not split") << g_sFolderStationName << "" << true << false << "Track Radio"
                                          << "Track Radio";
        // The station's own folder takes the place of both the format and PlaylistTracks, and a
        // split track still gets a subfolder of its name there. A plain station, in the next row,
        // uses its own folder without one.
        QTest::newRow("own folder, track, split") << g_sFolderStationName << "Own Folder" << true << true
                                                  << "Track Radio" << "Own Folder/Track Radio";
        QTest::newRow("own folder") << g_sFolderNone << "Own Folder" << false << true << "Plain Radio"
                                    << "Own Folder";
        // Joined unchanged, PlaylistTracks/.. would mean the music folder itself, so the dots have
        // to become a harmless "-".
        QTest::newRow("a name of dots stays inside") << g_sFolderStationName << "" << true << true << ".."
                                                     << "PlaylistTracks/-";
    }

    void theFolderFollowsTheStationAndTheSettings()
    {
        QFETCH(QString, format);
        QFETCH(QString, ownFolder);
        QFETCH(bool, playlistTrack);
        QFETCH(bool, split);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        AppSettings::instance().SetRecordingFolderFormat(format);
        Saffrel window;
        AppStream* stream = play(window, m_radio, name);
        QVERIFY(stream);
        // Own folder and track flag are set after connecting but before the start, which is when
        // the folder is worked out.
        stream->GetStation().SetRecordingFolder(ownFolder);
        stream->setPlaylistTrack(playlistTrack);

        QVERIFY(window.startStreamRecording(stream, false, split, nullptr));
        // An expected value of "" stands for the music folder itself; cleaning the joined path
        // makes it compare equal to that.
        QCOMPARE(recordingFolder(stream), QDir::cleanPath(QDir(m_music->path()).filePath(expected)));
        // The same call made on a stream that is recording works as a toggle and ends the
        // recording, as the next check confirms.
        window.startStreamRecording(stream, false, split, nullptr);
        QVERIFY(!stream->IsRecording());
        stream->stopStream(false);
    }

    void aLocalFileRecordsIntoTheMusicFolderWhateverTheChoice()
    {
        Saffrel window;
        QVERIFY(window.playFile(MediaFixtures::path(MediaFixtures::Mp3, stationSignal()), "Local Tone"));
        // The stream becomes current only while events are processed, so it has to be waited for.
        QTRY_VERIFY(window.currentStream());
        AppStream* stream = window.currentStream();
        // The item is looked up and handed over as an argument, not triggered, so the test itself
        // picks the other arguments of the start.
        QAction* timedRecord = item(subMenu(window.recordStartMenu, "Timed record"), "10 mins");

        QVERIFY(window.startStreamRecording(stream, true, true, timedRecord));
        QCOMPARE(recordingFolder(stream), QDir::cleanPath(m_music->path()));
        // The split argument decides the mode here, even with a timed item passed along.
        // Triggering a timed item in the menu gives mode 2 instead, as the tests of the timed
        // menus show.
        QCOMPARE(stream->GetRecordingMode(), 1);
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    void withoutAMusicFolderTheUserChoosesOneFirst_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled") << false;
        QTest::newRow("accepted") << true;
    }

    void withoutAMusicFolderTheUserChoosesOneFirst()
    {
        QFETCH(bool, accept);
        // Undoes what init() set, so the start finds no folder and has to ask for one.
        AppSettings::instance().SetMusicRecordingsFolder(QString());
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Asking Radio");
        QVERIFY(stream);
        // The answers must be queued before the start, because the dialog is modal and would
        // otherwise wait for a user.
        DialogAnswers dialogs;
        if (accept)
            dialogs.accept();
        else
            dialogs.reject();

        QCOMPARE(window.startStreamRecording(stream, true, true, nullptr), accept);

        QCOMPARE(dialogs.seen(), QStringList {"ChangeRecordingFolderDlg"});
        QCOMPARE(stream->IsRecording(), accept);
        if (accept) {
            // Accepting the dialog stores the folder in the settings. It is read back from there,
            // so the test need not know which folder the dialog offers.
            const QString chosen = AppSettings::instance().GetMusicRecordingsFolder();
            QCOMPARE(recordingFolder(stream), QDir(chosen).filePath("Asking Radio"));
        }
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    // A name a server sent cannot lead out of the data folder.
    void anUnattendedStartWithoutAMusicFolderUsesTheDataFolder()
    {
        AppSettings::instance().SetMusicRecordingsFolder(QString());
        Saffrel window;
        AppStream* stream = play(window, m_radio, "../Escaped");
        QVERIFY(stream);
        DialogAnswers dialogs;

        // The false second argument makes this an unattended start: it must succeed without a
        // dialog, although no music folder is set.
        QVERIFY(window.startStreamRecording(stream, false, true, nullptr));

        QVERIFY(dialogs.seen().isEmpty());
        const QString dataFolder = QDir::cleanPath(AppSettings::instance().dataFolder());
        // The parent of the recording folder must be the data folder itself, which shows that
        // "../Escaped" was turned into a single path component. The next check makes sure that
        // this component no longer holds two dots.
        QCOMPARE(QFileInfo(recordingFolder(stream)).absolutePath(), dataFolder);
        QVERIFY(!QFileInfo(recordingFolder(stream)).fileName().contains(".."));
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    void aFolderThatCannotBeMadeIsReportedAndTheStationPlaysOn_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("logWindow");
        QTest::newRow("asked") << true << false;
        QTest::newRow("unattended, log open") << false << true;
        QTest::newRow("unattended, no log") << false << false;
    }

    void aFolderThatCannotBeMadeIsReportedAndTheStationPlaysOn()
    {
        QFETCH(bool, ask);
        QFETCH(bool, logWindow);
        // A folder below a plain file cannot be made.
        QFile blocker(QDir(m_music->path()).filePath("blocker"));
        // Opening for writing creates the file, and its presence is all that is needed. It lies in
        // the temporary music folder and is deleted with it.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The ampersand is there to test the escaping in the message.
        const QString music = blocker.fileName() + "/R&B";
        AppSettings::instance().SetMusicRecordingsFolder(music);
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Blocked");
        QVERIFY(stream);
        if (logWindow)
            window.showLogWindow();
        // Has to exist before the start, since a message box would block the call until it is
        // answered.
        ModalBoxHelper boxes;

        QVERIFY(!window.startStreamRecording(stream, ask, true, nullptr));

        // The message shows the path with the platform's own separators, while the test builds it
        // with slashes.
        const QString path = QDir::toNativeSeparators(music + "/Blocked");
        const QString line = kFailedLine.arg(QString(path).replace("&", "&amp;"));
        if (ask) {
            QCOMPARE(boxes.texts().size(), 1);
            QVERIFY2(boxes.texts().first().startsWith(line + "\n\nReason: "), qPrintable(boxes.texts().first()));
            // The reason differs between systems, so the test just requires that some text follows
            // the heading.
            QVERIFY(boxes.texts().first().size() > line.size() + QString("\n\nReason: ").size());
        } else {
            QVERIFY(boxes.texts().isEmpty());
        }
        if (logWindow) {
            // The log window gets the bare line without the reason, and exactly once.
            QListWidget* lines = window.logWindow()->lines();
            QCOMPARE(lines->count(), 1);
            QCOMPARE(lines->item(0)->text(), line);
        }
        QVERIFY(!stream->IsRecording());
        // The failure concerns the recording alone, so the station must still have its channel.
        QVERIFY(stream->GetHChannel());
        QCOMPARE(stream->GetStatus(), 1);
        stream->stopStream(false);
    }

    void aTimedSplitRecordsWithoutSplittingBySongs()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Timed Radio");
        QVERIFY(stream);
        QAction* tenMinutes = item(subMenu(window.recordStartMenu, "Timed split"), "10 mins");

        tenMinutes->trigger();

        QVERIFY(stream->IsRecording());
        // init() switched splitting by songs on, but a timed split overrides it and gives mode 2.
        // The 10 minutes arrive at the stream as 600 seconds.
        QCOMPARE(stream->GetRecordingMode(), 2);
        QCOMPARE(stream->timedSplit(), 600u);
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    // The stream counts playing seconds; the window hears of the end.
    void theTimedLengthEndsTheRecordingAndAScheduleStopsTheStationToo_data()
    {
        QTest::addColumn<bool>("stopStation");
        QTest::addColumn<bool>("keepsPlaying");
        QTest::newRow("timed record from the menu") << false << true;
        QTest::newRow("schedule") << true << false;
    }

    void theTimedLengthEndsTheRecordingAndAScheduleStopsTheStationToo()
    {
        QFETCH(bool, stopStation);
        QFETCH(bool, keepsPlaying);
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Timed Radio");
        QVERIFY(stream);
        // 30 minutes become 1800 seconds, the number the ticks below count down.
        item(subMenu(window.recordStartMenu, "Timed record"), "30 mins")->trigger();
        QVERIFY(stream->IsRecording());
        QCOMPARE(stream->timedRecordRemaining(), 1800u);
        // Sets the same length again, now with the flag that also stops the station at the end, as
        // a schedule does. The menu item leaves the station playing.
        if (stopStation)
            stream->setTimedRecord(1800, true);

        // A tick stands for one playing second, so half an hour passes without waiting. 1799 of
        // the 1800 are used up here, leaving one second to go.
        for (int second = 0; second < 1799; ++second)
            stream->connectionTick();
        // Lets a queued report arrive, so that an end declared too early would be noticed by the
        // next check.
        QCoreApplication::processEvents();
        QVERIFY(stream->IsRecording());
        stream->connectionTick();

        QTRY_VERIFY(!stream->IsRecording());
        // Counts the log lines, because the end must be handled once: zero would mean the window
        // missed it, two that it stopped the recording twice.
        QCOMPARE(window.connectionLog().filter(QStringLiteral("Recording stopped")).size(), 1);
        // A stopped station fades out first.
        QTRY_COMPARE(bool(stream->GetHChannel()), keepsPlaying);
        QCOMPARE(window.currentStream() == stream, keepsPlaying);
        stream->stopStream(false);
    }

    // The station lists learn which stations record from the window's
    // start and stop, and from a stream that closes while it records.
    void theStationListsLearnWhichStationsRecord()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Marked Radio");
        QVERIFY(stream);
        // Copied while the stream is open, since the last check needs the station's ID after the
        // stream has been stopped.
        const QString id = stream->GetStationID();
        const StationEvents& events = StationEvents::instance();
        QVERIFY(window.startStreamRecording(stream, false, true, nullptr));
        QVERIFY(events.isRecording(id));
        window.stopStreamRecording(stream, false, nullptr);
        QVERIFY(!events.isRecording(id));
        QVERIFY(window.startStreamRecording(stream, false, true, nullptr));
        QVERIFY(events.isRecording(id));
        // Stops the station without stopping the recording first, so the mark has to be cleared by
        // the closing of the stream. That happens later, hence the wait.
        window.stopStation(stream, false, false);
        QTRY_VERIFY(!events.isRecording(id));
    }

    // The report is queued: a stream closed meanwhile is left alone.
    void theEndOfAClosedStreamIsIgnored()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Closed Radio");
        QVERIFY(stream);
        window.stopStation(stream, false, false);
        // The pointer must belong to a closed stream before the slot is called, or the test would
        // exercise the ordinary end of a schedule.
        QTRY_VERIFY(!window.isStreamOpen(stream));
        const int logLines = window.connectionLog().size();
        // Called directly to play the part of a report that arrives late. The window must leave
        // the stream alone, and an unchanged log is the sign of it.
        window.slot_stream_StopSchedule(stream);
        QCOMPARE(window.connectionLog().size(), logLines);
    }

    void theUserDefinedValueIsAskedUntilValid_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QList<int>>("answers"); // -1 cancels
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<bool>("records");
        QTest::addColumn<int>("splitSeconds");
        QTest::addColumn<int>("recordSeconds");
        const QString seconds = "QInputDialog: Enter value | Seconds:";
        const QString minutes = "QInputDialog: Enter value | Minutes:";
        QTest::newRow("split, cancelled") << "Timed split" << QList<int> {-1} << QStringList {seconds} << false << 0
                                          << 0;
        // The split length is asked in seconds. 30 is refused and asked again, so the prompt is
        // seen twice before 90 is taken.
        QTest::newRow("split, too short then 90") << "Timed split" << QList<int> {30, 90}
                                                  << QStringList {seconds, seconds} << true << 90 << 0;
        QTest::newRow("record, cancelled") << "Timed record" << QList<int> {-1} << QStringList {minutes} << false
                                           << 0 << 0;
        // The recording length is asked in minutes: 0 is refused, and 2 ends up as 120 seconds on
        // the stream.
        QTest::newRow("record, zero then 2") << "Timed record" << QList<int> {0, 2} << QStringList {minutes, minutes}
                                             << true << 0 << 120;
    }

    void theUserDefinedValueIsAskedUntilValid()
    {
        QFETCH(QString, menu);
        QFETCH(QList<int>, answers);
        QFETCH(bool, records);
        QFETCH(int, splitSeconds);
        QFETCH(int, recordSeconds);
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Asked Radio");
        QVERIFY(stream);
        DialogAnswers dialogs;
        // Answers are queued in the order in which the prompts will appear, and a negative one
        // cancels. All must be in place before the item is triggered, as the prompts run inside
        // that call.
        for (int answer : answers) {
            if (answer < 0)
                dialogs.reject();
            else
                dialogs.accept(answer);
        }

        item(subMenu(window.recordStartMenu, menu), "User defined...")->trigger();

        // The list has one entry for each prompt shown, so it proves both that a bad value was
        // asked again and that a good one ended the asking.
        QTEST(dialogs.seen(), "prompts");
        QCOMPARE(stream->IsRecording(), records);
        // The stream's counters are unsigned and the columns are int; QCOMPARE wants both sides of
        // one type. A cancelled prompt must leave both counters at zero.
        QCOMPARE(int(stream->timedSplit()), splitSeconds);
        QCOMPARE(int(stream->timedRecordRemaining()), recordSeconds);
        if (records)
            QCOMPARE(stream->GetRecordingMode(), 2);
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    void currentSongOnlyKeepsTheSplitSettingAndStopsAfterTheSong_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<int>("mode");
        QTest::newRow("split on") << true << 1;
        QTest::newRow("split off") << false << 2;
    }

    void currentSongOnlyKeepsTheSplitSettingAndStopsAfterTheSong()
    {
        QFETCH(bool, split);
        AppSettings::instance().SetSplitRecordings(split);
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Song Only Radio");
        QVERIFY(stream);

        item(window.recordStartMenu, "Current song only")->trigger();

        QVERIFY(stream->IsRecording());
        // The item adds a stop after the song but leaves the choice of splitting to the settings:
        // mode 1 with it on, mode 2 with it off.
        QTEST(stream->GetRecordingMode(), "mode");
        QVERIFY(stream->isStopAfterSong());
        window.stopStreamRecording(stream, false, nullptr);
        // Stopping by hand must clear the flag too, so that it cannot carry over into the next
        // recording.
        QVERIFY(!stream->isStopAfterSong());
        stream->stopStream(false);
    }

    void stopAfterTheCurrentSongKeepsRecordingUntilTheSongEnds()
    {
        IcyTestServer server;
        // Song 1 is kept to 5 seconds so that its end comes soon, well within the 15 seconds
        // allowed below.
        QVERIFY(startSongServer(server, {5, 30}));
        Saffrel window;
        AppStream* stream = play(window, server, "Song End Radio");
        QVERIFY(stream);
        QTRY_COMPARE(songTitle(stream), QString("Song 1"));
        QVERIFY(window.startStreamRecording(stream, true, true, nullptr));

        item(window.recordStopMenu, "Stop recording after current song")->trigger();

        QVERIFY(stream->isStopAfterSong());
        // Runs the event loop for half a second, so that a stop taking effect at once instead of
        // at the song's end would be caught.
        QTest::qWait(500);
        QVERIFY(stream->IsRecording());
        QCOMPARE(window.btRecord->menu(), window.recordStopMenu);
        // The file ends with the song; the window's stop follows.
        QTRY_COMPARE_WITH_TIMEOUT(window.btRecord->menu(), window.recordStartMenu, 15000);
        QVERIFY(!stream->IsRecording());
        // The title has moved on, which ties the stop to the change of song.
        QCOMPARE(songTitle(stream), QString("Song 2"));
        QVERIFY(window.connectionLog().last().contains("Recording stopped"));
        stream->stopStream(false);
    }

    void theSleepTimerItemOpensTheSleepTimerAndKeepsRecording()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Sleepy Radio");
        QVERIFY(stream);
        QVERIFY(window.startStreamRecording(stream, true, true, nullptr));
        DialogAnswers dialogs;
        // The sleep timer dialog is cancelled. Though the item sits in the menu for stopping,
        // opening it must neither end the recording nor set the stop after the song.
        dialogs.reject();

        item(window.recordStopMenu, "Sleep timer...")->trigger();

        QCOMPARE(dialogs.seen(), QStringList {"ShutdownDlg"});
        QVERIFY(stream->IsRecording());
        QVERIFY(!stream->isStopAfterSong());
        QCOMPARE(window.btRecord->menu(), window.recordStopMenu);
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    // The stream's request for its next track never ends a recording.
    void aStreamsStartRecordingRequestStartsButNeverStops_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::newRow("not recording") << false;
        QTest::newRow("recording") << true;
    }

    void aStreamsStartRecordingRequestStartsButNeverStops()
    {
        QFETCH(bool, recording);
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Requesting Radio");
        QVERIFY(stream);
        if (recording)
            QVERIFY(window.startStreamRecording(stream, false, false, nullptr));

        EventStartRecording request(stream);
        // sendEvent delivers the event before it returns, so the result can be checked at once and
        // the event may live on the stack.
        QCoreApplication::sendEvent(&window, &request);

        QVERIFY(stream->IsRecording());
        // The recording already running was started unsplit, mode 2, while the settings from
        // init() would give a new one mode 1. Finding 2 therefore shows that it was neither
        // stopped nor replaced.
        QCOMPARE(stream->GetRecordingMode(), recording ? 2 : 1);
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    void aPendingRecordRequestStartsARecordingOfItsMode_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("mode");
        QTest::newRow("split") << 1 << 1;
        QTest::newRow("whole") << 2 << 2;
    }

    void aPendingRecordRequestStartsARecordingOfItsMode()
    {
        QFETCH(int, request);
        Saffrel window;
        // Connects without play(), because the request has to be in the preset before the stream
        // is made from it.
        Preset preset = station("Pending Radio", {m_radio.url(QStringLiteral("/")).toString()});
        preset.setScheduleParam(request);
        AppStream* stream = window.connectStation(preset);
        QVERIFY(stream);
        QVERIFY(waitForPlaying(stream));

        // The recording starts by itself some time after the sound does, so the test waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(stream->IsRecording(), 5000);
        QTEST(stream->GetRecordingMode(), "mode");
        // The request is used up by the start, so it cannot set off a second recording.
        QVERIFY(!stream->HasRecordRequest());
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    void aPendingRecordingLeavesARecordingTheUserStartedRunning()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio, "Pending Radio");
        QVERIFY(stream);
        // The stream starts with a request; the user records before it is due.
        stream->SetRecordRequest(1);
        window.streamStarted(stream, false);
        // The user's recording is unsplit and the request asks for a split one, so the mode tells
        // later which of the two is running.
        QVERIFY(window.startStreamRecording(stream, true, false, nullptr));

        // Calls the slot of the pending recording by hand, so the test does not depend on when it
        // would come due.
        window.slot_StartRecording();

        QVERIFY(stream->IsRecording());
        QCOMPARE(stream->GetRecordingMode(), 2);
        // The request counts as dealt with even though it started nothing.
        QVERIFY(!stream->HasRecordRequest());
        window.stopStreamRecording(stream, false, nullptr);
        stream->stopStream(false);
    }

    // A stream that connected with a record request records itself,
    // whichever stream is current by the time its recording starts.
    void aPendingRecordingRecordsTheStreamThatAskedNotTheCurrentOne()
    {
        // A second server gives the two streams different stations, so they can play side by side
        // in one window.
        IcyTestServer other;
        IcyTestServer::Options options;
        options.burstBytes = 64000;
        QVERIFY(other.start(MediaFixtures::contents(MediaFixtures::Mp3), options));
        Saffrel window;
        AppStream* playing = play(window, other, "Playing Radio");
        AppStream* asking = play(window, m_radio, "Scheduled Radio");
        QVERIFY(playing && asking);
        asking->SetRecordRequest(1);
        // Its connect makes the asking stream current, which sets off its
        // pending recording; the other is made current again before that.
        window.setCurrentStream(asking, true);
        // No events are processed between the two calls, so the pending recording cannot start
        // while the asking stream is current.
        window.setCurrentStream(playing, true);
        QCOMPARE(window.currentStream(), playing);

        QTRY_VERIFY_WITH_TIMEOUT(asking->IsRecording(), 5000);
        QCOMPARE(asking->GetRecordingMode(), 1);
        QVERIFY(!asking->HasRecordRequest());
        // Recording whatever is current would have picked this stream.
        QVERIFY(!playing->IsRecording());
        window.stopStreamRecording(asking, false, nullptr);
        for (AppStream* stream : {playing, asking})
            stream->stopStream(false);
    }

    // An Ogg station is encoded to MP3, with what the settings page chose.
    void anMp3RecordingUsesTheBitrateChosenInTheSettings()
    {
        // init() does not reset the MP3 parameters, so the old value is kept here and put back at
        // the end for the tests that follow.
        const QString before = AppSettings::instance().GetMp3Params();
        // A whole recording: a short piece of a split one is not kept.
        AppSettings::instance().SetSplitRecordings(false);
        ModalBoxHelper boxes;
        Saffrel window;
        chooseMp3Encoding(window, BASS::CEncoderParams::ModeCbr, 320);
        QCOMPARE(AppSettings::instance().GetMp3Params(), QString("--cbr -b320"));
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::OggVorbis));
        AppStream* stream = play(window, server, "Ogg Radio");
        QVERIFY(stream);

        QTest::mouseClick(window.btRecord, Qt::LeftButton);
        QVERIFY(stream->IsRecording());
        // Taken while recording, because the file is examined after the stream has been stopped.
        const QString path = stream->GetOutputFilePath();
        // Two seconds of sound at 320 kbit/s.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 80000, 30000);
        QTest::mouseClick(window.btRecord, Qt::LeftButton);
        QTRY_VERIFY(!stream->IsRecording());
        stream->stopStream(false);
        AppSettings::instance().SetMp3Params(before);

        Tags::FileTagValues values;
        // Reads the finished file, so it comes after the stop. The bitrate found there shows that
        // the encoder really used the setting, not just that it was saved.
        QVERIFY(Tags::FileTags::read(path, Tags::FileTags::Mpeg, false, &values));
        QCOMPARE(values.bitrate, 320);
    }

private:
    // Connects to the server under the given station name, which also shapes the recording folder,
    // and waits until sound plays. Either step failing gives null, which callers must check:
    // QVERIFY returns without a value and so cannot be used in here.
    AppStream* play(Saffrel& window, IcyTestServer& server, const QString& name)
    {
        AppStream* stream = window.connectStation(station(name, {server.url(QStringLiteral("/")).toString()}));
        if (!stream || !waitForPlaying(stream))
            return nullptr;
        return stream;
    }

    std::unique_ptr<PlayingWorld> m_world;
    // Replaced by init() before each test, so paths taken from it hold for one test.
    std::unique_ptr<QTemporaryDir> m_music;
    // Shared by the tests, so they must not stop it or count on a particular position in its song.
    IcyTestServer m_radio;
};

// Qt Test finds the tests as private slots and pairs a slot ending in _data with the test of the
// same name. The class is declared in a source file, so moc's output has to be included after it.
VELMORA_TEST_MAIN(TestSaffrelRecording)
#include "test_saffrel_recording.moc"
