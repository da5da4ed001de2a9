/*
 * Drives a station view from a directory played by a local HTTP server and checks what reaches the
 * page, the status bar and the stations. Some tests run a query through the view's directory
 * client and wait for the finished signal, others call the view's slots or appendStation directly,
 * and the batch tests choose an update from the page menu. The one server is shared: its address
 * goes into the settings before the first test, and its list reply and request log are set afresh
 * before each. Batch tests set up the further routes they need themselves.
 */
#include "player/panes/treestationview.h"
#include "bassqt/baseradioxmlrequest.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/presetcache.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>

using namespace StationViewTesting;
using namespace DirectoryTest;
using TestSupport::HttpRoute;

namespace {

QString feedPageText(TreeStationView& view)
{
    return view.page()->mainFrame()->toPlainText();
}

// Waits past the first page's delay: timers fire in the order they are due.
void waitPastFirstPageDelay()
{
    // Used before checking that something did not appear. A page timer started earlier with a
    // delay under 400 ms is due first, so it has had its turn when the marker fires. If the view's
    // delay grew beyond that, the check after this wait would pass without proving anything. A
    // QVERIFY failing in here leaves just this helper, not the test that called it.
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy fired(&marker, &QTimer::timeout);
    marker.start(400);
    QVERIFY(fired.wait());
}

// Builds a station whose two streams differ in id, address and bitrate, so a test can tell which
// one is current. For "t1" and current 2 the streams are "t1-1" at 64 and "t1-2" at 128, and the
// second is added with the flag set. A current outside 1 to 2 would flag neither.
Preset::PresetPtr twoStreamStation(const QString& id, int current)
{
    auto preset = Preset::PresetPtr::create();
    preset->setStationId(id);
    preset->setStationName(QStringLiteral("Two streams"));
    for (int i = 1; i <= 2; ++i) {
        PresetStream stream;
        stream.setStreamId(QStringLiteral("%1-%2").arg(id).arg(i));
        stream.setUrl(QStringLiteral("http://127.0.0.1:9/%1").arg(i));
        stream.setStreamType(QStringLiteral("MP3"));
        stream.setBitrateValue(64 * i);
        preset->addStreamCopy(stream, i == current);
    }
    return preset;
}

// Runs the page menu with Shift held and chooses the entry.
bool chooseBatchEntry(TreeStationView& view, const QString& entry)
{
    TestSupport::PopupMenuHelper menu;
    return menu.run(
        [&view] {
            // Shift travels in the event's own modifiers, so no key press has to be simulated.
            // sendEvent delivers at once and does not take ownership, which is why the event can
            // live on the stack.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), view.mapToGlobal(QPoint(1, 1)),
                                    Qt::ShiftModifier);
            QApplication::sendEvent(&view, &event);
        },
        entry);
}

// Returns the markup inside the comment element, not its rendered text. That keeps escaping
// visible: an escaped "<" reads as "&lt;" here, while toPlainText would turn it back into "<".
QString commentHtml(TreeStationView& view, const QString& id)
{
    return element(view, "#idStationComment_" + id).toInnerXml();
}

} // namespace

// The view fed by the directory: loading, progress, stations, the end.
class TestTreeStationViewFeed : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test. The server has to be started first, because the address
    // written for both services is taken from it. As both point at the same server, their requests
    // are told apart by path alone.
    void initTestCase()
    {
        QVERIFY(startDirectory(m_server));
        const QString site = m_server.url().toString(QUrl::StripTrailingSlash);
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/TuneIn"), site);
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/RadioTime"), site);
    }

    // Runs before each test and each data row. Setting the list route again undoes the error
    // status that a failing row may have left there, and clearing the log lets tests count
    // requests from zero. Beta is listed before Alpha on purpose: a view that merely kept the
    // order of the reply would fail the sorting check. Other routes, such as "/search/", keep
    // whatever the previous test gave them.
    void init()
    {
        m_server.route(kListPath, HttpRoute::text(stationsReply({stationXml("f2", "Beta", "http://127.0.0.1:9/b"),
                                                                 stationXml("f1", "Alpha", "http://127.0.0.1:9/a")})
                                                      .toUtf8(),
                                                  "text/xml"));
        m_server.clearRequests();
    }

    // The cursor is sampled inside the signals, since by the time the wait returns the busy phase
    // is over. Both flags start with the value that fails, so a signal that did not fire cannot
    // pass for a good result.
    void aQueryShowsBusyCursorLoadingAndThenPageOneSorted()
    {
        RecordingWindow window;
        TreeStationView view;
        bool busyAtStart = false;
        bool busyAtEnd = true;
        connect(&view, &TreeStationView::signal_downloadStarted, this,
                [&] { busyAtStart = QApplication::overrideCursor(); });
        connect(&view, &TreeStationView::signal_downloadFinished, this,
                [&] { busyAtEnd = QApplication::overrideCursor(); });
        QSignalSpy finished(&view, &TreeStationView::signal_downloadFinished);
        view.runQuery(view.directoryClient(), QStringLiteral("SELECT feed one"), true);
        QVERIFY(finished.wait(20000));
        QVERIFY(busyAtStart);
        QVERIFY(!busyAtEnd);
        QVERIFY(window.statusTexts.contains(QStringLiteral("Searching...")));
        QCOMPARE(window.statusTextRestored, 1);
        // The first page follows the finished signal after a delay, so it is polled for instead of
        // checked directly.
        QTRY_VERIFY_WITH_TIMEOUT(view.areStationsShown(), 5000);
        QCOMPARE(view.currentPage(), 1);
        QCOMPARE(names(view.allStations()), QStringList({"Alpha", "Beta"}));
        QCOMPARE(view.runningQueryId(), 0);
    }

    // At 42 percent both the status bar and the page must show the text. At 0 the status bar must
    // receive no text at all, not even an empty one, and the page is left unchecked.
    void progressShowsInStatusBarAndPage_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("42") << 42 << QStringLiteral("Loading 42%");
        QTest::newRow("0") << 0 << QString();
    }
    void progressShowsInStatusBarAndPage()
    {
        QFETCH(int, percent);
        QFETCH(QString, shown);
        RecordingWindow window;
        TreeStationView view;
        // The loading page has to be there first, because the progress text is looked for in it.
        QVERIFY(loadPage(view, [&view] { view.showLoading(); }));
        view.slot_bnAPIProgress(1, 2, percent);
        QCOMPARE(window.statusTexts, shown.isEmpty() ? QStringList() : QStringList{shown});
        if (!shown.isEmpty())
            QVERIFY(feedPageText(view).contains(shown));
    }

    void theSameStationTwiceMakesOneRow()
    {
        RecordingWindow window;
        TreeStationView view;
        QVERIFY(loadPage(view, [&view] { view.showLoading(); }));
        const auto preset = station("s1", "Once");
        view.appendStation(preset, true);
        // The second append passes a separate object with the same contents, so a view that
        // compared pointers would make two rows. The count on the loading page must stay at 1 as
        // well.
        view.appendStation(PresetPtrCopy(preset), true);
        QCOMPARE(view.allStations().size(), 1);
        QVERIFY(feedPageText(view).contains(QStringLiteral("Loading 1 stations...")));
    }

    // The directory lists its first stream first; the user chose another.
    void aFavouriteKeepsItsOwnCurrentStream()
    {
        RecordingWindow window;
        // The user's record has stream 2 current while the directory's station arrives with stream
        // 1. After the append the station must be marked as a favourite and have switched from
        // "t1-1" to "t1-2".
        window.favoriteRecords.insert("t1", twoStreamStation("t1", 2));
        TreeStationView view;
        const auto found = twoStreamStation("t1", 1);
        view.appendStation(found, true);
        QVERIFY(found->isFavorite());
        QCOMPARE(found->currentStream()->streamId(), QString("t1-2"));
        const auto other = twoStreamStation("t2", 1);
        // The reverse case: the station claims to be a favourite, but the window holds no record
        // for "t2". The append must clear the flag and leave the current stream alone.
        other->setFavorite(true);
        view.appendStation(other, true);
        QVERIFY(!other->isFavorite());
        QCOMPARE(other->currentStream()->streamId(), QString("t2-1"));
    }

    // The first row gets a normal reply with status 200 that still lists two stations, so the
    // message on the request has to be what keeps them off the page. The second row has no message
    // and fails through the HTTP status itself.
    void aFailedReplyShowsItsTextAndNoPageOne_data()
    {
        QTest::addColumn<QString>("statusMessage");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("status not ok") << "Closed" << 200 << QStringLiteral("No stations found");
        QTest::newRow("server error") << QString() << 500 << QStringLiteral("unexpected condition");
    }
    void aFailedReplyShowsItsTextAndNoPageOne()
    {
        QFETCH(QString, statusMessage);
        QFETCH(int, status);
        QFETCH(QString, shown);
        // With 200 the route from init stays in place; otherwise the list path answers with the
        // error status.
        if (status != 200)
            m_server.route(kListPath, HttpRoute::withStatus(status));
        RecordingWindow window;
        TestSupport::ModalBoxHelper boxes;
        TreeStationView view;
        // The directory's status reply leaves its message on the request.
        connect(view.directoryClient(), &BASS::BaseRadioAPI::signal_requestStarted, this, [&](int id) {
            // Runs when the request starts, so the message is in place before the reply is
            // handled. The lookup can come back empty, hence the check.
            if (const auto request = view.directoryClient()->findRequest(id))
                request->setMessage(statusMessage);
        });
        QSignalSpy finished(&view, &TreeStationView::signal_downloadFinished);
        view.runQuery(view.directoryClient(), QStringLiteral("SELECT failing %1").arg(status), true);
        QVERIFY(finished.wait(20000));
        // Without this wait the last check would pass simply because page one had not had time to
        // appear.
        waitPastFirstPageDelay();
        QVERIFY2(feedPageText(view).contains(shown), qPrintable(feedPageText(view)));
        QVERIFY(!view.areStationsShown());
    }

    // No request is sent here, the slots are called by hand. Id 100 must be accepted although the
    // view started nothing, giving one started and one finished signal, while 7 must give neither.
    // In both cases no busy cursor may be left behind.
    void onlyKnownRequestsAndTheLocalOneAreHandled_data()
    {
        QTest::addColumn<int>("requestId");
        QTest::addColumn<int>("handled");
        QTest::newRow("local answer") << 100 << 1;
        QTest::newRow("unknown") << 7 << 0;
    }
    void onlyKnownRequestsAndTheLocalOneAreHandled()
    {
        QFETCH(int, requestId);
        QFETCH(int, handled);
        RecordingWindow window;
        TreeStationView view;
        QSignalSpy started(&view, &TreeStationView::signal_downloadStarted);
        QSignalSpy finished(&view, &TreeStationView::signal_downloadFinished);
        view.slot_bnAPIStarted(requestId);
        view.slot_bnAPIFinished(requestId, false);
        QCOMPARE(started.size(), handled);
        QCOMPARE(finished.size(), handled);
        QVERIFY(!QApplication::overrideCursor());
    }

    void theRefreshLinkRunsTheStoredQueryAgain()
    {
        RecordingWindow window;
        TreeStationView view;
        QSignalSpy finished(&view, &TreeStationView::signal_downloadFinished);
        view.runQuery(view.directoryClient(), QStringLiteral("SELECT again"), true);
        QVERIFY(finished.wait(20000));
        // Starts as true so that the view has to clear it. False tells the page not to follow the
        // link, because the view has carried out the command itself.
        bool accept = true;
        view.linkClicked(QUrl(WebBrowserPage::commandLink("cmd16", QString())), &accept);
        QVERIFY(!accept);
        QVERIFY(finished.wait(20000));
        // The log was emptied in init, so the entry at index 1 is the request made by the refresh.
        // It must carry the same query text as the first.
        QCOMPARE(m_server.requests().size(), 2);
        QCOMPARE(sentQuery(m_server.requests().at(1).target), QStringLiteral("SELECT again"));
    }

    void refreshStationTakesTheCachedRecord()
    {
        RecordingWindow window;
        TreeStationView view;
        view.appendStation(station("r1", "Old name", "France", "Jazz"));
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        auto cached = station("r1", "New name", "Spain", "Rock");
        cached->setComment(QStringLiteral("Fresh comment"));
        // The new record goes into the cache alone. The view still holds "Old name" until
        // refreshStation fetches the record by its id, after which both the station and its row
        // must have changed without another page load being awaited.
        PresetCache::insert(cached);
        view.refreshStation("r1");
        QCOMPARE(view.stationById("r1")->stationName(), QString("New name"));
        QCOMPARE(element(view, "#idStationName_r1").toPlainText(), QString("New name"));
        QVERIFY(element(view, "#idStationGenre_r1").toPlainText().contains("Rock"));
        QVERIFY(element(view, "#idStationCountry_r1").toPlainText().contains("Spain"));
        QCOMPARE(element(view, "#idStationComment_r1").toPlainText(), QString("Fresh comment"));
    }

    // With a play link the number in it, 12345, becomes both the shown comment and the station's
    // id. Without one the comment says so and the id stays empty.
    void theIdUpdateReadsEachTuneInPage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("radioTimeId");
        QTest::newRow("play link") << QByteArray("<html><div class=\"actions\"><a href=\"javascript:play(12345, 'x')\">")
                                   << "12345" << "12345";
        QTest::newRow("no play link") << QByteArray("<html><div class=\"actions\"></div></html>") << "Nothing found"
                                      << "";
    }
    void theIdUpdateReadsEachTuneInPage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, comment);
        QFETCH(QString, radioTimeId);
        m_server.route("/search/", HttpRoute::text(page, "text/html"));
        RecordingWindow window;
        TreeStationView view;
        view.appendStation(station("u1", "First"));
        view.appendStation(station("u2", "Second"));
        QVERIFY(loadPage(view, [&view] { view.showStations(true); }));
        QVERIFY(chooseBatchEntry(view, "Update IDs"));
        // Waiting for the second station is enough: the batch takes them in order, so the first is
        // checked without a wait of its own. Two stations make two requests.
        QTRY_COMPARE_WITH_TIMEOUT(commentHtml(view, "u2"), comment, 10000);
        QCOMPARE(commentHtml(view, "u1"), comment);
        QCOMPARE(view.stationById("u1")->radioTimeId(), radioTimeId);
        QCOMPARE(view.stationById("u2")->radioTimeId(), radioTimeId);
        QCOMPARE(m_server.requests().size(), 2);
    }

    // The error text is shown, not kept: the station would hand it on.
    void aFailedReplyStopsTheBatch()
    {
        m_server.route("/search/", HttpRoute::withStatus(500));
        RecordingWindow window;
        TestSupport::ModalBoxHelper boxes;
        TreeStationView view;
        view.appendStation(station("v1", "First"));
        view.appendStation(station("v2", "Second"));
        QVERIFY(loadPage(view, [&view] { view.showStations(true); }));
        QVERIFY(chooseBatchEntry(view, "Update IDs"));
        // This relies on the comment reading "Downloading" as soon as the entry is chosen. An
        // empty comment would end the wait at once and then fail the next line.
        QTRY_VERIFY_WITH_TIMEOUT(!commentHtml(view, "v1").startsWith("Downloading"), 10000);
        QVERIFY(!commentHtml(view, "v1").isEmpty());
        QVERIFY(view.stationById("v1")->comment().isEmpty());
        QVERIFY(!view.isBatchQueued());
        // A single request for two stations shows that the second was not asked for after the
        // first had failed.
        QCOMPARE(m_server.requests().size(), 1);
    }

    void theOnNowUpdateShowsTheFirstScheduleTitleEscaped()
    {
        // Two titles prove that the first one is taken, and the angle brackets prove that it is
        // escaped before it goes into the page's markup.
        m_server.route("/2.0/json/TuneJson.aspx",
                       HttpRoute::text("{\"Schedule\":[{\"Title\":\"Morning <Show>\"},{\"Title\":\"Later\"}]}"));
        RecordingWindow window;
        TreeStationView view;
        auto withId = station("w1", "With id");
        withId->setRadioTimeId("77");
        view.appendStation(withId);
        view.appendStation(station("w2", "Without id"));
        QVERIFY(loadPage(view, [&view] { view.showStations(true); }));
        QVERIFY(chooseBatchEntry(view, "Update playing now"));
        QTRY_COMPARE_WITH_TIMEOUT(commentHtml(view, "w1"), QString("<i>On Now</i>: Morning &lt;Show&gt;"), 10000);
        // The station without an id is passed over, so one request is made for two stations, and
        // it carries the id 77.
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(m_server.requests().first().target.endsWith("StationId=77"));
    }

    void choosingAnUpdateAgainWhileQueuedCancels()
    {
        HttpRoute silent = HttpRoute::text("<html></html>", "text/html");
        // The search must stay unanswered. A reply could finish the batch before the entry is
        // chosen a second time, and there would be nothing left to cancel.
        silent.silentRequests = -1;
        m_server.route("/search/", silent);
        RecordingWindow window;
        TestSupport::ModalBoxHelper boxes;
        TreeStationView view;
        view.appendStation(station("x1", "First"));
        view.appendStation(station("x2", "Second"));
        QVERIFY(loadPage(view, [&view] { view.showStations(true); }));
        QVERIFY(chooseBatchEntry(view, "Update IDs"));
        QVERIFY(view.isBatchQueued());
        QVERIFY(chooseBatchEntry(view, "Update IDs"));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Canceled"});
        QVERIFY(!view.isBatchQueued());
    }

private:
    // Makes a new object from the contents of the old one, so that the two share an id but not an
    // address.
    static Preset::PresetPtr PresetPtrCopy(const Preset::PresetPtr& preset) { return Preset::PresetPtr::create(*preset); }

    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTreeStationViewFeed)
#include "test_treestationview_feed.moc"
