/*
 * Plays streams from a local test radio inside a Saffrel window and checks what the window, its
 * mini player and its library tree show for them. One PlayingWorld and one radio serve the whole
 * run, while each test builds its own window. Where streams are needed, play() connects the
 * stations one after the other and returns them in the order of their names, and stopAll() ends
 * them while the window still exists. The last tests need no stream: they drive refresh jobs and
 * the busy state directly.
 */
#include "bassqt/trackinfo.h"
#include "player/dialogs/minipanel.h"
#include "player/panes/treelibrary.h"
#include "player/panes/treetabsframe.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;

// Several stations playing at once: the "n/m" label, its menu, the status
// texts of streams that are not current, and the ends of the busy states.
class TestSaffrelActiveStations : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. QtTest runs none of them if a check in here fails, so each test
    // can take a working radio for granted.
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // The tests below need two or three streams side by side. The setting is made once and
        // holds for every window built afterwards.
        AppSettings::instance().SetMultipleStreams(true);
    }
    // Ends the world while m_radio is still there. Left to the destructor, the radio would go
    // first, because members are destroyed in reverse order of declaration.
    void cleanupTestCase() { m_world.reset(); }

    // current is an index into the list from play(), counted from 0, while the label counts from
    // 1: index 1 of three streams reads "2/3". An index of -1 stands for no current stream and
    // gives place 0, as in "0/2".
    void theLabelCountsThePlayingStreamsAndPlacesTheCurrentOne_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << 0 << "";
        QTest::newRow("three, second current") << 3 << 1 << "2/3";
        QTest::newRow("two, none current") << 2 << -1 << "0/2";
    }
    void theLabelCountsThePlayingStreamsAndPlacesTheCurrentOne()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, text);
        Saffrel window;
        window.slot_miniPanel();
        const QList<AppStream*> streams = play(window, count);
        QCOMPARE(streams.size(), count);
        // The last station connected is the current one, so the row without a current stream has
        // to release it first.
        if (current >= 0)
            window.setCurrentStream(streams.at(current), false);
        else
            window.streamManager().releaseCurrentStream(window.currentStream());
        // Called directly after the change of the current stream, so that the checks below need
        // not wait for an event.
        window.updateActiveStationsLabel(true);

        // With one stream there is nothing to step through, so the label and both arrows have to
        // be hidden; from two streams on they show.
        const bool navigation = count > 1;
        QCOMPARE(window.lblActiveStations->text(), text);
        // isHidden tells the label's own state, whereas isVisible would also depend on every
        // parent being shown.
        for (QWidget* label : {static_cast<QWidget*>(window.lblActiveStations),
                               static_cast<QWidget*>(window.lblPrevStation),
                               static_cast<QWidget*>(window.lblNextStation)})
            QCOMPARE(!label->isHidden(), navigation);
        QCOMPARE(window.lblNextStation->toolTip(), navigation ? window.streamManager().nextStationName() : QString());
        QCOMPARE(window.lblPrevStation->toolTip(), navigation ? window.streamManager().prevStationName() : QString());
        // The mini player repeats the same text on its btAddFav button and hides that button under
        // the same condition.
        MiniPanel* mini = window.miniPanel();
        QCOMPARE(mini->btAddFav->text(), text);
        QCOMPARE(!mini->btAddFav->isHidden(), navigation);
        // The library has a row for each playing stream, whether or not one of them is current.
        QCOMPARE(window.libraryTree->topLevelItemCount(), count);
        for (AppStream* stream : streams)
            QVERIFY(window.libraryTree->rowOfStream(stream));
        stopAll(streams);
    }

    // The logo grows into the room of the hidden labels.
    void theLogoReachesDownToTheFrameWhileTheLabelsAreHidden()
    {
        Saffrel window;
        // Called directly, so no stream is needed. Hiding first and showing afterwards proves that
        // the logo also gives the room back.
        window.showStationNavigation(false);
        QCOMPARE(window.lblLogo->geometry().bottom(), window.frameTrackPanel->geometry().bottom() - 1);
        window.showStationNavigation(true);
        QCOMPARE(window.lblLogo->geometry().bottom(), window.frameInfo->geometry().bottom());
    }

    // A station's logo, however large, leaves the arrows visible and clickable.
    void theArrowsStayAboveTheLogoWhileStationsPlay()
    {
        ModalBoxHelper boxes;
        Saffrel window;
        window.show();
        // The checks below use isVisible and childAt, and both depend on a window that is really
        // on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<AppStream*> streams = play(window, 2);
        window.updateActiveStationsLabel(true);
        QPixmap logo(300, 300);
        logo.fill(Qt::darkBlue);
        // The picture goes straight to the slot for the current stream, after the arrows have
        // appeared, so the logo is laid out with the navigation already in place.
        window.slot_logoFound(nullptr, QString(), window.currentStream(), logo);
        for (QWidget* arrow : {static_cast<QWidget*>(window.lblPrevStation),
                               static_cast<QWidget*>(window.lblNextStation)}) {
            QVERIFY(arrow->isVisible());
            QVERIFY(!window.lblLogo->geometry().intersects(arrow->geometry()));
            // childAt returns the topmost visible child at a point, which is the one a click would
            // reach. A logo lying over the middle of the arrow would be returned instead of it.
            QCOMPARE(window.frameTrackPanel->childAt(arrow->geometry().center()), arrow);
        }
        stopAll(streams);
    }

    // Stops one of two streams and expects its row to go, the other row to stay and the "n/m"
    // label to become empty, since a single stream has no place to show.
    void theLibraryDropsTheRowOfAStoppedStream()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 2);
        QCOMPARE(window.libraryTree->topLevelItemCount(), 2);
        // play() names its stations from "Radio 1" on, so the first stream carries that name in
        // its tooltip.
        QVERIFY(window.libraryTree->rowOfStream(streams.first())->toolTip(0).startsWith(
            QStringLiteral("<html><i>Radio 1</i>")));
        // Painted by the list itself: title, song and picture.
        window.libraryTree->resize(200, 300);
        // grab renders the widget into a pixmap and so runs the painting code without showing the
        // window.
        QVERIFY(!window.libraryTree->grab().isNull());
        streams.first()->stopStream(false);
        // The row need not be gone when stopStream returns, so the check repeats until the count
        // drops from 2 to 1.
        QTRY_COMPARE(window.libraryTree->topLevelItemCount(), 1);
        QVERIFY(window.libraryTree->rowOfStream(streams.last()));
        QVERIFY(window.lblActiveStations->text().isEmpty());
        stopAll(streams);
    }

    // choice is an index into the playing stations; -1 closes the menu without choosing.
    void theMenuListsThePlayingStationsAndMakesTheChosenOneCurrent_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("first") << 0;
        QTest::newRow("closed without a choice") << -1;
    }
    void theMenuListsThePlayingStationsAndMakesTheChosenOneCurrent()
    {
        QFETCH(int, choice);
        Saffrel window;
        // Built now: panes built ahead would add actions while the menu runs.
        WindowTesting::openPanes(window);
        // The name has 64 characters. The menu text is cut to the first 50, which end in "Fifty
        // Char", while "Short FM" stays whole.
        const QString longName = QStringLiteral("A Station Whose Name Runs On Far Beyond Fifty Characters Of Text");
        const QList<AppStream*> streams = play(window, {longName, QStringLiteral("Short FM")});
        QCOMPARE(streams.size(), 2);
        // The station connected last is current. Choosing index 0 is therefore a real change, and
        // closing the menu has to leave the last one in place.
        QCOMPARE(window.currentStream(), streams.last());
        // Counted before the menu opens and again after it has closed: a menu that left its
        // actions behind in the window would raise the number.
        const int actionsBefore = window.findChildren<QAction*>().size();
        const QStringList names {longName.left(50), QStringLiteral("Short FM")};

        PopupMenuHelper menu;
        // The helper needs the call that opens the menu as a function, because it has to act on
        // the menu while that call is still running.
        QVERIFY(menu.run([&] { window.slot_lblActiveStationsMouseLeftButton(window.lblActiveStations, QPoint(40, 40)); },
                         choice < 0 ? QString() : names.at(choice)));

        QCOMPARE(menu.texts(), names);
        QCOMPARE(window.currentStream(), choice < 0 ? streams.last() : streams.at(choice));
        QCOMPARE(window.findChildren<QAction*>().size(), actionsBefore);
        stopAll(streams);
    }

    // A track-list stream beside other stations keeps out of their line.
    void aStatusTextGoesToTheLabelUnlessItIsATrackStreamBesideOthers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("trackList");
        QTest::addColumn<bool>("inLabel");
        QTest::newRow("track list, not current, two playing") << 2 << true << false;
        QTest::newRow("ordinary station, not current, two playing") << 2 << false << true;
        QTest::newRow("track list, the one stream") << 1 << true << true;
    }
    void aStatusTextGoesToTheLabelUnlessItIsATrackStreamBesideOthers()
    {
        QFETCH(int, count);
        QFETCH(bool, trackList);
        QFETCH(bool, inLabel);
        Saffrel window;
        // Its notices first: the start-up's own line must not outlast the check.
        window.slot_selectFavs();
        const QList<AppStream*> streams = play(window, count);
        // With two stations the first is not the current one, since the later connection took that
        // place. With one station it is the current stream.
        AppStream* stream = streams.first();
        BASS::TrackInfo track;
        QMap<int, BASS::TrackInfo*> tracks;
        // One track at key 0 is enough to turn the stream into a track-list stream.
        if (trackList) {
            tracks.insert(0, &track);
            stream->trackList().fillFromTracks(tracks, 0);
        }
        // Both places start from a known text, so each row can prove that one of them changed and
        // that the other was left alone.
        window.statusBar->clearMessage();
        window.lblStatus->setText(QStringLiteral("Playing"));

        // The last argument asks for the trailing dots: "Buffering" arrives as "Buffering...". The
        // test of the mini player passes false and gets its text back unchanged.
        window.setStreamStatus(stream, QStringLiteral("Buffering"), true);

        QCOMPARE(window.lblStatus->text(), inLabel ? QStringLiteral("Buffering...") : QStringLiteral("Playing"));
        QCOMPARE(window.statusBar->currentMessage(), inLabel ? QString() : QStringLiteral("Buffering..."));
        // The status bar text is only a passing notice and has to vanish by itself within five
        // seconds.
        if (!inLabel)
            QTRY_VERIFY_WITH_TIMEOUT(window.statusBar->currentMessage().isEmpty(), 5000);
        // Emptied while the local track still exists and before the stream is stopped.
        stream->trackList().clear();
        stopAll(streams);
    }

    void theStatusOfTheCurrentStreamReachesTheMiniPlayer()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        window.slot_miniPanel();
        // The angle brackets prove that the song text arrives as it is, neither escaped nor
        // stripped of what looks like a tag.
        window.setStreamStatus(streams.first(), QStringLiteral("Band <Live>"), false);
        QCOMPARE(window.miniPanel()->lblInfo->text(), QStringLiteral("Band <Live>"));
        QCOMPARE(window.miniPanel()->lblInfo->toolTip(), QStringLiteral("Band <Live>"));
        stopAll(streams);
    }

    void theMiniPlayerFollowsThePlayingStationUntilItStops()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        // Opened after the station has begun to play, so the mini player must pick up a state that
        // already exists instead of waiting for a change.
        window.slot_miniPanel();
        MiniPanel* mini = window.miniPanel();
        QVERIFY(mini->isPlaying());
        // The mini title is the window's title with "(Mini)" put behind the version: "Velmora 1.80
        // - Radio 1" becomes "Velmora 1.80 (Mini) - Radio 1".
        QCOMPARE(mini->windowTitle(),
                 QString(window.windowTitle()).replace(QStringLiteral("Velmora 1.80"), QStringLiteral("Velmora 1.80 (Mini)")));
        QVERIFY(mini->windowTitle().startsWith(QStringLiteral("Velmora 1.80 (Mini) - Radio 1")));
        stopAll(streams);
        QTRY_VERIFY(!mini->isPlaying());
    }

    // Two jobs run under one busy state. The end of the first must change nothing the user sees;
    // the end of the second brings the box and takes the busy cursor away.
    void onlyTheLastRefreshJobToEndSaysRefreshFinished()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        // A QPointer turns null when its object is deleted. The test deletes neither job itself
        // and uses this to see that each is gone after its end.
        QPointer<BrontalRadioAPI> favorites = new BrontalRadioAPI;
        QPointer<BrontalRadioAPI> excludes = new BrontalRadioAPI;
        window.addRefreshJob(Saffrel::kFavoritesRefresh, favorites);
        window.addRefreshJob(Saffrel::kExcludeListRefresh, excludes);
        window.showBusy(true);

        // Both jobs make the same request, because only the fact that they end matters here, not
        // what they fetch.
        excludes->getExcludeList(true);
        QTRY_VERIFY(!excludes);
        QVERIFY(window.isRefreshRunning());
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(window.isBusyCursorShown());

        favorites->getExcludeList(true);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Refresh finished")});
        QVERIFY(!window.isRefreshRunning());
        QVERIFY(!window.isBusyCursorShown());
        QTRY_VERIFY(!favorites);

        // An end reported when no job is left must not bring up a second box.
        window.refreshFinished(Saffrel::kFavoritesRefresh);
        QCOMPARE(boxes.texts().size(), 1);
    }

    // Fills the status bar and the label by hand, then ends the busy state without naming a
    // stream; the cursor and both texts have to go.
    void endingTheBusyStateOfAStreamClearsItsStatus()
    {
        Saffrel window;
        window.showBusy(true);
        window.showStatusMessage(QStringLiteral("Connecting..."), 0);
        window.lblStatus->setText(QStringLiteral("Connecting..."));
        window.endBusyForStream(nullptr);
        QVERIFY(!window.isBusyCursorShown());
        QVERIFY(window.statusBar->currentMessage().isEmpty());
        QVERIFY(window.lblStatus->text().isEmpty());
    }

private:
    // Names the stations "Radio 1" up to the count, which the tooltip and title checks rely on.
    QList<AppStream*> play(Saffrel& window, int count)
    {
        QStringList names;
        for (int index = 1; index <= count; ++index)
            names << QStringLiteral("Radio %1").arg(index);
        return play(window, names);
    }
    // One station per name, each on its own address of the test radio.
    QList<AppStream*> play(Saffrel& window, const QStringList& names)
    {
        QList<AppStream*> streams;
        for (const QString& name : names) {
            // The size of the list before the stream is added serves as the path: "/0" for the
            // first station, "/1" for the second.
            const QString url = m_radio.url(QStringLiteral("/") + QString::number(streams.size())).toString();
            // Each station has to be playing before the next is connected. That keeps the list in
            // the order of the names and makes the last one current.
            AppStream* stream = window.connectStation(station(name, {url}));
            if (!stream || !waitForPlaying(stream))
                return {};
            streams << stream;
        }
        // Runs the event loop a little longer, so that events still queued from the start of the
        // streams are handled before a test looks at the window.
        QTest::qWait(50);
        return streams;
    }
    // Called at the end of a test, before its local window is destroyed, so the streams end while
    // their window is still alive.
    static void stopAll(const QList<AppStream*>& streams)
    {
        for (AppStream* stream : streams)
            stream->stopStream(false);
    }

    // A pointer, so that the world can be built in initTestCase and ended in cleanupTestCase
    // instead of living as long as the test object.
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

// The class has its Q_OBJECT in a .cpp file, so the generated moc code is included here at the
// end, where the class is already defined.
VELMORA_TEST_MAIN(TestSaffrelActiveStations)
#include "test_saffrel_activestations.moc"
