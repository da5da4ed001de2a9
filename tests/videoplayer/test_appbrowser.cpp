/*
 * Drives a VideoPlayerBrowser against pages from a local HTTP server and checks the traffic both
 * ways: calls made on the view must show up in the page's own record, and script calls on
 * AppBrowserEvents must come back as Qt signals. Tests that need a loaded page take a fresh view
 * from readyView(), which waits for signal_browserReady; tests about the load itself build their
 * own view and attach their spies before asking for the page. One server, given its routes before
 * the first test, serves them all.
 */
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"
#include "tests/videoplayer/testpage.h"
#include "videoplayer/notifyevent.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using TestSupport::LocalHttpServer;

namespace {

// Gives "object" where a page can see the bridge and "undefined" where it cannot. typeof does not
// throw on an unknown name, so the script also runs on pages without a bridge.
const QString kBridgeType = QStringLiteral("typeof AppBrowserEvents");

} // namespace

// The bridge between the window and its pages: the object the page sees,
// the calls that wait for the page, and the codes the page passes on.
class TestAppBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestPage::serve(m_server); }

    void aCallBeforeTheLoadRunsOnceASecondAfterItAndLaterCallsAtOnce()
    {
        VideoPlayerBrowser view;
        QSignalSpy ready(&view, &AppBrowser::signal_browserReady);
        view.setPageUrl(m_server.url(QString::fromLatin1(TestPage::kPlayerPage)));
        QVERIFY(view.isPageRequested());
        // The page is requested but not ready, so the view has to hold this call back until the
        // load is over.
        view.startPlayer();
        QVERIFY(ready.wait(10000));
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        QVERIFY(view.isPageReady());
        // The ready signal comes before the waiting call is run: at this moment the page has
        // recorded nothing.
        QVERIFY(TestPage::calls(&view).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(TestPage::calls(&view), QStringList{"startPlayer()"}, 5000);
        // The clock starts only after wait() has returned, a little later than the load's end, so
        // the bound is 900 ms and not the full second.
        QVERIFY2(sinceLoad.elapsed() >= 900, qPrintable(QString::number(sinceLoad.elapsed())));

        // With the waiting calls done, a call reaches the page directly; the comparison that
        // follows does not wait for it.
        view.pausePlayer();
        QCOMPARE(TestPage::calls(&view), QStringList({"startPlayer()", "pausePlayer()"}));
        // Longer than the one second delay: if the waiting calls were kept after their run, a
        // second startPlayer() would turn up in this time.
        QTest::qWait(1200);
        QCOMPARE(TestPage::calls(&view), QStringList({"startPlayer()", "pausePlayer()"}));
    }

    // Texts go in as script literals, whatever they hold.
    void thePageCallsTakeTheirArguments_data()
    {
        // The first word of "call" picks the method and the rest is its argument; "recorded" lists
        // the page's calls with a bar between them.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("load") << "load abc" << "loadPlayer('abc')";
        // Pasted in raw, this text would close the literal after the a and run record('x') as a
        // call of its own. The page must record one call that holds the whole text.
        QTest::newRow("load: quotes stay text") << "load a'); record('x" << "loadPlayer('a'); record('x')";
        // U+2028 counts as a line end in older JavaScript, where it breaks a string literal. The
        // page must still get the character itself, not a replacement.
        QTest::newRow("load: line separator") << QString("load a") + QChar(0x2028) + "b" << QString("loadPlayer('a") + QChar(0x2028) + "b')";
        // One call on the view makes two on the page, in this order.
        QTest::newRow("stop clears") << "stop" << "stopPlayer()|clearPlayer()";
        QTest::newRow("resize") << "resize" << "resizePlayer(320,200)";
        QTest::newRow("volume") << "volume" << "setVideoVolume(40)";
        QTest::newRow("mute") << "mute" << "toggleMuteVideo()";
        QTest::newRow("title") << "title x\"y" << "getVideoTitle('x\"y')";
    }

    void thePageCallsTakeTheirArguments()
    {
        QFETCH(QString, call);
        QFETCH(QString, recorded);
        VideoPlayerBrowser& view = readyView();
        // Takes everything after the first space, so spaces inside the text survive: "load a');
        // record('x" gives "a'); record('x". A call without a space gives an empty argument.
        const QString argument = call.section(QLatin1Char(' '), 1);
        if (call.startsWith(QLatin1String("load")))
            view.loadPlayer(argument);
        else if (call == QLatin1String("stop"))
            view.stopPlayer();
        else if (call == QLatin1String("resize"))
            view.resizePlayer(QSize(320, 200));
        else if (call == QLatin1String("volume"))
            view.setVolume(40);
        else if (call == QLatin1String("mute"))
            view.toggleMute();
        else
            view.requestVideoTitle(argument);
        // The whole record is compared, so a surplus call fails as well as a missing one:
        // "stopPlayer()|clearPlayer()" stands for exactly two entries.
        QCOMPARE(TestPage::calls(&view), recorded.split(QLatin1Char('|')));
    }

    // The page's own script finds the bridge only once the page has loaded;
    // after a reload of its own, at once.
    void aPageReloadingItselfFindsTheBridgeAgain()
    {
        VideoPlayerBrowser& view = readyView();
        QCOMPARE(TestPage::evaluate(&view, kBridgeType).toString(), QStringLiteral("object"));
        QCOMPARE(TestPage::evaluate(&view, QStringLiteral("bridgeAtStart")).toString(), QStringLiteral("undefined"));
        // Attached after the first load has been reported, so the wait can only end with the
        // reload.
        QSignalSpy ready(&view, &AppBrowser::signal_browserReady);
        TestPage::evaluate(&view, QStringLiteral("location.reload()"));
        QVERIFY(ready.wait(10000));
        QCOMPARE(TestPage::evaluate(&view, QStringLiteral("bridgeAtStart")).toString(), QStringLiteral("object"));
    }

    // A page moved elsewhere by script gets no bridge; a clicked link to
    // another address opens in the desktop browser, one of the pages' own
    // stays in the view.
    void onlyThePagesOwnAddressGetsTheBridge()
    {
        VideoPlayerBrowser& view = readyView();
        // Collects the http addresses that are opened outside the view, so the test can tell a
        // link sent to the desktop from one followed in place.
        TestSupport::UrlCatcher catcher({QStringLiteral("http")});
        TestPage::evaluate(&view, QStringLiteral("document.getElementById('out').click()"));
        QTRY_COMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/away"))});
        // The click on the outside link has left the view on its own page.
        QCOMPARE(view.url().path(), QString::fromLatin1(TestPage::kPlayerPage));
        TestPage::evaluate(&view, QStringLiteral("document.getElementById('own').click()"));
        QTRY_COMPARE(view.url().fragment(), QStringLiteral("again"));
        // Still the one address from the first click: the page's own link did not go to the
        // desktop.
        QCOMPARE(catcher.opened.size(), 1);

        QSignalSpy ready(&view, &AppBrowser::signal_browserReady);
        // A move by script stays in the view, unlike the clicked link. signal_browserReady comes
        // for the other page too, so that signal alone does not mean that the bridge is there.
        TestPage::evaluate(&view, QStringLiteral("location.href = '%1'").arg(m_server.url(QString::fromLatin1(TestPage::kOtherPage)).toString()));
        QVERIFY(ready.wait(10000));
        QCOMPARE(view.url().path(), QString::fromLatin1(TestPage::kOtherPage));
        QCOMPARE(TestPage::evaluate(&view, kBridgeType).toString(), QStringLiteral("undefined"));
    }

    // The page, deleted after the view, ends its load as it goes: the end
    // reaches neither the view's half gone parts nor the window.
    void aViewDeletedDuringALoadGoesQuietly()
    {
        // The page trickles in, 64 bytes every 200 ms, so the load is still running when the view
        // is deleted. A page of 640 bytes, for example, would take about two seconds.
        TestSupport::HttpRoute slow = TestSupport::HttpRoute::text(TestPage::playerPageHtml(), "text/html");
        slow.pieceSize = 64;
        slow.pieceDelayMs = 200;
        m_server.route("/pages/slow.html", slow);
        auto view = std::make_unique<VideoPlayerBrowser>();
        // The spies are objects of their own and outlive the view, so they also count what is
        // emitted while it is being destroyed.
        QSignalSpy finished(view.get(), &QWebView::loadFinished);
        QSignalSpy progress(view.get(), &AppBrowser::signal_loadProgress);
        QSignalSpy ready(view.get(), &AppBrowser::signal_browserReady);
        // The server counts over all tests; taking the count first makes the wait below end with
        // this test's request and not an earlier one.
        const int requests = m_server.requestCount();
        view->setPageUrl(m_server.url(QStringLiteral("/pages/slow.html")));
        QVERIFY(m_server.waitForRequests(requests + 1));
        // Some progress may rightly have been reported by now. Only a rise during the deletion
        // counts as a failure.
        const int progressBefore = progress.size();
        view.reset();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(progress.size(), progressBefore);
        QCOMPARE(ready.size(), 0);
    }

    void notifyCodesComeHalfASecondLaterInOrder()
    {
        VideoPlayerBrowser view;
        QSignalSpy codes(&view, &AppBrowser::signal_NotifyServer);
        QElapsedTimer clock;
        clock.start();
        // postEvent() takes ownership of the event, which therefore has to come from the heap. The
        // two different codes make their order visible.
        QCoreApplication::postEvent(view.page(), new NotifyEvent(5));
        QCoreApplication::postEvent(view.page(), new NotifyEvent(6));
        QTRY_COMPARE(codes.size(), 2);
        // The clock started before the events were posted, so the measured time includes the whole
        // delay; 450 leaves the timer a little tolerance below 500 ms.
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(codes.at(0).at(0).toUInt(), 5u);
        QCOMPARE(codes.at(1).at(0).toUInt(), 6u);
    }

    void aLoadReportsItsProgressAndEndsWithCodeZero()
    {
        VideoPlayerBrowser view;
        QSignalSpy progress(&view, &AppBrowser::signal_loadProgress);
        QSignalSpy codes(&view, &AppBrowser::signal_NotifyServer);
        view.setPageUrl(m_server.url(QString::fromLatin1(TestPage::kPlayerPage)));
        QVERIFY(codes.wait(10000));
        QCOMPARE(codes.at(0).at(0).toUInt(), 0u);
        // Two at least, as the first and the last text differ.
        QVERIFY(progress.size() >= 2);
        QCOMPARE(progress.at(0).at(0).toString(), QStringLiteral("Loading..."));
        QCOMPARE(progress.last().at(0).toString(), QStringLiteral("Loading (100%)"));
    }

    // The page's reports become the view's signals: states with their
    // texts and codes, errors with their texts.
    void thePagesReportsBecomeSignals_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("signalName");
        QTest::addColumn<QVariantList>("arguments");
        // The code expected from signal_NotifyServer, where -1 means that none may come. States
        // without a code of their own, such as buffering, still pass on 0.
        QTest::addColumn<int>("code");
        QTest::newRow("playing") << "slot_PlayerStateChange(1)" << "statusChange" << QVariantList{1, "Playing"} << 3;
        QTest::newRow("paused") << "slot_PlayerStateChange(2)" << "statusChange" << QVariantList{2, "Paused"} << 4;
        QTest::newRow("ended") << "slot_PlayerStateChange(0)" << "statusChange" << QVariantList{0, ""} << 8;
        QTest::newRow("buffering") << "slot_PlayerStateChange(3)" << "statusChange" << QVariantList{3, "Buffering..."} << 0;
        QTest::newRow("cued") << "slot_PlayerStateChange(5)" << "statusChange" << QVariantList{5, "Waiting"} << 0;
        QTest::newRow("unnamed state") << "slot_PlayerStateChange(4)" << "statusChange" << QVariantList{4, ""} << 0;
        QTest::newRow("invalid id") << "slot_PlayerError(2)" << "error" << QVariantList{2, "Invalid video id"} << -1;
        QTest::newRow("not found") << "slot_PlayerError(100)" << "error" << QVariantList{100, "Video not found"} << -1;
        QTest::newRow("not allowed") << "slot_PlayerError(101)" << "error" << QVariantList{101, "Video not allowed"} << -1;
        QTest::newRow("other error") << "slot_PlayerError(7)" << "error" << QVariantList{7, ""} << -1;
        QTest::newRow("volume") << "slot_PlayerVolumeChanged(55)" << "volume" << QVariantList{55} << -1;
        QTest::newRow("address") << "slot_PlayerUrlChanged('http://v.test/watch?v=a')" << "url"
                                 << QVariantList{"http://v.test/watch?v=a"} << -1;
        QTest::newRow("information") << "slot_PlayerVideoChanged('{\"id\":\"a\"}')" << "video"
                                     << QVariantList{"{\"id\":\"a\"}"} << -1;
    }

    void thePagesReportsBecomeSignals()
    {
        QFETCH(QString, report);
        QFETCH(QString, signalName);
        QFETCH(QVariantList, arguments);
        QFETCH(int, code);
        VideoPlayerBrowser& view = readyView();
        QSignalSpy status(&view, &VideoPlayerBrowser::signal_statusChange);
        QSignalSpy error(&view, &VideoPlayerBrowser::signal_Error);
        QSignalSpy volume(&view, &VideoPlayerBrowser::signal_volumeChanged);
        QSignalSpy url(&view, &VideoPlayerBrowser::signal_videoChangedUrl);
        QSignalSpy video(&view, &VideoPlayerBrowser::signal_videoChanged);
        QSignalSpy codes(&view, &AppBrowser::signal_NotifyServer);
        // Maps the signal name of a data row to its spy. The spies are attached after the load and
        // before the report, so each one holds only what the report causes.
        const QHash<QString, QSignalSpy*> spies{
            {"statusChange", &status}, {"error", &error}, {"volume", &volume}, {"url", &url}, {"video", &video}};
        TestPage::evaluate(&view, QStringLiteral("AppBrowserEvents.") + report);
        // Checked without waiting: the report has to become a signal before evaluate() returns.
        QCOMPARE(spies.value(signalName)->size(), 1);
        QCOMPARE(spies.value(signalName)->at(0), arguments);
        QCOMPARE(codes.size(), code < 0 ? 0 : 1);
        if (code >= 0) {
            QCOMPARE(codes.at(0).at(0).toUInt(), uint(code));
            // The view also remembers the state, which is the signal's first argument: 2 for the
            // "paused" row.
            QCOMPARE(view.playerState(), arguments.at(0).toInt());
        }
    }

private:
    // A view whose page has loaded and run its waiting calls.
    VideoPlayerBrowser& readyView()
    {
        // Deletes the view of an earlier call once the new one is built, so a reference from that
        // call must not be used any more.
        m_view = std::make_unique<VideoPlayerBrowser>();
        QSignalSpy ready(m_view.get(), &AppBrowser::signal_browserReady);
        m_view->setPageUrl(m_server.url(QString::fromLatin1(TestPage::kPlayerPage)));
        // Only warns, since QVERIFY returns without a value and cannot stand in a function that
        // returns a reference. The test then fails at its own checks.
        if (!ready.wait(10000))
            qWarning("the test page did not load");
        return *m_view;
    }

    // Declared before the view, and so destroyed after it: the last view never outlives its
    // server.
    LocalHttpServer m_server;
    std::unique_ptr<VideoPlayerBrowser> m_view;
};

VELMORA_TEST_MAIN(TestAppBrowser)
#include "test_appbrowser.moc"
