/*
 * Drives the main window's next-track commands against locally served radio streams and checks
 * which stream becomes current, which one stops and what is requested next. Two event filters can
 * sit on the window and swallow the play requests it posts, so a test reads the request instead of
 * letting it run. A test builds a window, starts its stations, where needed turns one into a track
 * list or playlist track, installs the filter and only then gives the command. Requests are posted
 * events and arrive once the event loop runs, which is why the checks on them wait.
 */
#include "bassqt/trackinfo.h"
#include "player/dialogs/labelclick.h"
#include "player/mainwindow/eventplaylisttrack.h"
#include "player/mainwindow/eventtrack.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/testmain.h"

#include <QPushButton>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;

namespace {

// The track requests posted to the window, kept from it: playing them
// would ask the music search service.
class TrackEvents : public QObject
{
public:
    // Qt drops a filter from the watched object when the filter is destroyed, so a filter declared
    // after the window may go first at the end of a test.
    explicit TrackEvents(QObject* window) { window->installEventFilter(this); }
    QList<AppStream*> streams;
    QStringList names;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The cast below rests on this comparison alone, and returning false lets the window's
        // other events through; swallowing those would stop its timers and queued calls.
        if (event->type() != EventTrack::kType)
            return false;
        auto* track = static_cast<EventTrack*>(event);
        // The values are copied out because Qt deletes a posted event after delivery. The stream
        // may be null, as it is for a track played without an open track list.
        streams << track->stream();
        names << track->track().name;
        return true;
    }
};

// The Playlist-pane requests posted to the window, kept from it.
class PlaylistEvents : public QObject
{
public:
    explicit PlaylistEvents(QObject* window) { window->installEventFilter(this); }
    QList<AppStream*> streams;
    QStringList tracks;
    QList<bool> keepRecording;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != EventPlaylistTrack::kType)
            return false;
        auto* posted = static_cast<EventPlaylistTrack*>(event);
        // Kept as posted, null included. The three lists grow together, so an index found in one
        // is valid in the others.
        streams << posted->stream();
        tracks << posted->track().GetArtistTitle(false);
        keepRecording << posted->keepRecording();
        return true;
    }
};

// A playing stream given a track list of one song.
void giveTrackList(AppStream* stream)
{
    BASS::TrackInfo info;
    info.SetArtist(QStringLiteral("Band"));
    info.SetTitle(QStringLiteral("Song"));
    stream->trackList().fillFromTracks({{1, &info}}, 0);
}

} // namespace

// The next-track commands of the main window and tracks chosen in lists.
class TestSaffrelTrackNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // Set once for the class, since the tests with two stations need both streams to play at
        // the same time.
        AppSettings::instance().SetMultipleStreams(true);
    }
    void cleanupTestCase() { m_world.reset(); }
    // Qt Test calls this before each data row too, so a row does not start with the playlist an
    // earlier one left behind.
    void init() { WishListTesting::forgetKeptPlaylist(); }

    // Forward on a station goes round the playing stations.
    void forwardOnAStationMakesTheNextPlayingStreamCurrent_data()
    {
        QTest::addColumn<int>("stations");
        QTest::newRow("one station") << 1;
        QTest::newRow("two stations") << 2;
    }

    void forwardOnAStationMakesTheNextPlayingStreamCurrent()
    {
        QFETCH(int, stations);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, stations);
        QCOMPARE(streams.size(), stations);
        AppStream* first = window.currentStream();
        QVERIFY(first);

        window.slot_Forward();
        AppStream* next = window.currentStream();
        QVERIFY(streams.contains(next));
        // Both sides are computed per row: with one station the round leads back to the same
        // stream (true == true), with two it must reach the other one (false == false).
        QCOMPARE(next == first, stations == 1);
        QVERIFY(next->GetHChannel());

        // Two steps end at the start in a round of one or of two, so this check holds for both
        // rows. A row with three stations would need a third step.
        window.slot_Forward();
        QCOMPARE(window.currentStream(), first);
        window.stopStreams(false, false);
    }

    void theTrayEntryMovesOnLikeForward()
    {
        Saffrel window;
        QVERIFY(window.trayNextTrackAction);
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        AppStream* first = window.currentStream();

        // Triggering the action, rather than calling the slot, also covers the connection between
        // the menu entry and the command.
        window.trayNextTrackAction->trigger();

        QVERIFY(window.currentStream() != first);
        window.stopStreams(false, false);
    }

    void forwardOnATrackListStopsItAndAsksForItsNextTrack()
    {
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* stream = streams.first();
        giveTrackList(stream);
        // Installed after the station plays, so that only requests caused by the command are
        // recorded.
        TrackEvents events(&window);

        window.slot_Forward();

        // The channel is already gone when the slot returns, so this needs no wait; the request
        // below is posted and does.
        QVERIFY(!stream->GetHChannel());
        QTRY_COMPARE(events.streams, QList<AppStream*> {stream});
        // One request with an empty name, not an empty list of requests: the window still asks for
        // a next track although the list holds a single song.
        QCOMPARE(events.names, QStringList {QString()});
    }

    // Without an open track list the track is played on its own.
    void aChosenTrackStopsTheOpenTrackList_data()
    {
        QTest::addColumn<bool>("trackList");
        QTest::newRow("track list open") << true;
        QTest::newRow("none open") << false;
    }

    void aChosenTrackStopsTheOpenTrackList()
    {
        QFETCH(bool, trackList);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* stream = streams.first();
        if (trackList)
            giveTrackList(stream);
        TrackEvents events(&window);
        LastFMTracks::Track track;
        track.name = QStringLiteral("Chosen");

        window.slot_trackActivated(&track);

        // Waiting on the names is enough, because the filter stores the stream before the name;
        // first() below then has an entry to return.
        QTRY_COMPARE(events.names, QStringList {QStringLiteral("Chosen")});
        QCOMPARE(events.streams.first(), trackList ? stream : nullptr);
        // The open list fades out.
        QTRY_COMPARE(bool(stream->GetHChannel()), !trackList);
        // In the row without a track list the station is still playing at this point and has to be
        // stopped here.
        window.stopStreams(false, false);
    }

    // The recording goes on into the next track unless it was to end
    // with the song.
    void forwardOnAPlaylistTrackAsksForTheNextUnplayedEntry_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("stopAfterSong");
        QTest::addColumn<bool>("keepRecording");
        // The expected value is recording and not stopAfterSong: true with false gives true, true
        // with true gives false.
        QTest::newRow("not recording") << false << false << false;
        QTest::newRow("recording") << true << false << true;
        QTest::newRow("recording to the song's end") << true << true << false;
    }

    void forwardOnAPlaylistTrackAsksForTheNextUnplayedEntry()
    {
        QFETCH(bool, recording);
        QFETCH(bool, stopAfterSong);
        QFETCH(bool, keepRecording);
        Saffrel window;
        WindowTesting::openPanes(window);
        TreeArtistPlaylistFrame* pane = window.playlistFrame();
        QVERIFY(pane);
        pane->loadTracksFromText(QStringLiteral("A - 1\nA - 2\nA - 3\n"));
        // Marks the middle entry as played. HasVideoLink serves as that mark, so the search for
        // the next entry has a gap to step over.
        pane->tracks().at(1)->SetHasVideoLink(true);
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* stream = streams.first();
        // Sends Forward down the playlist path; for a plain station it would go round the playing
        // streams instead.
        stream->setPlaylistTrack(true);
        if (recording)
            QVERIFY(window.startStreamRecording(stream, false, false, nullptr));
        stream->setStopRecordingAfterSong(stopAfterSong);
        PlaylistEvents events(&window);

        window.slot_Forward();

        QTRY_VERIFY(!stream->GetHChannel());
        QTRY_COMPARE(events.tracks, QStringList {QStringLiteral("A - 1")});
        QCOMPARE(events.streams.first(), stream);
        QCOMPARE(events.keepRecording.first(), keepRecording);
        // The filter kept the request from the window, so the entry was never played. The mark
        // therefore comes from handing it out, which is what prevents a second Forward from
        // choosing it again.
        QVERIFY(pane->tracks().first()->HasVideoLink());
        QCOMPARE(pane->currentTrack(), pane->tracks().first().data());

        // The entry handed out and the played one are passed over.
        window.playNextTrack(nullptr, false);
        QTRY_COMPARE(events.tracks.size(), 2);
        QCOMPARE(events.tracks.last(), QStringLiteral("A - 3"));
        // No stream was passed in, so the request names none, while the first request carried the
        // stream that Forward had stopped.
        QCOMPARE(events.streams.last(), nullptr);
    }

    void aPlaylistWithoutUnplayedEntriesPostsNothing_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::newRow("empty") << QString();
        QTest::newRow("all played") << QStringLiteral("A - 1\nA - 2\n");
    }

    void aPlaylistWithoutUnplayedEntriesPostsNothing()
    {
        QFETCH(QString, entries);
        Saffrel window;
        WindowTesting::openPanes(window);
        TreeArtistPlaylistFrame* pane = window.playlistFrame();
        pane->loadTracksFromText(entries);
        // For the empty row the loop has nothing to mark, and the pane simply holds no entries.
        for (const TreeArtistPlaylistFrame::TrackPtr& track : pane->tracks())
            track->SetHasVideoLink(true);
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        streams.first()->setPlaylistTrack(true);
        PlaylistEvents events(&window);

        window.slot_Forward();
        window.playNextTrack(nullptr, true);
        // Nothing can be awaited when nothing is expected. Delivering the posted events now makes
        // sure that a wrongly posted request would have reached the filter before the list is
        // checked.
        QCoreApplication::sendPostedEvents(&window);

        // Forward ends the current track even though no entry follows it.
        QTRY_VERIFY(!streams.first()->GetHChannel());
        QVERIFY(events.tracks.isEmpty());
    }

    void aCancelledLastFMConnectEndsTheStreamAndTheBusyState()
    {
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* stream = streams.first();
        // The busy state and the status text are set by hand, so that the cancelling has something
        // to clear.
        window.showBusy(true);
        window.lblStatus->setText(QStringLiteral("Connecting"));

        emit stream->signal_LastFMCanceled(stream);

        QVERIFY(!stream->GetHChannel());
        QCOMPARE(stream->GetStatus(), int(AppStream::STATUS_STOPPED));
        QVERIFY(window.lblStatus->text().isEmpty());
        QVERIFY(!window.btCancel->isVisible());
        // A null override cursor means that the cursor set for the busy state has been taken back,
        // not merely covered by another.
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included after
// its definition.
VELMORA_TEST_MAIN(TestSaffrelTrackNavigation)
#include "test_saffrel_tracknavigation.moc"
