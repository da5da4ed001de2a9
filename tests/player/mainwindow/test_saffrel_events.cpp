/*
 * Sends the main window the events, engine codes and menu calls it handles, and checks what
 * follows in the status label, the connection log, the streams, the stored stations and the
 * requests that local servers receive. Custom events go in through sendEvent(), which runs the
 * handler before it returns, and engine codes mostly through a direct call of slot_bassEvent().
 * What the engine, the network or a timer does later is awaited with QTRY checks and
 * waitForRequests(). The world, the radio, the Last.fm server and the settings are shared by the
 * tests, so cleanup() and scope guards put back what would disturb the next one.
 */
#include "bassqt/basscpp.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/mainwindow/eventconnectpreset.h"
#include "player/mainwindow/eventlastfmtrack.h"
#include "player/mainwindow/eventnewmetadata.h"
#include "player/mainwindow/eventsavetodatabase.h"
#include "player/playback/eventconnectschedule.h"
#include "player/playback/eventstatusmess.h"
#include "player/panes/treeschedule.h"
#include "player/panes/treeschedulesframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presets.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// Counts lines, not occurrences, and matches any part of a line: the text "Posting reconnect" also
// counts a line that reads "Posting reconnect for schedule".
int logCount(const Saffrel& window, const QString& text)
{
    int count = 0;
    for (const QString& line : window.connectionLog())
        count += line.contains(text) ? 1 : 0;
    return count;
}

// Gives -1 when the station is not in the database, which keeps a missing row apart from a stored
// volume of 0. With several rows of the same id, the last one read counts.
int storedVolume(const QString& stationId)
{
    QList<Preset*> stations;
    StationFavoritesDatabase::instance().selectAll(stations);
    int volume = -1;
    for (Preset* preset : qAsConst(stations)) {
        if (preset->stationId() == stationId)
            volume = preset->volume();
    }
    // selectAll() fills the list with heap objects that belong to the caller, so they are deleted
    // here, after the volume has been copied out.
    qDeleteAll(stations);
    return volume;
}

// The stream that plays the address; null while none does.
AppStream* playingAt(Saffrel& window, const QString& url)
{
    for (const QSharedPointer<AppStream>& stream : window.streamManager().streams()) {
        if (stream->GetURL() == url && stream->GetStatus() == AppStream::STATUS_PLAYING)
            return stream.data();
    }
    // The pointer returned above does not share ownership. It is good only while the window's
    // stream manager keeps the stream.
    return nullptr;
}

// Builds a one-time schedule that starts now and lasts 600 seconds. The start time keeps its
// seconds, which is fine for an event sent by hand. Tests that let the schedule list find the
// entry cut the time to the full minute first.
Dravik::Schedule scheduleFor(const Preset& preset, bool record, int splitMinutes)
{
    Dravik::Schedule schedule;
    schedule.preset = preset;
    schedule.frequency = Dravik::Schedule::kOneTime;
    schedule.startDate = QDate::currentDate();
    schedule.startTime = QTime::currentTime();
    schedule.duration = 600;
    schedule.rectype = 2;
    schedule.splitmins = splitMinutes;
    schedule.startRecording = record;
    return schedule;
}

bool listsStation(const QTreeWidget* list, const QString& name)
{
    // findItems() looks at one column per call, hence the loop. MatchRecursive reaches child items
    // as well, and with no other flag the name has to match exactly.
    for (int column = 0; column < list->columnCount(); ++column) {
        if (!list->findItems(name, Qt::MatchRecursive, column).isEmpty())
            return true;
    }
    return false;
}

} // namespace

// The custom events the window receives, and what each one shows.
class TestSaffrelEvents : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_lastFM.start());
        // Answers each request below this path with a success reply that holds no data, so a
        // scrobble ends normally without leaving the machine.
        m_lastFM.route("/2.0/", HttpRoute::text("<lfm status=\"ok\"></lfm>", "text/xml"));
        // No title of the test radio starts a cover-art look-up of its own.
        AppSettings::instance().SetDownloadCoverArt(false);
    }
    void cleanupTestCase() { m_world.reset(); }
    // Scrobbling off and an empty session key keep the titles of other tests from reaching the
    // Last.fm server. The delay goes back to 20 because the schedule tests set it to 0. The
    // recorded requests are cleared so that waitForRequests(1, ...) in the next row counts only
    // that row's own.
    void cleanup()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetScrobbleLastFM(false);
        settings.SetLastFMSessionKey(QString());
        settings.SetScheduleDelaySecs(20);
        m_lastFM.clearRequests();
    }

    void onlyAStationVolumeIsSaved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stored");
        QTest::newRow("station volume") << 1 << 55;
        // The volume stays at the 0 the station was saved with. storedVolume() would give -1 for a
        // missing station, so 0 also proves that the row is still there.
        QTest::newRow("other kind") << 2 << 0;
    }

    void onlyAStationVolumeIsSaved()
    {
        QFETCH(int, kind);
        QFETCH(int, stored);
        Preset favourite = station(QStringLiteral("S1"), {radioUrl()});
        // The event carries just this id and a value, so the stored station must have the same id,
        // and it must be in the database before the event is sent.
        favourite.setStationId(QStringLiteral("S1"));
        StationFavoritesDatabase::instance().saveStation(&favourite, 0);
        Saffrel window;
        EventSaveToDatabase save(kind);
        save.text = QStringLiteral("S1");
        save.value = 55;
        QCoreApplication::sendEvent(&window, &save);
        QCOMPARE(storedVolume(QStringLiteral("S1")), stored);
    }

    void aStatusTextOfAnyStreamIsTheCurrentStreamsStatus()
    {
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        window.setCurrentStream(streams.at(1), true);
        QCOMPARE(window.currentStream(), streams.at(1));

        // The sender is the first stream while the second one is current. The label takes the text
        // all the same, so the handler does not filter by stream.
        EventStatusMess status(streams.at(0), QStringLiteral("Told by the other"));
        QCoreApplication::sendEvent(&window, &status);
        QCOMPARE(window.lblStatus->text(), QStringLiteral("Told by the other"));
    }

    void aLastFMEventWithoutAStreamDoesNothing()
    {
        Saffrel window;
        // An event built this way names no stream. The handler has to stop there: it may neither
        // make a stream current nor begin a connect.
        EventLastFMTrack track;
        QCoreApplication::sendEvent(&window, &track);
        QVERIFY(!window.currentStream());
        QVERIFY(!window.streamManager().connectingStream());
    }

    void aScheduleRecordsItsStation_data()
    {
        QTest::addColumn<bool>("alreadyOpen");
        QTest::addColumn<bool>("record");
        QTest::addColumn<int>("splitMinutes");
        QTest::addColumn<QString>("logLine");
        // A station that already plays can be recorded within the event itself. The next row has
        // to connect first, so its recording starts later. The last row shows that a schedule may
        // also play without recording.
        QTest::newRow("open station") << true << true << 0 << "Scheduled - start recording";
        QTest::newRow("new station, split") << false << true << 2 << "Scheduled - start recording";
        QTest::newRow("play only") << false << false << 0 << "Scheduled - play only";
    }

    void aScheduleRecordsItsStation()
    {
        QFETCH(bool, alreadyOpen);
        QFETCH(bool, record);
        QFETCH(int, splitMinutes);
        QFETCH(QString, logLine);
        Saffrel window;
        const Preset preset = station(QStringLiteral("Scheduled Radio"), {radioUrl()});
        AppStream* open = nullptr;
        if (alreadyOpen) {
            open = window.connectStation(preset, asGiven());
            QVERIFY(open && waitForPlaying(open));
        }

        EventConnectSchedule event(scheduleFor(preset, record, splitMinutes));
        // sendEvent() returns after the handler has run, so the stream can be looked up and the
        // log line counted at once, without waiting.
        QCoreApplication::sendEvent(&window, &event);
        AppStream* stream = window.streamManager().findByStationId(preset.stationId());
        QVERIFY(stream);
        QCOMPARE(logCount(window, logLine), 1);
        // An open station keeps its stream object and records immediately. A new one is still
        // connecting here, so it must not record yet, and the recording is awaited below once it
        // plays.
        if (alreadyOpen) {
            QCOMPARE(stream, open);
            QVERIFY(stream->IsRecording());
        } else {
            QVERIFY(!stream->IsRecording());
            QVERIFY(waitForPlaying(stream));
        }
        QTRY_COMPARE_WITH_TIMEOUT(stream->IsRecording(), record, 20000);
        // The schedule counts splits in minutes and the stream in seconds: 2 becomes 120, and 0
        // stays 0, which means no split.
        QCOMPARE(stream->timedSplit(), quint32(splitMinutes * 60));
        // The time left shrinks with what has been recorded: after 3 recorded seconds it is 600 -
        // 3 = 597. Comparing against recordedTime() keeps the check independent of how long the
        // recording took to start.
        QCOMPARE(stream->timedRecordRemaining(), 600u - stream->recordedTime());
        QVERIFY(stream->isTimedOrScheduled());
        window.stopStation(stream, false, false);
    }

    // The schedule has left the list when its event comes: the Schedules
    // pane shows the list without it, and the views drop the mark.
    void aScheduleThatRanLosesItsMark_data()
    {
        // Both rows expect the mark to go. It depends on the schedule having run, not on the
        // station being reached.
        QTest::addColumn<bool>("connects");
        QTest::newRow("the station plays") << true;
        QTest::newRow("the connect fails") << false;
    }

    void aScheduleThatRanLosesItsMark()
    {
        QFETCH(bool, connects);
        Saffrel window;
        setMainWindow(&window);
        // Runs on each way out, a failed QVERIFY included. It is declared after the window and so
        // runs before the window is destroyed, which keeps the published pointer from outliving
        // it.
        const auto unpublish = qScopeGuard([] { setMainWindow(nullptr); });
        WindowTesting::openPanes(window);
        // Nothing listens on this port, so the connect is refused within the machine and the test
        // needs no outside host.
        const QString refused = QStringLiteral("http://127.0.0.1:%1/live").arg(TestSupport::closedLoopbackPort());
        const Preset preset = station(QStringLiteral("Marked Radio"), {connects ? radioUrl() : refused});
        Dravik::Schedule due = scheduleFor(preset, false, 0);
        // Drops the seconds: 14:05:37 becomes 14:05:00. The start then lies at the beginning of
        // the current minute and not later than now.
        due.startTime = QTime(QTime::currentTime().hour(), QTime::currentTime().minute());
        // One second is enough to run and keeps the failing row short: the failure text appears
        // only when the schedule has no time left for another retry.
        due.duration = 1;
        Saffrel::scheduleList().addSchedule(due, true);
        // The delay is 20 seconds between tests. With 0 the entry is due at the next timer update.
        AppSettings::instance().SetScheduleDelaySecs(0);
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::SchedulesPane, false);
        auto* pane = qobject_cast<TreeSchedulesFrame*>(window.paneOfType(TreeTabsFrame::SchedulesPane));
        // Shows that the pane did list the station, so that its absence further down means it was
        // removed and not that it never appeared.
        QVERIFY(listsStation(pane->scheduleTree(), QStringLiteral("Marked Radio")));
        // Set up after the schedule was added, so it records only the changes that follow from the
        // timer update.
        QSignalSpy marks(&StationEvents::instance(), &StationEvents::scheduledChanged);

        // Calls the timer's slot directly instead of waiting for the timer. The event it leads to
        // is delivered by the event loop inside the QTRY check.
        window.slot_scheduleTimerUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!marks.isEmpty(), 20000);
        QCOMPARE(marks.last(), (QList<QVariant>{preset.stationId(), false}));
        QVERIFY(!listsStation(pane->scheduleTree(), QStringLiteral("Marked Radio")));
        // The refused station ends with a failure text. Waiting for it lets the retry logic finish
        // before the streams are stopped.
        if (!connects)
            QTRY_VERIFY_WITH_TIMEOUT(window.lblStatus->text().startsWith(QStringLiteral("Marked Radio failed (")),
                                     30000);
        window.stopStreams(false, false);
    }

    void aOneTimeScheduleFallingDuePlaysAndRecordsAndLeavesTheFile()
    {
        Saffrel window;
        // The schedule list posts to the program's window.
        setMainWindow(&window);
        const auto unpublish = qScopeGuard([] { setMainWindow(nullptr); });
        const Preset preset = station(QStringLiteral("Due Radio"), {radioUrl()});
        Dravik::Schedule due = scheduleFor(preset, true, 0);
        due.startTime = QTime(QTime::currentTime().hour(), QTime::currentTime().minute());
        Saffrel::scheduleList().addSchedule(due, true);
        AppSettings::instance().SetScheduleDelaySecs(0);
        // The list is shared by all windows. A count of exactly 1 also shows that no earlier test
        // left an entry in it.
        QCOMPARE(Saffrel::scheduleList().count(), 1);

        window.slot_scheduleTimerUpdate();
        // The event is posted, not sent, so the stream exists only after the event loop has run.
        // The pointer is fetched again once the wait has succeeded.
        QTRY_VERIFY_WITH_TIMEOUT(window.streamManager().findByStationId(preset.stationId()), 20000);
        AppStream* stream = window.streamManager().findByStationId(preset.stationId());
        QVERIFY(waitForPlaying(stream));
        QTRY_VERIFY_WITH_TIMEOUT(stream->IsRecording(), 20000);
        QCOMPARE(Saffrel::scheduleList().count(), 0);
        // A second list, built apart from the shared one, must be empty too. An entry removed from
        // memory alone would come back with the next start of the program.
        ScheduleList reloaded;
        QCOMPARE(reloaded.count(), 0);
        window.stopStation(stream, false, false);
    }

    void aNewTitleIsScrobbledOnlyWithTheSettingAndASessionKey_data()
    {
        QTest::addColumn<bool>("scrobble");
        QTest::addColumn<QString>("sessionKey");
        QTest::addColumn<int>("requests");
        // Only the setting and the key together lead to a request. Each of the other rows takes
        // one of them away.
        QTest::newRow("both") << true << "key" << 1;
        QTest::newRow("no session key") << true << "" << 0;
        QTest::newRow("setting off") << false << "key" << 0;
    }

    void aNewTitleIsScrobbledOnlyWithTheSettingAndASessionKey()
    {
        QFETCH(bool, scrobble);
        QFETCH(QString, sessionKey);
        QFETCH(int, requests);
        AppSettings& settings = AppSettings::instance();
        settings.SetScrobbleLastFM(scrobble);
        settings.SetLastFMSessionKey(sessionKey);
        // After the settings' first use, which sets the built-in address.
        const QString service = m_lastFM.url().toString().chopped(1);
        BASS::LastFM::setServiceUrls(service, service);
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Scrobbled Radio"), {radioUrl()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // The event carries only the stream, so the title has to be on the stream before the event
        // is sent.
        stream->setArtistTitle(QStringLiteral("Singer"), QStringLiteral("Song"));

        EventNewMetaData event(stream);
        QCoreApplication::sendEvent(&window, &event);
        // That nothing is sent can only be shown by waiting a while. 1500 ms is the price of each
        // such row, so a longer wait slows the run without making a passing row fail.
        if (requests == 0) {
            QVERIFY(!m_lastFM.waitForRequests(1, 1500));
            return;
        }
        QVERIFY(m_lastFM.waitForRequests(1, 20000));
        const QByteArray body = m_lastFM.lastRequest().body;
        QVERIFY(body.contains("track=Song"));
        // The 0 tells the service that the station picked the song, not the listener.
        QVERIFY(body.contains("ChosenByUser=0"));
        window.stopStation(stream, false, false);
    }

    // Follows a title through slot_bassEvent(): a metadata code makes the window post itself an
    // EventNewMetaData, but only when the title is accepted. The counter sees the events as
    // sendPostedEvents() delivers them.
    void anAcceptedTitlePostsTheLookUpEvent()
    {
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Titled Radio"), {radioUrl()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        EventCounter counter(window, EventNewMetaData::kType);
        // Only the events posted below are delivered here; the radio's own
        // titles wait for the event loop.
        QCoreApplication::sendPostedEvents(&window, EventNewMetaData::kType);
        // The call above has flushed what the radio's own titles had already posted. The count
        // starts from zero after that, so the 1 expected below belongs to Singer and Song.
        counter.count = 0;
        stream->GetSong().SetArtist(QStringLiteral("Singer"));
        stream->GetSong().SetTitle(QStringLiteral("Song"));
        window.slot_bassEvent(stream, BASS::WM_BASS_METADATA, 0);
        QCoreApplication::sendPostedEvents(&window, EventNewMetaData::kType);
        QCOMPARE(counter.count, 1);
        // An artist that holds a web address is taken for advertising and not for a title. The
        // title is still Song, so the artist alone is the reason why the count stays at 1.
        stream->GetSong().SetArtist(QStringLiteral("Visit www.example"));
        window.slot_bassEvent(stream, BASS::WM_BASS_METADATA, 0);
        QCoreApplication::sendPostedEvents(&window, EventNewMetaData::kType);
        QCOMPARE(counter.count, 1);
        window.stopStation(stream, false, false);
    }

    void eventsOfAnAbortedStreamAndUnknownCodesChangeNothing_data()
    {
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<uint>("code");
        // The casts matter: Qt Test compares the type of each value with that of its column and
        // stops the run when they differ.
        QTest::newRow("aborted, connect failed") << true << uint(BASS::WM_BASS_CONNECT_FAILED);
        QTest::newRow("aborted, stopped") << true << uint(BASS::WM_BASS_STOPPED);
        QTest::newRow("recording error") << false << uint(BASS::WM_BASS_RECORDING_ERROR);
        QTest::newRow("unknown code") << false << 0x8079u;
        QTest::newRow("outside the range") << false << 0x9000u;
    }

    void eventsOfAnAbortedStreamAndUnknownCodesChangeNothing()
    {
        QFETCH(bool, aborted);
        QFETCH(uint, code);
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Quiet Radio"), {radioUrl()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        const QString status = window.lblStatus->text();
        // The request only marks the stream and leaves it playing. That makes it visible whether
        // the slot ignores the code: a handled code would change the status or the label.
        if (aborted)
            stream->RequestCancel();
        window.slot_bassEvent(stream, code, 0);
        QCOMPARE(stream->GetStatus(), int(AppStream::STATUS_PLAYING));
        QCOMPARE(window.lblStatus->text(), status);
        // Takes the mark back so that stopStation() meets an ordinary playing stream. For rows
        // that never set it, the call changes nothing.
        stream->ClearCancelRequest();
        window.stopStation(stream, false, false);
    }

    void aStallChangesOnlyTheCurrentStream()
    {
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        window.setCurrentStream(streams.at(1), true);
        // The last argument tells the two sides of a stall apart: 0 means the data ran out, 1
        // means it flows again. For a stream that is not current the code is ignored, so its
        // status stays at playing.
        window.slot_bassEvent(streams.at(0), BASS::WM_BASS_STALLED, 0);
        QCOMPARE(streams.at(0)->GetStatus(), int(AppStream::STATUS_PLAYING));
        window.slot_bassEvent(streams.at(1), BASS::WM_BASS_STALLED, 0);
        QCOMPARE(streams.at(1)->GetStatus(), int(AppStream::STATUS_BUFFERING));
        // The same code with 1 brings the current stream from buffering back to playing.
        window.slot_bassEvent(streams.at(1), BASS::WM_BASS_STALLED, 1);
        QCOMPARE(streams.at(1)->GetStatus(), int(AppStream::STATUS_PLAYING));
    }

    // Runs against the real retry delays, so it takes more than ten seconds. A scheduled station
    // that refuses the connection is tried again as long as its 600 seconds last.
    void aRefusedScheduledStationIsRetried()
    {
        Saffrel window;
        const QString refused = QStringLiteral("http://127.0.0.1:%1/live").arg(TestSupport::closedLoopbackPort());
        const Preset preset = station(QStringLiteral("Refused Radio"), {refused});
        QElapsedTimer clock;
        clock.start();
        EventConnectSchedule event(scheduleFor(preset, false, 0));
        QCoreApplication::sendEvent(&window, &event);

        QTRY_COMPARE_WITH_TIMEOUT(logCount(window, QStringLiteral("Retrying Connect")), 1, 20000);
        // The retries are counted for the stream that belongs to the station, and the number
        // agrees with the single log line so far.
        QCOMPARE(window.retryCount(window.streamManager().findByStationId(preset.stationId())), 1);
        // Twice after 5000 ms, then the 1000 ms stage begins.
        QTRY_COMPARE_WITH_TIMEOUT(logCount(window, QStringLiteral("Retrying Connect")), 3, 40000);
        // Two waits of 5000 ms lie before the third line, 2 x 5000 = 10000. Shorter delays would
        // write the line earlier and fail here.
        QVERIFY(clock.elapsed() >= 10000);
        // The first line comes from the event sent above. The count goes on rising with the
        // retries, which shows that they connect as a schedule too and not as a plain station.
        QTRY_COMPARE_WITH_TIMEOUT(logCount(window, QStringLiteral("Scheduled - play only")), 3, 20000);
        window.stopStreams(false, false);
    }

    void retriesEndWithTheSchedule()
    {
        Saffrel window;
        const QString refused = QStringLiteral("http://127.0.0.1:%1/live").arg(TestSupport::closedLoopbackPort());
        const Preset preset = station(QStringLiteral("Short Radio"), {refused});
        Dravik::Schedule schedule = scheduleFor(preset, false, 0);
        // The second is over before the first 5000 ms wait ends. That is why at most one retry
        // line may appear before the failure is final.
        schedule.duration = 1;
        EventConnectSchedule event(schedule);
        QCoreApplication::sendEvent(&window, &event);

        QTRY_VERIFY_WITH_TIMEOUT(window.lblStatus->text().startsWith(QStringLiteral("Short Radio failed (")), 30000);
        QVERIFY(logCount(window, QStringLiteral("Retrying Connect")) <= 1);
        QVERIFY(!window.streamManager().connectingStream());
    }

    // Here the server does answer, but with a page in place of audio. This is a final failure,
    // unlike a refused connection: trying again would only bring the same page.
    void aStationThatSendsNoAudioIsNotReconnected()
    {
        IcyTestServer page;
        // The radio's own name differs from the station's. The label must begin with Radio X, the
        // name the user gave it.
        QVERIFY(startRadio(page, "Page Radio"));
        page.setMode(IcyTestServer::Mode::Html);
        Saffrel window;
        AppStream* stream =
            window.connectStation(station(QStringLiteral("Radio X"), {page.url(QStringLiteral("/")).toString()}),
                                  asGiven());
        QVERIFY(stream);
        QTRY_VERIFY_WITH_TIMEOUT(window.lblStatus->text().startsWith(QStringLiteral("Radio X failed (")), 20000);
        QVERIFY(!window.streamManager().connectingStream());
        QCOMPARE(logCount(window, QStringLiteral("Retrying Connect")), 0);
    }

    // A schedule without an end (0) records till the user stops it.
    void aStationWhoseServerClosesIsReconnected_data()
    {
        // A plain station is always reconnected. For a schedule the duration decides: 0 has no
        // end, 600 has time left and -1 has none. Even the -1 schedule connects and plays at
        // first, and only the reconnect is left out.
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("reconnects");
        QTest::newRow("station") << false << 0 << true;
        QTest::newRow("schedule without an end") << true << 0 << true;
        QTest::newRow("schedule with time left") << true << 600 << true;
        QTest::newRow("schedule without time left") << true << -1 << false;
    }

    void aStationWhoseServerClosesIsReconnected()
    {
        QFETCH(bool, scheduled);
        QFETCH(int, duration);
        QFETCH(bool, reconnects);
        IcyTestServer closing;
        QVERIFY(startRadio(closing, "Closing Radio"));
        Saffrel window;
        const Preset preset = station(QStringLiteral("Closing Radio"), {closing.url(QStringLiteral("/")).toString()});
        if (scheduled) {
            Dravik::Schedule schedule = scheduleFor(preset, false, 0);
            schedule.duration = duration;
            EventConnectSchedule event(schedule);
            QCoreApplication::sendEvent(&window, &event);
        } else {
            window.connectStation(preset, asGiven());
        }
        AppStream* stream = window.streamManager().findByStationId(preset.stationId());
        QVERIFY(stream && waitForPlaying(stream));
        // The connect so far has made requests of its own, so the reconnect is recognised by one
        // more than this number.
        const int before = closing.requests().size();
        // The server ends the transfer while the station plays. The engine then reports the end,
        // and the window writes its log line before it decides on a reconnect.
        closing.dropConnections();
        QTRY_COMPARE_WITH_TIMEOUT(logCount(window, QStringLiteral("Station finished!")), 1, 30000);
        // The wait is long where a request must come and 3000 ms where none may come, because the
        // second case always uses up its whole time.
        QCOMPARE(closing.waitForRequests(before + 1, reconnects ? 20000 : 3000), reconnects);
        window.stopStreams(false, false);
    }

    // The engine reports the end from its own thread, so the report can
    // come after the user's stop: that stream is not reconnected.
    void aStationStoppedBeforeItsEndArrivesIsNotReconnected()
    {
        IcyTestServer closing;
        QVERIFY(startRadio(closing, "Stopped Radio"));
        // Has to exist before a message box can open. The empty list at the end shows that the
        // late report did not bother the user with one.
        ModalBoxHelper boxes;
        Saffrel window;
        const Preset preset = station(QStringLiteral("Stopped Radio"), {closing.url(QStringLiteral("/")).toString()});
        AppStream* stream = window.connectStation(preset, asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        const int before = closing.requests().size();
        window.stopStation(stream, false, false);
        // The channel is gone, which is how the late report can be told from a real end of the
        // station.
        QVERIFY(!stream->GetHChannel());
        // Emitted by hand to get the order for certain: first the stop, then the report. With the
        // engine's own report the order would depend on timing.
        emit stream->sig_bassEvent(stream, BASS::WM_BASS_FINISHED, 0);
        QCOMPARE(closing.waitForRequests(before + 1, 3000), false);
        QCOMPARE(logCount(window, QStringLiteral("Station finished!")), 0);
        QCOMPARE(boxes.texts(), QStringList());
    }

    void aStationSilentTooLongIsReconnected_data()
    {
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("station") << false << "Posting reconnect";
        QTest::newRow("schedule") << true << "Posting reconnect for schedule";
    }

    void aStationSilentTooLongIsReconnected()
    {
        QFETCH(bool, scheduled);
        QFETCH(QString, logLine);
        Saffrel window;
        const Preset preset = station(QStringLiteral("Silent Radio"), {radioUrl()});
        if (scheduled) {
            EventConnectSchedule event(scheduleFor(preset, false, 0));
            QCoreApplication::sendEvent(&window, &event);
        } else {
            window.connectStation(preset, asGiven());
        }
        AppStream* stream = window.streamManager().findByStationId(preset.stationId());
        QVERIFY(stream && waitForPlaying(stream));
        const int before = m_radio.requests().size();
        // Calls the slot that follows a long silence, so the test need not wait for one. Both log
        // lines are written before it returns, while the new request to the radio comes later.
        window.slot_stream_TimedOut(stream);
        QCOMPARE(logCount(window, QStringLiteral("Station timed out!")), 1);
        QCOMPARE(logCount(window, logLine), 1);
        QVERIFY(m_radio.waitForRequests(before + 1, 20000));
        window.stopStreams(false, false);
    }

    void aDownloadedPlaylistOrPageNamesTheAddress_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<QString>("statusLine");
        // This row and the next differ only in the x before the page. With it the link is
        // followed; a page that begins directly with its title yields no address.
        QTest::newRow("redirect page") << QByteArray("x<title>302 Found</title><a href=\"RADIO\">moved</a>") << 200
                                       << true << QString();
        QTest::newRow("redirect page at the start")
            << QByteArray("<title>302 Found</title><a href=\"RADIO\">moved</a>") << 200 << false
            << QStringLiteral("No valid URL found");
        // Text around the address does no harm: the unusable first line is passed over and the
        // second one is played.
        QTest::newRow("a line with an address") << QByteArray("garbage\r\nRADIO\r\n") << 200 << true << QString();
        // An address in a downloaded list comes from outside, so it must not be able to open a
        // file of the user's. The line is refused and counts as no address.
        QTest::newRow("a local file is never taken") << QByteArray("file:///etc/passwd\n") << 200 << false
                                                     << QStringLiteral("No valid URL found");
        // A failed download has a message of its own, so it can be told from a reply that was read
        // but named nothing to play.
        QTest::newRow("not found") << QByteArray() << 404 << false
                                   << QStringLiteral("Failed to download station information.<br><br>");
    }

    void aDownloadedPlaylistOrPageNamesTheAddress()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(bool, plays);
        QFETCH(QString, statusLine);
        LocalHttpServer web;
        QVERIFY(web.start());
        // The rows carry the word RADIO, and the running test radio's address takes its place
        // here. A row without the word passes through unchanged. The same server serves the page
        // or list as the station's only address.
        HttpRoute route = HttpRoute::text(reply.replace("RADIO", radioUrl().toUtf8()), "text/html");
        route.status = status;
        web.route("/list.m3u", route);
        Saffrel window;
        AppStream* stream = window.connectStation(
            station(QStringLiteral("Listed Radio"), {web.url(QStringLiteral("/list.m3u")).toString()}), asGiven());
        QVERIFY(stream);
        if (plays) {
            QVERIFY(waitForPlaying(stream));
            // The stream now carries the address that was found in the reply, not the one of the
            // list it was given.
            QCOMPARE(stream->GetURL(), radioUrl());
            window.stopStation(stream, false, false);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(window.lblStatus->text().startsWith(statusLine), 20000);
        QVERIFY(!stream->GetHChannel());
    }

    void aStationLookUpConnectsTheAddressItNames_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("playlist");
        // The look-up may return several addresses joined by a bar. Only the part before the first
        // bar is played.
        QTest::newRow("cut at the bar") << "RADIO|second" << false;
        QTest::newRow("a playlist") << "PLAYLIST" << true;
        QTest::newRow("a web player page") << "PAGE" << false;
    }

    void aStationLookUpConnectsTheAddressItNames()
    {
        QFETCH(QString, address);
        QFETCH(bool, playlist);
        LocalHttpServer web;
        QVERIFY(web.start());
        web.route("/radio.pls", HttpRoute::text("[playlist]\nNumberOfEntries=1\nFile1=" + radioUrl().toUtf8() + "\n",
                                                "audio/x-scpls"));
        // The words are matched with their case, so the lower-case paths of the inserted addresses
        // are not changed by the replacements that follow.
        address.replace(QStringLiteral("RADIO"), radioUrl());
        address.replace(QStringLiteral("PLAYLIST"), web.url(QStringLiteral("/radio.pls")).toString());
        address.replace(QStringLiteral("PAGE"), web.url(QStringLiteral("/webplayer/station1")).toString());
        // The page's address begins with the value written to the settings file below, and the
        // page itself names the stream in g_mmsURL.
        web.route("/webplayer/station1",
                  HttpRoute::text("<script>var g_mmsURL = \"" + radioUrl().toUtf8() + "\";</script>", "text/html"));
        // Read from the shared settings file at each use.
        StorageTest::writeIni(AppSettings::instance().dataFolder() + QStringLiteral("/Ondrel/Velmora.ini"),
                              QStringLiteral("Services/WebPlayerPage"), web.url(QStringLiteral("/webplayer")).toString());
        // The address is escaped before it goes into the XML, because a bare ampersand in it would
        // make the document invalid.
        const QString xml = QStringLiteral("<stations><RadioStations><StationID>L1</StationID><StationName>Looked Up"
                                           "</StationName><RadioStreams><StreamID>L1-1</StreamID><URL>%1</URL>"
                                           "<Bitrate>128</Bitrate><StreamType>1</StreamType></RadioStreams>"
                                           "</RadioStations></stations>")
                                .arg(address.toHtmlEscaped());
        web.route("/station.xml", HttpRoute::text(xml.toUtf8(), "text/xml"));
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Looked Up"), {radioUrl()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // The station is played once and stopped, which leaves an idle stream that knows its
        // station. The wait for the channel to go makes sure that the playing status awaited later
        // comes from the look-up.
        window.stopStation(stream, false, false);
        QTRY_VERIFY(!stream->GetHChannel());

        stream->DownloadStationURL(web.url(QStringLiteral("/station.xml")).toString());
        // The final address is the same one the station had before, so it cannot show which way
        // was taken. The request for the list proves that the playlist was really read.
        if (playlist)
            QTRY_VERIFY_WITH_TIMEOUT(!web.requests().isEmpty() && web.lastRequest().path() == "/radio.pls", 20000);
        QTRY_COMPARE_WITH_TIMEOUT(stream->GetStatus(), int(AppStream::STATUS_PLAYING), 20000);
        QCOMPARE(stream->GetURL(), radioUrl());
        window.stopStation(stream, false, false);
    }

    void playWithoutACurrentStreamDoesNothing()
    {
        Saffrel window;
        window.slot_Play();
        QVERIFY(!window.streamManager().connectingStream());
        QVERIFY(!window.currentStream());
    }

    void theToggleWithControlStopsTheOthersAndStartsNone()
    {
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        window.setCurrentStream(streams.at(1), true);
        // slot_TogglePlay() has no parameter for the modifier, so the key is held down on the
        // window around the call. It must be released again, or the modifier would stay set for
        // later tests.
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        window.slot_TogglePlay();
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        // Control turns the toggle round: the other stream is stopped and the current one, which a
        // plain toggle would act on, goes on playing.
        QTRY_VERIFY_WITH_TIMEOUT(!streams.at(0)->GetHChannel(), 20000);
        QVERIFY(streams.at(1)->GetHChannel());
        QCOMPARE(window.streamManager().activeCount(true), 1);
    }

    void pauseHoldsAFileAndLeavesANetworkStreamPlaying()
    {
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Paused Radio"), {radioUrl()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // A station that plays can be shared.
        QTRY_VERIFY(window.actionShare->isEnabled());
        // A network stream cannot be held without falling behind the broadcast, so the call leaves
        // it playing. For the file below, one call pauses and the next resumes.
        window.slot_Pause();
        QVERIFY(!stream->IsPaused());
        QVERIFY(stream->IsPlaying());
        window.stopStation(stream, false, false);

        QVERIFY(window.playFile(TestSupport::MediaFixtures::path(TestSupport::MediaFixtures::Mp3), QStringLiteral("Tone")));
        // playFile() makes the new stream the current one, and that is the stream slot_Pause()
        // acts on.
        AppStream* file = window.currentStream();
        QVERIFY(file && file->IsLocalFile());
        QTRY_VERIFY_WITH_TIMEOUT(file->IsPlaying(), 20000);
        window.slot_Pause();
        QTRY_VERIFY(file->IsPaused());
        window.slot_Pause();
        QTRY_VERIFY(file->IsPlaying());
    }


    // The station is put in three places first: the database, the favourites in memory and the
    // first quick preset. One slot_streamUpdated() call must then reach the database and the quick
    // presets file.
    void aChangedStreamIsSavedInTheQuickPresetsAndTheFavourites()
    {
        Saffrel window;
        Preset favourite = station(QStringLiteral("Edited Radio"), {radioUrl()});
        StationFavoritesDatabase::instance().saveStation(&favourite, 0);
        Saffrel::favoriteStations().addStation(favourite);
        // setAt() needs a slot that exists, so an empty list first gets three.
        if (Saffrel::presets().count() == 0)
            Saffrel::presets().createEmpty(3);
        QCOMPARE(Saffrel::presets().setAt(0, favourite), 0);
        // Both lists are static and shared by all windows, so they are emptied on each way out of
        // the test.
        const auto forget = qScopeGuard([] {
            Saffrel::favoriteStations().stations().clear();
            Saffrel::presets().clearAt(0, true);
        });

        // The copy keeps the station id. The changed address is therefore matched to the stored
        // station and not taken for a new one.
        Preset edited(favourite);
        const QString moved = QStringLiteral("http://127.0.0.1:9/edited");
        edited.setCurrentUrl(moved);
        Preset other = station(QStringLiteral("Listed Radio"), {QStringLiteral("http://127.0.0.1:9/listed")});
        // The views take the streams from the announcement, favourite or not.
        QStringList announced;
        const QMetaObject::Connection told = connect(&StationEvents::instance(), &StationEvents::streamsChanged,
                                                     this, [&announced](const Preset& station) {
                                                         announced << station.stationId() + " " + station.currentUrl();
                                                     });
        // Three calls but two announcements: the favourite and the stranger are both reported, in
        // this order, while null is ignored.
        window.slot_streamUpdated(&edited);
        window.slot_streamUpdated(&other);
        window.slot_streamUpdated(nullptr);
        // The lambda writes to a local list, but its context object is the test itself, which
        // lives longer. The connection must end before the list does.
        disconnect(told);
        QCOMPARE(announced, QStringList({favourite.stationId() + " " + moved,
                                         other.stationId() + " http://127.0.0.1:9/listed"}));

        // Read from disk, so a change made only to the list in memory would not pass.
        QFile file(Saffrel::presets().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(moved.toUtf8()));
        QList<Preset*> rows;
        StationFavoritesDatabase::instance().selectAll(rows);
        QStringList urls;
        for (Preset* row : qAsConst(rows)) {
            if (row->stationId() == favourite.stationId())
                urls << row->currentUrl();
        }
        qDeleteAll(rows);
        // Exactly one address means that the row was updated in place. A second row for the same
        // station would show up here as a second entry.
        QCOMPARE(urls, QStringList{moved});
    }


    void afterAnotherErrorTheStationsNextStreamIsTried()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        HttpRoute silent;
        // With -1 the route never answers, so the first stream ends in a timeout rather than in a
        // refused connection.
        silent.silentRequests = -1;
        web.route("/silent", silent);
        const DWORD timeout = BASS::CBass::GetConfig(BASS_CONFIG_NET_TIMEOUT);
        // Shortens the engine's network timeout to one second so that the silent stream fails
        // soon. The value holds for the whole process, so the guard puts it back even when a check
        // fails.
        BASS::CBass::SetConfig(BASS_CONFIG_NET_TIMEOUT, 1000);
        const auto restore = qScopeGuard([timeout] { BASS::CBass::SetConfig(BASS_CONFIG_NET_TIMEOUT, timeout); });
        Saffrel window;
        const Preset preset =
            station(QStringLiteral("Two Stream Radio"), {web.url(QStringLiteral("/silent")).toString(), radioUrl()});
        QVERIFY(window.connectStation(preset, asGiven()));

        // Searches by address because the second stream need not play in the object that
        // connectStation() returned. The station id below ties it to the same station.
        QTRY_VERIFY_WITH_TIMEOUT(playingAt(window, radioUrl()), 30000);
        QCOMPARE(playingAt(window, radioUrl())->GetStationID(), preset.stationId());
        // Moving on to the next stream is not a retry of the first, so no retry line is written.
        QCOMPARE(logCount(window, QStringLiteral("Retrying Connect")), 0);
        window.stopStreams(false, false);
    }

    void aStopMenuEntryStopsOnlyAStreamThatStillPlays()
    {
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        window.stopStation(streams.at(0), false, false);
        QTRY_VERIFY(!streams.at(0)->GetHChannel());

        QAction entry(nullptr);
        // A menu entry carries its stream as a 64-bit number made from the pointer. This one names
        // a stream that has already stopped, as happens when a station ends while the menu is
        // open.
        entry.setData(QVariant::fromValue(quint64(reinterpret_cast<quintptr>(streams.at(0)))));
        window.slot_stopAllMenu(&entry);
        // The stale entry must do nothing, above all not stop the stream that still plays.
        QVERIFY(streams.at(1)->GetHChannel());
        entry.setData(QVariant::fromValue(quint64(reinterpret_cast<quintptr>(streams.at(1)))));
        window.slot_stopAllMenu(&entry);
        QTRY_VERIFY_WITH_TIMEOUT(!streams.at(1)->GetHChannel(), 20000);
    }

    void aStationEventReusesTheOpenStreamOfTheStation()
    {
        Saffrel window;
        const Preset preset = station(QStringLiteral("Reused Radio"), {radioUrl()});
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* open = window.connectStation(preset, asGiven());
        QVERIFY(open && waitForPlaying(open));
        window.setCurrentStream(streams.at(0), true);

        EventConnectPreset event(preset, 0, false);
        QCoreApplication::sendEvent(&window, &event);
        // The current place moves to the stream that was open all along. The count stays at 2
        // because no third stream was opened for the station, although both streams come from the
        // same radio.
        QCOMPARE(window.currentStream(), open);
        QCOMPARE(window.streamManager().activeCount(true), 2);
        window.stopStreams(false, false);
    }


    void aTuneInStationIsReadBackWithTheStreamItOpened_data()
    {
        QTest::addColumn<bool>("tuneIn");
        QTest::newRow("a TuneIn address") << true;
        QTest::newRow("any other address") << false;
    }

    void aTuneInStationIsReadBackWithTheStreamItOpened()
    {
        QFETCH(bool, tuneIn);
        LocalHttpServer web;
        QVERIFY(web.start());
        web.route("/tune.pls", HttpRoute::text("[playlist]\nNumberOfEntries=1\nFile1=" + radioUrl().toUtf8() + "\n",
                                               "audio/x-scpls"));
        const QString shared = AppSettings::instance().dataFolder() + QStringLiteral("/Ondrel/Velmora.ini");
        // The station counts as one of TuneIn when its address begins with this setting. In the
        // other row the setting is empty, so the same address is an ordinary playlist.
        StorageTest::writeIni(shared, QStringLiteral("Services/TuneIn"),
                              tuneIn ? web.url(QStringLiteral("/")).toString() : QString());
        // The settings file is shared with the other tests, so the entry is emptied again on each
        // way out.
        const auto restore = qScopeGuard([shared] { StorageTest::writeIni(shared, QStringLiteral("Services/TuneIn"), QString()); });
        Saffrel window;
        const QString address = web.url(QStringLiteral("/tune.pls")).toString();
        AppStream* stream = window.connectStation(station(QStringLiteral("Tuned Radio"), {address}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));

        Preset read;
        window.slot_GetCurrentStream(read);
        // Only the TuneIn station is read back with the address its playlist led to. Any other
        // station keeps the address it was given, though both rows play the same radio.
        QCOMPARE(read.currentUrl(), tuneIn ? radioUrl() : address);
        QCOMPARE(read.streamCount(), 1);
        window.stopStation(stream, false, false);
    }


    // playPlaylistTrack() returns only when the look-up has ended, so the cancel has to come from
    // within. The timer fires in the event loop that runs during the wait, and the silent route
    // keeps the look-up waiting until then.
    void cancelEndsTheLookUpTheWindowWaitsFor()
    {
        LocalHttpServer feed;
        QVERIFY(feed.start());
        HttpRoute silent;
        silent.silentRequests = -1;
        feed.route("/feeds/api/videos/", silent);
        const QString shared = AppSettings::instance().dataFolder() + QStringLiteral("/Ondrel/Velmora.ini");
        StorageTest::writeIni(shared, QStringLiteral("Services/VideoFeed"), feed.url(QStringLiteral("/")).toString());
        const auto restore = qScopeGuard([shared] { StorageTest::writeIni(shared, QStringLiteral("Services/VideoFeed"), QString()); });
        Saffrel window;
        bool shownWhileWaiting = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            // Cancels only once the request has reached the server, so that the look-up is
            // certainly under way.
            if (feed.requests().isEmpty())
                return;
            // Stopped before the cancel, so that a further tick cannot cancel a second time.
            poll.stop();
            // The window is never shown, and isVisible() would be false for each of its children.
            // isHidden() tells whether the button itself was hidden.
            shownWhileWaiting = !window.btCancel->isHidden();
            window.slot_Cancel();
        });
        poll.start(20);

        BASS::TrackInfo track;
        track.SetVideo(true);
        track.SetArtist(QStringLiteral("Singer"));
        track.SetTitle(QStringLiteral("Song"));
        window.playPlaylistTrack(&track, true, false);
        // True only if the timer ran while the call was waiting, so it also proves that the cancel
        // came from there.
        QVERIFY(shownWhileWaiting);
        // Ended by the cancel, not by a failed transfer.
        QCOMPARE(window.lblInfo->text(), QStringLiteral("Video not found"));
        QVERIFY(window.btCancel->isHidden());
        // The flag has to be cleared again, or the next look-up would begin as already cancelled.
        QVERIFY(!window.cancelRequested);
    }


    void nextAndPreviousCycleThePlayingStreams()
    {
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 3);
        QCOMPARE(streams.size(), 3);
        window.setCurrentStream(streams.at(0), true);
        const int first = streams.indexOf(window.currentStream());
        QCOMPARE(first, 0);

        // The order of the cycle is not assumed, only that next leaves the first stream and
        // previous comes back to it.
        window.slot_NextStream();
        AppStream* next = window.currentStream();
        QVERIFY(next != streams.at(0));
        window.slot_PrevStream();
        QCOMPARE(window.currentStream(), streams.at(0));
        // Three steps of either kind come round to the start again.
        for (int step = 0; step < 3; ++step)
            window.slot_lblNextStationMouseButtonLeft(nullptr, QPoint());
        // With three streams, three steps forward lead through the other two and back. A step that
        // skipped a stream or stopped at the end would finish elsewhere.
        QCOMPARE(window.currentStream(), streams.at(0));
        // The label and the slot move by the same step: one back by the label and one forward by
        // the slot cancel out.
        window.slot_lblPrevStationMouseButtonLeft(nullptr, QPoint());
        window.slot_NextStream();
        QCOMPARE(window.currentStream(), streams.at(0));
        window.stopStreams(false, false);
    }

    // Only a connect the user asked for takes the current place: one in
    // the background plays unheard beside the current station.
    void aBackgroundConnectNeverTakesTheCurrentPlace_data()
    {
        QTest::addColumn<bool>("firstOpen");
        QTest::newRow("beside a current station") << true;
        QTest::newRow("with nothing else playing") << false;
    }

    void aBackgroundConnectNeverTakesTheCurrentPlace()
    {
        QFETCH(bool, firstOpen);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        if (!firstOpen)
            window.stopStation(streams.at(0), false, false);
        // Works on a copy of the usual options, so background is the only thing that differs from
        // a connect the user asked for.
        Saffrel::ConnectOptions options = asGiven();
        options.background = true;
        const QString url = m_radio.url(QStringLiteral("/background")).toString();
        AppStream* background = window.connectStation(station(QStringLiteral("Background Radio"), {url}), options);
        QVERIFY(background && waitForPlaying(background));
        // The stopped station's stream object may be the one that connects.
        QCOMPARE(window.currentStream() == background, !firstOpen);
        // Muted only while another station is current. With nothing else playing, silence would
        // serve no one, so the stream is heard.
        QCOMPARE(background->IsChannelMuted(), firstOpen);
        // The mark belongs to the connect, not to the stream. Once the station plays it is gone.
        QVERIFY(!background->isBackground());
        window.stopStreams(false, false);
    }

    void theArtistInformationSearchShowsTheSearchingPicture_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("searching");
        QTest::newRow("artist information starts") << int(BASS::CoverArt::COVER_ART_ARTIST_INFO_START) << true;
        QTest::newRow("a step ends") << int(BASS::CoverArt::COVER_ART_STEP_END) << false;
        QTest::newRow("artist information ends") << int(BASS::CoverArt::COVER_ART_ARTIST_INFO_END) << false;
    }

    void theArtistInformationSearchShowsTheSearchingPicture()
    {
        QFETCH(int, type);
        QFETCH(bool, searching);
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Pictured Radio"), {radioUrl()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // Clears what the connect may have left behind, so that the busy state checked below comes
        // from the one report that follows.
        window.slot_clearCoverArt();
        // The report is passed in directly and no search runs. Only the start of the artist search
        // sets the busy picture; the two end reports leave it off.
        window.slot_coverArtReady(stream, BASS::CoverArt::coverArtType(type));
        QCOMPARE(window.isCoverArtBusy(), searching);
        window.stopStation(stream, false, false);
    }


    void aWebsiteStreamStartsNoCoverArtLookUp_data()
    {
        QTest::addColumn<bool>("website");
        QTest::addColumn<int>("lookUps");
        QTest::newRow("station title") << false << 1;
        QTest::newRow("website now-playing") << true << 0;
    }

    void aWebsiteStreamStartsNoCoverArtLookUp()
    {
        QFETCH(bool, website);
        QFETCH(int, lookUps);
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Website Radio"), {radioUrl()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // initTestCase() turned look-ups off. They are turned on only now that the station plays,
        // so that titles which arrived during the connect do not start one.
        AppSettings::instance().SetDownloadCoverArt(true);
        const auto restore = qScopeGuard([] { AppSettings::instance().SetDownloadCoverArt(false); });
        // Marks the now-playing text as taken from the station's website. That alone separates the
        // two rows: the setting and the title are the same in both.
        stream->setWebsiteInfoFound(website);
        stream->GetSong().SetArtist(QStringLiteral("Singer"));
        stream->GetSong().SetTitle(QStringLiteral("Song"));

        QSignalSpy reports(stream, &BASS::BassQt::sig_coverArtReady);
        EventNewMetaData event(stream);
        QCoreApplication::sendEvent(&window, &event);
        // The signal's second argument is the kind of report. Other kinds may be among them, so
        // only the starts of a search are counted, each comparison adding 1 or 0.
        int started = 0;
        for (const QList<QVariant>& report : qAsConst(reports))
            started += report.at(1).value<BASS::CoverArt::coverArtType>() == BASS::CoverArt::COVER_ART_SEARCH_START;
        QCOMPARE(started, lookUps);
        stream->setWebsiteInfoFound(false);
        window.stopStation(stream, false, false);
    }

private:
    // Counts the window's events of one type as they are posted.
    class EventCounter : public QObject
    {
    public:
        // Watches the target through an event filter and must be in the same thread. Declared
        // after the window, it is destroyed first, and Qt then removes the filter by itself.
        EventCounter(QObject& target, QEvent::Type type)
            : m_type(type)
        {
            target.installEventFilter(this);
        }
        int count = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == m_type)
                ++count;
            // Returning false passes the event on, so the window handles it as usual and the
            // counting changes nothing.
            return false;
        }

    private:
        QEvent::Type m_type;
    };

    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    LocalHttpServer m_lastFM;
};

VELMORA_TEST_MAIN(TestSaffrelEvents)
#include "test_saffrel_events.moc"
