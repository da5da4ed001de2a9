/*
 * Drives a real main window against small local servers and checks what connecting leaves behind:
 * the stream returned, status texts, log lines, panes, settings and database rows. Every test
 * builds its own Saffrel window, while the servers, application settings, favourites list and
 * databases are shared by the whole run. Tests therefore put the settings and favourites they need
 * in place first, and cleanup() takes back only some of that. Much of the work finishes in later
 * event loop turns, so results that may lag are polled with the QTRY macros, and plain checks mark
 * what has to hold at once.
 */
#include "bassqt/station.h"
#include "player/panes/treerecentframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;

namespace {

// Returns -1 when the table has no row for the id, which keeps "absent" apart from a row whose
// count is 0. Tests rely on that to prove a station was never written.
int playCount(StationsDatabase& database, const QString& stationId)
{
    QList<Preset*> stations;
    database.selectAll(stations);
    int count = -1;
    for (Preset* preset : qAsConst(stations)) {
        // The loop does not stop at a match, so with duplicate ids the last row's count would be
        // returned.
        if (preset->stationId() == stationId)
            count = preset->playCount();
    }
    // selectAll() hands over heap objects that belong to the caller, and QList does not delete
    // what its pointers refer to.
    qDeleteAll(stations);
    return count;
}

// Looks at what the pane holds, not at the history table, so a test can tell a stale pane from a
// missing database row.
bool recentHolds(const TreeRecentFrame& pane, const QString& stationId)
{
    const QList<Preset::PresetPtr>& shown = pane.recentStations();
    return std::any_of(shown.cbegin(), shown.cend(),
                       [&stationId](const Preset::PresetPtr& station) { return station->stationId() == stationId; });
}

// A case-sensitive substring match, so callers can pass a fragment and ignore whatever else the
// log puts on the line.
bool logHas(const Saffrel& window, const QString& text)
{
    for (const QString& line : window.connectionLog()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

// Connecting stations and addresses from the main window.
class TestSaffrelConnect : public QObject
{
    Q_OBJECT
private slots:
    // The world is opened before any server starts. The radio has to be started before the
    // playlist route is set, because the reply is built here once with the text of radioUrl()
    // inside it.
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_second, "Second Radio"));
        QVERIFY(m_web.start());
        m_web.route("/radio.pls",
                    HttpRoute::text("[playlist]\nNumberOfEntries=1\nFile1=" + radioUrl().toUtf8() + "\n", "audio/x-scpls"));
    }
    void cleanupTestCase()
    {
        // Members are destroyed in reverse order of declaration, which would leave the world for
        // last, after the servers. Resetting it here ends it while they still exist.
        m_world.reset();
    }
    // Runs after each test and each data row, also when a check failed and returned early. It
    // restores multiple streams and empties the favourites in memory; database rows and the last
    // played station stay, so a test must not count on those being blank.
    void cleanup()
    {
        AppSettings::instance().SetMultipleStreams(true);
        Saffrel::favoriteStations().stations().clear();
    }

    void aFavouriteShowsItsStepsAndEntersTheHistory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("connecting");
        QTest::newRow("plain name") << "Velmora Jazz" << "Connecting (Velmora Jazz)...";
        // Dots inside the name are dropped while the three closing dots of the message stay:
        // "Jazz...FM" is shown as "JazzFM".
        QTest::newRow("name with dots") << "Jazz...FM" << "Connecting (JazzFM)...";
    }

    void aFavouriteShowsItsStepsAndEntersTheHistory()
    {
        QFETCH(QString, name);
        QFETCH(QString, connecting);
        Preset favourite = station(name, {radioUrl()});
        // The favourite goes into the database as well as the list in memory, because the play
        // count checked at the end is read from the database row.
        StationFavoritesDatabase::instance().saveStation(&favourite, 0);
        Saffrel::favoriteStations().addStation(favourite);
        Saffrel window;

        AppStream* stream = window.connectStation(favourite);
        QVERIFY(stream);
        // The recorder needs the stream, so it can only be attached once connectStation() has
        // returned.
        StatusRecorder status(window, stream);
        QVERIFY(waitForPlaying(stream));

        // Compares the whole list, so an extra, repeated or misplaced status text fails as well as
        // a missing one.
        QCOMPARE(status.texts,
                 (QStringList{QStringLiteral("Downloading... ") + radioUrl(), connecting, QStringLiteral("Playing")}));
        QCOMPARE(window.currentStream(), stream);
        QVERIFY(Saffrel::recentStations().find(favourite.stationId()));
        // The last station and the databases are written in the turns after the start.
        QTRY_COMPARE_WITH_TIMEOUT(AppSettings::instance().GetLastPlayedStation(), favourite.stationId(), 5000);
        // Until the history row is written playCount() gives -1, so the poll runs from -1 to 1. A
        // count of 2 would mean that one start was counted twice.
        QTRY_COMPARE_WITH_TIMEOUT(playCount(StationHistoryDatabase::instance(), favourite.stationId()), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(playCount(StationFavoritesDatabase::instance(), favourite.stationId()), 1, 5000);
        QVERIFY(logHas(window, QStringLiteral("Playing started")));
        // The engine's own lines go to the same log.
        QVERIFY(logHas(window, QStringLiteral("Attempting connection")));
        QVERIFY(logHas(window, QStringLiteral("Connection succeeded")));
    }

    // The pane was filled before; the history entry fills it again.
    void aPlayedStationShowsInRecentlyPlayedAtOnce()
    {
        Preset favourite = station("Recent Radio", {radioUrl()});
        Saffrel window;
        WindowTesting::openPanes(window);
        auto* recent = qobject_cast<TreeRecentFrame*>(window.paneOfType(TreeTabsFrame::RecentPane));
        QVERIFY(recent);
        // Fills the pane before the station is played. The check that follows shows the station is
        // not there yet, so finding it later can only come from this start.
        window.updateRecentPane(false);
        QVERIFY(!recentHolds(*recent, favourite.stationId()));
        AppStream* stream = window.connectStation(favourite);
        QVERIFY(stream);
        QVERIFY(waitForPlaying(stream));
        // Deliberately not polled: the pane must already hold the station when waitForPlaying()
        // returns.
        QVERIFY(recentHolds(*recent, favourite.stationId()));
    }

    // The history is written on a thread of its own: a start's write still
    // on its way when the user clears the history must not bring it back.
    // The writes land in order, so once a later start's row is there, the
    // cleared one's write is done too.
    void clearingTheHistoryRightAfterAStartLeavesTheStationOut()
    {
        Saffrel window;
        const Preset cleared = station(QStringLiteral("Cleared Radio"), {radioUrl()});
        AppStream* stream = window.connectStation(cleared, asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // The helper has to exist with its answer set before the slot runs, since the question is
        // answered while the slot is still waiting on it.
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        window.slot_treeTabsFrameClearContents(TreeTabsFrame::RecentPane);
        const Preset kept = station(QStringLiteral("Kept Radio"), {m_second.url(QStringLiteral("/")).toString()});
        AppStream* next = window.connectStation(kept, asGiven());
        QVERIFY(next && waitForPlaying(next));
        QTRY_COMPARE_WITH_TIMEOUT(playCount(StationHistoryDatabase::instance(), kept.stationId()), 1, 5000);
        QCOMPARE(playCount(StationHistoryDatabase::instance(), cleared.stationId()), -1);
    }

    void theStationThatPlaysIsReusedWithoutALogLine()
    {
        Saffrel window;
        const Preset preset = station(QStringLiteral("Reused Radio"), {radioUrl()});
        AppStream* stream = window.connectStation(preset, asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // Counted after the stream plays, so the lines of the first connect are included and any
        // growth comes from the second.
        const int lines = window.connectionLog().size();

        // Starts as the opposite of the expected value, so the check passes only if
        // connectStation() really writes to it.
        bool wasOpen = false;
        QCOMPARE(window.connectStation(preset, asGiven(&wasOpen)), stream);
        QVERIFY(wasOpen);
        QCOMPARE(window.connectionLog().size(), lines);
        QCOMPARE(window.currentStream(), stream);
    }

    void anOpenStreamWithoutChannelConnectsAgain()
    {
        Saffrel window;
        const Preset preset = station(QStringLiteral("Stopped Radio"), {radioUrl()});
        AppStream* stream = window.connectStation(preset, asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        window.stopStation(stream, false, false);
        // Waits until the channel handle is gone. Connecting earlier could still meet the playing
        // stream, which is the reuse case of the test above.
        QTRY_VERIFY(!stream->GetHChannel());

        bool wasOpen = true;
        AppStream* again = window.connectStation(preset, asGiven(&wasOpen));
        QVERIFY(again);
        QVERIFY(!wasOpen);
        QVERIFY(waitForPlaying(again));
    }

    // Both records are built from the same name and first address, but only the favourite has the
    // second, working one. Connecting the older copy must give a stream with the favourite's two
    // addresses, set to radioUrl().
    void anOlderCopyOfAFavouritePlaysTheFavouritesStream()
    {
        Preset favourite = station(QStringLiteral("Moved Radio"), {m_web.url(QStringLiteral("/gone")).toString()});
        PresetStream moved;
        moved.setUrl(radioUrl());
        favourite.addStreamCopy(moved, true);
        Saffrel::favoriteStations().addStation(favourite);
        const Preset older = station(QStringLiteral("Moved Radio"), {m_web.url(QStringLiteral("/gone")).toString()});
        Saffrel window;

        AppStream* stream = window.connectStation(older);
        QVERIFY(stream);
        QCOMPARE(stream->GetStation().GetURL(), radioUrl());
        QCOMPARE(stream->GetStation().GetStreams().size(), 2);
        QVERIFY(waitForPlaying(stream));
    }

    void aWebsiteStationOpensInTheBrowser_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("website") << "Website";
        QTest::newRow("mp4") << "MP4";
    }

    void aWebsiteStationOpensInTheBrowser()
    {
        QFETCH(QString, type);
        // Must be in place before the connect, so that the http address lands in browser.opened.
        TestSupport::UrlCatcher browser({QStringLiteral("http")});
        Saffrel window;
        const QString site = m_web.url(QStringLiteral("/site")).toString();
        // A null return is the expected result here: the address is handed to the browser, and the
        // last check makes sure no half-open stream is left connecting.
        QVERIFY(!window.connectStation(station(QStringLiteral("Site Radio"), {site}, type)));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(site)});
        QVERIFY(!window.streamManager().connectingStream());
    }

    // The first station keeps playing only when multiple streams are on and Ctrl is not held for a
    // connect made by the user. The third row has Ctrl down but byUser false, so the key is
    // ignored and both play.
    void aSecondStationPlaysBesideTheFirstUnlessControlIsHeld_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<bool>("firstPlays");
        QTest::newRow("multiple streams") << true << false << true << true;
        QTest::newRow("control held") << true << true << true << false;
        QTest::newRow("control held, the program's own connect") << true << true << false << true;
        QTest::newRow("single stream") << false << false << true << false;
    }

    void aSecondStationPlaysBesideTheFirstUnlessControlIsHeld()
    {
        QFETCH(bool, multiple);
        QFETCH(bool, control);
        QFETCH(bool, byUser);
        QFETCH(bool, firstPlays);
        AppSettings::instance().SetMultipleStreams(multiple);
        Saffrel window;
        AppStream* first = window.connectStation(station(QStringLiteral("First Radio"), {radioUrl()}));
        QVERIFY(first && waitForPlaying(first));

        // The key stays down across the connect, because its state matters at that moment.
        if (control)
            QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        Saffrel::ConnectOptions options;
        options.byUser = byUser;
        AppStream* second = window.connectStation(
            station(QStringLiteral("Second Radio"), {m_second.url(QStringLiteral("/")).toString()}), options);
        // Released before the next check, since a failing QVERIFY returns at once and would leave
        // Ctrl down for later tests.
        if (control)
            QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(second && waitForPlaying(second));

        QCOMPARE(window.currentStream(), second);
        QCOMPARE(second->GetStation().GetName(), QStringLiteral("Second Radio"));
        // Polled because the first stream may take a moment to go. With firstPlays set two streams
        // stay active, but the older one must be muted.
        QTRY_COMPARE(window.streamManager().activeCount(false), firstPlays ? 2 : 1);
        if (firstPlays)
            QVERIFY(first->IsChannelMuted());
    }

    // A station that cannot be reached takes nothing from the one playing:
    // its Record button stays at hand.
    void theRecordButtonStaysWhileAStationPlaysAfterAnotherFails()
    {
        Saffrel window;
        AppStream* first = window.connectStation(station(QStringLiteral("First Radio"), {radioUrl()}));
        QVERIFY(first && waitForPlaying(first));
        // isVisibleTo() tells whether the button would show if the window did, so the window
        // itself need not be on screen.
        QVERIFY(window.btRecord->isVisibleTo(&window));
        // The failed stream may be deleted during the wait; QPointer then turns null, which the
        // condition below accepts as an end just like the stopped and failed states.
        QPointer<AppStream> failing =
            window.connectStation(station(QStringLiteral("Closed Radio"), {QStringLiteral("http://127.0.0.1:9/")}));
        QTRY_VERIFY_WITH_TIMEOUT(!failing || failing->GetStatus() == AppStream::STATUS_STOPPED
                                     || failing->GetStatus() == AppStream::STATUS_FAILED,
                                 30000);
        QTRY_COMPARE(window.currentStream(), first);
        QCOMPARE(first->GetStatus(), int(AppStream::STATUS_PLAYING));
        QTRY_VERIFY(window.btRecord->isVisibleTo(&window));
    }

    // After a Ctrl shortcut X's release of Ctrl still carries the modifier,
    // and Qt keeps it till the next input: the key is up, nothing stops.
    void aCtrlLetGoStopsNothing()
    {
        AppSettings::instance().SetMultipleStreams(true);
        Saffrel window;
        AppStream* first = window.connectStation(station(QStringLiteral("First Radio"), {radioUrl()}));
        QVERIFY(first && waitForPlaying(first));
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        // Unlike the release in the test above, this one still carries ControlModifier, so the
        // reported modifiers and the real key state disagree when the second station connects.
        QTest::keyRelease(&window, Qt::Key_Control, Qt::ControlModifier);
        AppStream* second =
            window.connectStation(station(QStringLiteral("Second Radio"), {m_second.url(QStringLiteral("/")).toString()}));
        QVERIFY(second && waitForPlaying(second));
        QCOMPARE(window.streamManager().activeCount(false), 2);
    }

    void aDirectoryAddressGivesTheStationItsId_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("id");
        QTest::newRow("station_id") << "play.pls?station_id=ABC&x=1" << "ABC";
        QTest::newRow("id") << "play.pls?id=7" << "7";
        // With neither parameter present the id set beforehand must survive. In the first row the
        // value ends at the ampersand, giving "ABC".
        QTest::newRow("neither") << "play.pls?name=7" << "kept";
    }

    void aDirectoryAddressGivesTheStationItsId()
    {
        QFETCH(QString, query);
        QFETCH(QString, id);
        Saffrel window;
        // Opens a stream first, so that there is a connecting one to carry the id "kept" into the
        // directory address.
        window.openStreamForUrl(QStringLiteral("about:blank"));
        window.streamManager().connectingStream()->GetStation().SetStationID(QStringLiteral("kept"));
        AppStream* stream = window.connectStreamUrl(AppSettings::directoryBaseUrl() + query, nullptr);
        QVERIFY(stream);
        QCOMPARE(stream->GetStation().GetStationID(), id);
        // Only the id is of interest, so the connect is dropped instead of being left to run while
        // the window is destroyed.
        window.abortConnecting();
    }

    // A station the directory knows by its id plays the address that the
    // directory's reply names.
    void aDirectoryStationLinkLooksUpTheStationsAddress()
    {
        // The address is escaped before it goes into the XML, since a bare ampersand or angle
        // bracket would break the reply.
        const QString reply = QStringLiteral("<stations><RadioStations><StationID>D7</StationID><StationName>By Id"
                                             "</StationName><RadioStreams><StreamID>D7-1</StreamID><URL>%1</URL>"
                                             "<Bitrate>128</Bitrate><StreamType>1</StreamType></RadioStreams>"
                                             "</RadioStations></stations>")
                                  .arg(radioUrl().toHtmlEscaped());
        m_web.route("/radiostations3xml.aspx", HttpRoute::text(reply.toUtf8(), "text/xml"));
        Saffrel window;
        // Started while no directory answers, so that no sign-in is asked for.
        window.slot_selectFavs();
        QTRY_VERIFY(window.isOffline());
        WindowTesting::useDirectory(m_web.url().toString());
        // Puts the closed directory back even when a check returns early, as later tests share
        // this setting. Being declared after the window, the guard runs before the window is
        // destroyed.
        const auto closeDirectory = qScopeGuard([] { WindowTesting::useDirectory(WindowTesting::kClosedDirectory); });
        // Forgets earlier requests, so that the list examined below holds only what this lookup
        // asked for.
        m_web.clearRequests();

        AppStream* stream =
            window.connectStreamUrl(AppSettings::directoryBaseUrl() + "radiostations3xml.aspx?station_id=D7", nullptr);
        QVERIFY(stream);
        QTRY_COMPARE_WITH_TIMEOUT(stream->GetStatus(), int(AppStream::STATUS_PLAYING), 20000);
        // The stream was opened with the directory's link, so its address must have been replaced
        // by the one in the reply.
        QCOMPARE(stream->GetURL(), radioUrl());
        QCOMPARE(stream->GetStation().GetStationID(), QStringLiteral("D7"));
        const QList<TestSupport::HttpRequest> asked = m_web.requests();
        QVERIFY(std::any_of(asked.cbegin(), asked.cend(), [](const TestSupport::HttpRequest& request) {
            return request.target == "/radiostations3xml.aspx?station_id=D7";
        }));
        window.stopStation(stream, false, false);
    }

    void anEmptyRecordIsReportedOnce_data()
    {
        QTest::addColumn<bool>("connectOption");
        QTest::addColumn<int>("boxes");
        QTest::newRow("by the user") << false << 1;
        // The connect option only silences the message box; the log line is expected in both rows.
        QTest::newRow("by a schedule") << true << 0;
    }

    void anEmptyRecordIsReportedOnce()
    {
        QFETCH(bool, connectOption);
        QFETCH(int, boxes);
        BASS::Station empty;
        empty.SetName(QStringLiteral("Ghost Radio"));
        empty.SetConnectOption(connectOption);
        Preset preset;
        // The station was given a name but no stream address, so there is nothing to connect to.
        preset.fromStation(empty);
        TestSupport::ModalBoxHelper helper;
        Saffrel window;

        QVERIFY(!window.connectStation(preset));
        const QString text = QStringLiteral("Failed to start station - Ghost Radio - station not found");
        QVERIFY(logHas(window, text));
        // A polled compare would stop at the first match and miss a box that comes late. The fixed
        // wait gives a second box, or an unwanted first one, time to appear.
        QTest::qWait(50);
        QCOMPARE(helper.boxes().size(), boxes);
        if (boxes)
            QCOMPARE(helper.texts(), QStringList{text});
    }

    void aPlaylistAddressIsDownloadedThenItsStreamPlays()
    {
        Saffrel window;
        const QString playlist = m_web.url(QStringLiteral("/radio.pls")).toString();
        AppStream* stream = window.connectStreamUrl(playlist, nullptr);
        QVERIFY(stream);
        // Read before the event loop gets another turn through waitForPlaying(), while the status
        // still names the playlist and not the stream inside it.
        QCOMPARE(window.lblStatus->text(), QStringLiteral("Downloading... ") + playlist);
        QVERIFY(waitForPlaying(stream));
        QCOMPARE(stream->GetURL(), radioUrl());
    }

    void aLocalFilePlaysUnderItsFileName()
    {
        const QString file = MediaFixtures::path(MediaFixtures::Mp3);
        QVERIFY2(!file.isEmpty(), qPrintable(MediaFixtures::lastError()));
        Saffrel window;
        window.connectStreamUrl(file, nullptr);
        // The returned pointer is not used; the test waits for the file to become the window's
        // current stream instead.
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream(), 10000);
        AppStream* stream = window.currentStream();
        QVERIFY(stream->IsLocalFile());
        QCOMPARE(stream->GetStation().GetName(), QFileInfo(file).fileName());
        QVERIFY(window.fileDuration() > 0);
        // The slider works in the same unit as fileDuration(), which the next check ties to the
        // whole seconds BASS reports for the file.
        QCOMPARE(window.fileSlider->maximum(), window.fileDuration());
        QCOMPARE(window.fileDuration(), BASS::CBass::GetFileSeconds(file));
    }

    void aTaggedLocalFilePlaysTitledByItsTags()
    {
        // Declared before the window, so the folder is removed only after the window that plays
        // from it is gone.
        QTemporaryDir folder;
        const QString file = TaggedFixture::copy(folder, MediaFixtures::Mp3, QStringLiteral("tagged.mp3"));
        QVERIFY2(!file.isEmpty(), qPrintable(MediaFixtures::lastError()));
        Saffrel window;
        QVERIFY(window.playFile(file, QStringLiteral("tagged.mp3")));
        AppStream* stream = window.currentStream();
        QVERIFY(stream);
        // The tags are read while the file plays.
        QTRY_COMPARE(stream->GetSong().GetArtist(), TaggedFixture::artist());
        // Title and file are not polled: once the artist is there, the rest of the song must be
        // too.
        QCOMPARE(stream->GetSong().GetTitle(), TaggedFixture::title());
        QCOMPARE(stream->GetSong().GetFile(), file);
    }

    void playWithNothingCurrentConnectsTheLastPlayedFavourite()
    {
        Preset favourite = station(QStringLiteral("Last Radio"), {radioUrl()});
        Saffrel::favoriteStations().addStation(favourite);
        AppSettings::instance().SetLastPlayedStation(favourite.stationId());
        Saffrel window;
        window.startPlaying(true);
        // The test does not get the stream from startPlaying(), so it fetches it from the manager
        // while it is still connecting.
        AppStream* stream = window.streamManager().connectingStream();
        QVERIFY(stream);
        QCOMPARE(stream->GetStationID(), favourite.stationId());
        QVERIFY(waitForPlaying(stream));
    }

    void theStartUpPlaysTheLastStationWhenAskedTo_data()
    {
        QTest::addColumn<bool>("startLast");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }

    void theStartUpPlaysTheLastStationWhenAskedTo()
    {
        QFETCH(bool, startLast);
        Preset favourite = station(QStringLiteral("Morning Radio"), {radioUrl()});
        // The start-up loads the favourites from their database.
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&favourite, 0));
        AppSettings::instance().SetLastPlayedStation(favourite.stationId());
        AppSettings::instance().SetStartLastPlayedStation(startLast);
        Saffrel window;
        window.slot_selectFavs();
        // The schedule timer serves as the sign that the start-up has come far enough to judge
        // whether a station was started.
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer(), 15000);
        // cleanup() does not restore this setting, so it is switched off here, before the checks
        // below can return early.
        AppSettings::instance().SetStartLastPlayedStation(false);
        // The directory's answer came first: the stream may still be on its way.
        if (startLast)
            QTRY_VERIFY_WITH_TIMEOUT(window.currentStream(), 15000);
        AppStream* stream = window.currentStream();
        // When not asked, there must be no current stream at all. When asked, this also guards the
        // pointer used in the last check.
        QCOMPARE(stream != nullptr, startLast);
        if (startLast)
            QCOMPARE(stream->GetStationID(), favourite.stationId());
    }

private:
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    IcyTestServer m_second;
    LocalHttpServer m_web;
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class definition.
VELMORA_TEST_MAIN(TestSaffrelConnect)
#include "test_saffrel_connect.moc"
