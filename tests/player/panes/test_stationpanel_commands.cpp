/*
 * Feeds links straight into the view's navigation hook and checks what reaches a RecordingWindow,
 * which notes each call as a line of text. The On Now tests instead call requestOnNow on the panel
 * and let a local HTTP server answer. That server, the settings written in initTestCase and the
 * PresetCache are shared by the tests, so look-ups and cached stations use ids of their own. Tests
 * about lifetime depend on the order in which the cache, the panel and the test let go of a
 * record.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/helpdlg.h"
#include "player/panes/stationpanel.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/presetcache.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QNetworkRequest>
#include <QWebElement>
#include <QWebFrame>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

Preset::StreamPtr commandsTestStream(const QString& id, const QString& url, const QString& bitrate)
{
    Preset::StreamPtr stream(new PresetStream);
    stream->setStreamId(id);
    stream->setUrl(url);
    stream->setBitrate(bitrate);
    return stream;
}

// A favourite with two streams, the second current.
void fillCommandsStation(Preset& station, const QString& name = QStringLiteral("Harbour Radio"))
{
    // Tests that put a station into the PresetCache replace this id afterwards, with KEPT1, HELD1
    // or LATE1. The cache is reached through static calls and is no part of a test's own objects.
    station.setStationId(QStringLiteral("ST7"));
    station.setStationName(name);
    station.setCountry(QStringLiteral("Germany"));
    station.setGenre(QStringLiteral("Jazz"));
    station.setFavorite(true);
    station.addStream(commandsTestStream("S1", QStringLiteral("http://127.0.0.1:9/high"), "128"), false);
    // S2 is current, so a play command for S1 makes a visible change, and a command that must not
    // touch the stream leaves S2.
    station.addStream(commandsTestStream("S2", QStringLiteral("http://127.0.0.1:9/low"), "64"), true);
}

void showCommandsStation(StationPanel& panel, Preset* station)
{
    // Waits for the earlier load first, so that the spy sees only the load that setStation starts.
    // The On Now cell can be read as soon as this returns.
    QTRY_VERIFY(panel.view()->isPageLoaded());
    QSignalSpy loaded(panel.view(), &QWebView::loadFinished);
    panel.setStation(station);
    QTRY_VERIFY(!loaded.isEmpty());
}

// Goes the way of a click on the page: the view's navigation hook, then
// the panel. Returns the accept flag the view is left with.
bool navigate(StationPanel& panel, const QUrl& url)
{
    // Starts as true, so a false result can only come from the hook. Commands are expected to
    // leave it true, and outside links to turn it false.
    bool accept = true;
    panel.view()->slot_acceptNavigationRequest(panel.view()->page()->mainFrame(), QNetworkRequest(url),
                                               QWebPage::NavigationTypeLinkClicked, accept);
    return accept;
}

QString onNowCell(StationPanel& panel)
{
    // Returns the markup inside the cell. An empty string means that no look-up text has been put
    // there; a page without the cell gives the same.
    return panel.view()->page()->mainFrame()->findFirstElement(QStringLiteral("#idOnNow")).toInnerXml();
}

} // namespace

// What a click on the station page runs: the station commands through the
// window, searches, the country menu and outside links.
class TestStationPanelCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Comes first, because the lines below write settings. The server in turn has to be
        // started before its address is read.
        PresetListTesting::useOwnProgramFolder();
        QVERIFY(m_site.start());
        // Stations without a logo address ask the directory for one.
        AppSettings::instance().setDirectoryUrl(m_site.url().toString());
        const QString site = m_site.url().toString(QUrl::StripTrailingSlash);
        const QString shared = StorageTest::sharedFile();
        // The first and third settings lead to the local server. TuneIn gets a host of its own, so
        // that a link to it can be told from other addresses; the "TuneIn page" row uses that
        // host.
        StorageTest::writeIni(shared, QStringLiteral("Services/RadioTime"), site);
        StorageTest::writeIni(shared, QStringLiteral("Services/TuneIn"), QStringLiteral("http://radiotime.test"));
        StorageTest::writeIni(shared, QStringLiteral("Services/WorldTime"), site + QStringLiteral("/clock"));
    }

    void aCommandReachesTheWindow_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("calls");
        // The address is that of S1, not of the current S2: the window must be told to connect to
        // the stream in the link, and only then that the stream was updated.
        const QString connect = QStringLiteral("connect Harbour Radio http://127.0.0.1:9/high");
        const QString updated = QStringLiteral("streamUpdated Harbour Radio");
        // The stream has the id S1, so ids are matched without regard to case. The test later
        // expects the stream's own spelling.
        QTest::newRow("play, id in lower case") << "dravik://play_/s1" << QStringList{connect, updated};
        // QUrl turns the host into lower case, so this id arrives as "s1" too, here directly after
        // the underscore and without a slash.
        QTest::newRow("play, id in the host") << "dravik://play_S1" << QStringList{connect, updated};
        // No stream has this id, so the window is not called and S2 stays current.
        QTest::newRow("play, unknown id") << "dravik://play_/S9" << QStringList();
        // Without the underscore there is no command with an argument, and the link does nothing.
        QTest::newRow("no argument") << "dravik://play" << QStringList();
        QTest::newRow("unknown command") << "dravik://dance_/ST7" << QStringList();
        QTest::newRow("edit schedules") << "dravik://editschedule_/ST7" << QStringList{"editSchedules Harbour Radio"};
        QTest::newRow("new schedule") << "dravik://schedule_/ST7" << QStringList{"schedule Harbour Radio"};
        QTest::newRow("edit") << "dravik://edit_/ST7" << QStringList{"properties Harbour Radio 0"};
        QTest::newRow("update") << "dravik://update_/ST7" << QStringList{"updateFavorite Harbour Radio 1"};
        QTest::newRow("on now") << "dravik://onnow_/ST7" << QStringList{"onNow Harbour Radio"};
        // The panel has no station list in this test. With one set, the same link does reach the
        // window, as theMenuLinkAsksTheListBeside shows.
        QTest::newRow("menu without a list") << "dravik://menu_/ST7" << QStringList();
        // The argument is percent-decoded before it is searched for: %26 becomes "&". In the link
        // it has to stay encoded.
        QTest::newRow("search R&B") << "dravik://search_/R%26B" << QStringList{"searchDirectory R&B"};
        // Only the first underscore ends the command. Those in the argument belong to the search
        // text, so it must not be cut at the last one.
        QTest::newRow("search keeps underscores")
            << "dravik://search_/drum_and_bass" << QStringList{"searchDirectory drum_and_bass"};
        // Search text stands in the path, where QUrl keeps the case. In the host the capitals
        // would be lost.
        QTest::newRow("search keeps blanks and capitals")
            << "dravik://search_/Smooth%20Jazz" << QStringList{"searchDirectory Smooth Jazz"};
    }
    void aCommandReachesTheWindow()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, calls);
        // The window is not passed to the panel anywhere. It just has to exist while the link is
        // handled, so it is made first and outlives the panel.
        RecordingWindow window;
        StationPanel panel;
        Preset station;
        fillCommandsStation(station);
        showCommandsStation(panel, &station);
        QList<Preset*> changed;
        connect(&panel, &StationPanel::signal_streamChanged, [&changed](Preset* record) { changed << record; });
        QVERIFY(navigate(panel, QUrl(link)));
        QCOMPARE(window.calls, calls);
        // The signal comes exactly once for each link, also when the command is unknown or the
        // stream does not exist.
        QCOMPARE(changed, QList<Preset*>({&station}));
        // The expected stream follows from the expected calls: only the two play rows that find a
        // stream contain "streamUpdated", and only they move from S2 to S1.
        const bool played = calls.contains("streamUpdated Harbour Radio");
        QCOMPARE(station.currentStream()->streamId(), QString(played ? "S1" : "S2"));
        // The on-now command hands the window the panel along with the station, so the window
        // knows which panel asked.
        if (link.contains("onnow"))
            QCOMPARE(window.onNowPanel, &panel);
    }

    void theMenuLinkAsksTheListBeside()
    {
        RecordingWindow window;
        StationPanel panel;
        QWidget list;
        // This call is the only difference from the "menu without a list" row. The window must
        // receive this very widget, which the last check compares by address.
        panel.setStationList(&list);
        Preset station;
        fillCommandsStation(station);
        showCommandsStation(panel, &station);
        QVERIFY(navigate(panel, QUrl("dravik://menu_/ST7")));
        QCOMPARE(window.calls, QStringList{"stationMenu Harbour Radio 1"});
        QCOMPARE(window.menuList, &list);
    }

    // Only an address that starts with the prefix runs a command.
    void anOutsideLinkLeavesThePage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("browser");
        QTest::newRow("website") << "http://harbour.invalid/" << QStringList() << true;
        // The address contains a complete command, but not at its start. It must go to the browser
        // whole, and the edit command must not run.
        QTest::newRow("prefix in the query") << "http://harbour.invalid/?x=dravik://edit_/ST7" << QStringList() << true;
        // The host matches the TuneIn address from initTestCase. Such a page goes to the window as
        // radioTimeLink and not to the browser.
        QTest::newRow("TuneIn page") << "http://radiotime.test/station/s1"
                                     << QStringList{"radioTimeLink http://radiotime.test/station/s1"} << false;
    }
    void anOutsideLinkLeavesThePage()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, calls);
        QFETCH(bool, browser);
        RecordingWindow window;
        // Has to exist before the link is handled, as it records the addresses that would
        // otherwise go to the browser.
        TestSupport::UrlCatcher catcher({QStringLiteral("http")});
        StationPanel panel;
        Preset station;
        fillCommandsStation(station);
        showCommandsStation(panel, &station);
        int changed = 0;
        connect(&panel, &StationPanel::signal_streamChanged, [&changed] { ++changed; });
        // False keeps the view from loading the address, so the station page stays in place.
        QVERIFY(!navigate(panel, QUrl(link)));
        QCOMPARE(window.calls, calls);
        // The list is compared as a whole: exactly one address for the browser rows, unchanged,
        // and none for the TuneIn page.
        QCOMPARE(catcher.opened, browser ? QList<QUrl>{QUrl(link)} : QList<QUrl>());
        QCOMPARE(changed, 1);
    }

    void theCountryMenuSearchesTheCountry()
    {
        RecordingWindow window;
        StationPanel panel;
        Preset station;
        fillCommandsStation(station);
        showCommandsStation(panel, &station);
        TestSupport::PopupMenuHelper menu;
        // The menu opens while the link is being handled, so the navigation runs inside the
        // helper, which then picks the entry with the given text.
        QVERIFY(menu.run([&panel] { navigate(panel, QUrl("dravik://searchcountry_/Germany")); }, "Search"));
        QCOMPARE(menu.texts(), QStringList({"Search", "Show local time"}));
        // texts() leaves separators out and entries() counts them. Index 1 is therefore the
        // separator here, while "Show local time" has index 1 in the texts.
        QVERIFY(menu.entries().at(1).separator);
        QCOMPARE(window.calls, QStringList{"searchCountry Germany 0"});
    }

    void theCountryMenuDismissedDoesNothing()
    {
        RecordingWindow window;
        StationPanel panel;
        Preset station;
        fillCommandsStation(station);
        showCommandsStation(panel, &station);
        int changed = 0;
        connect(&panel, &StationPanel::signal_streamChanged, [&changed] { ++changed; });
        TestSupport::PopupMenuHelper menu;
        // No entry is named, so the menu closes without a choice. The signal still comes once,
        // although the window gets no call.
        QVERIFY(menu.run([&panel] { navigate(panel, QUrl("dravik://searchcountry_/Germany")); }));
        QCOMPARE(window.calls, QStringList());
        QCOMPARE(changed, 1);
    }

    void theLocalTimeShowsTheCountrysPage_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("page");
        // The page address uses the country's code, DE for Germany. A name without a known code
        // leads to no address, and then no dialog may open.
        QTest::newRow("Germany") << "Germany" << "/clock/mobile/mobile_time_in_DE.aspx";
        QTest::newRow("unknown") << "Atlantis" << "";
    }
    void theLocalTimeShowsTheCountrysPage()
    {
        QFETCH(QString, country);
        QFETCH(QString, page);
        RecordingWindow window;
        StationPanel panel;
        Preset station;
        fillCommandsStation(station);
        showCommandsStation(panel, &station);
        TestSupport::DialogAnswers answers;
        QString shown;
        // Registered before the menu runs, because the dialog opens during the navigation. The
        // address is read while the dialog still exists; a dialog of another type would leave it
        // empty.
        answers.acceptAfter([&shown](QDialog* dialog) {
            if (auto* help = qobject_cast<HelpDlg*>(dialog))
                shown = help->pageUrl();
        });
        TestSupport::PopupMenuHelper menu;
        const QUrl link(QStringLiteral("dravik://searchcountry_/") + country);
        QVERIFY(menu.run([&panel, &link] { navigate(panel, link); }, "Show local time"));
        // The expected address is built with the same StripTrailingSlash form that initTestCase
        // wrote into the settings.
        QCOMPARE(shown, page.isEmpty() ? QString() : m_site.url().toString(QUrl::StripTrailingSlash) + page);
        // A dialog must have been seen exactly when a page is expected. For Atlantis this also
        // rules out a message box.
        QCOMPARE(answers.seen().isEmpty(), page.isEmpty());
        // Showing the time is the panel's own work, so the window gets no search.
        QCOMPARE(window.calls, QStringList());
    }

    // The cache's shared record keeps the station shown alive when its
    // list lets it go.
    void aStationTheListLetGoStillTakesCommands()
    {
        RecordingWindow window;
        StationPanel panel;
        Preset::PresetPtr station = Preset::PresetPtr::create();
        fillCommandsStation(*station, QStringLiteral("Kept Radio"));
        station->setStationId(QStringLiteral("KEPT1"));
        // Comes before the station is shown: the panel receives only a plain pointer, and the
        // cache is where it can find the shared record for it.
        PresetCache::insert(station);
        showCommandsStation(panel, station.data());
        // A copy with the same id takes the record's place in the cache. After the reset below
        // neither the cache nor the test holds the shown record, only the panel does.
        PresetCache::insert(Preset::PresetPtr::create(*station));
        station.reset();
        QVERIFY(navigate(panel, QUrl("dravik://edit_/KEPT1")));
        QCOMPARE(window.calls, QStringList{"properties Kept Radio 0"});
    }

    // The service refuses the search address: nothing started, nothing shown.
    void aLookUpThatCannotStartLeavesTheCellEmpty()
    {
        const QString shared = StorageTest::sharedFile();
        // The bracket is never closed, so this is no valid address. The station has no RadioTime
        // id, which makes the look-up need a search.
        StorageTest::writeIni(shared, QStringLiteral("Services/TuneIn"), QStringLiteral("http://[bad"));
        StationPanel panel;
        Preset station;
        fillCommandsStation(station);
        showCommandsStation(panel, &station);
        TestSupport::ModalBoxHelper boxes;
        panel.requestOnNow(&station);
        // The setting is put back before the checks. A failed check returns from the test at once
        // and would leave the bad address to the tests that follow.
        StorageTest::writeIni(shared, QStringLiteral("Services/TuneIn"), QStringLiteral("http://radiotime.test"));
        // Checked without waiting: a look-up that did start would already show "Downloading..." at
        // this point.
        QCOMPARE(onNowCell(panel), QString());
        QVERIFY(station.infoHtml().isEmpty());
    }

    void theOnNowCellShowsTheAnswer()
    {
        // The number in the route must equal the station's RadioTime id below. The look-up tests
        // use 4711 to 4714, one each, because they share the server.
        m_site.route("/2.0/json/TuneJson.aspx?StationId=4711",
                     HttpRoute::text("{\"SongPurchaseUrl\":\"http://s/?keywords=Daft+Punk%20-%20One\"}",
                                     "application/json"));
        StationPanel panel;
        Preset station;
        fillCommandsStation(station);
        station.setRadioTimeId(QStringLiteral("4711"));
        showCommandsStation(panel, &station);
        QCOMPARE(onNowCell(panel), QString());
        panel.requestOnNow(&station);
        // Checked before the event loop runs again, so the answer cannot have come yet and the
        // waiting text must be there.
        QCOMPARE(onNowCell(panel), QString("Downloading..."));
        // The song is taken from the keywords of the address: "Daft+Punk%20-%20One" becomes "Daft
        // Punk - One", with both "+" and "%20" read as blanks.
        QTRY_VERIFY_WITH_TIMEOUT(onNowCell(panel).contains("Daft Punk - One"), 30000);
    }

    // A station of a search's results is in neither the cache nor the
    // favourites: the answer reaches the record its list holds, which
    // says "Downloading..." no longer.
    void theAnswerReachesTheStationTheCallerHolds()
    {
        m_site.route("/2.0/json/TuneJson.aspx?StationId=4714",
                     HttpRoute::text("{\"SongPurchaseUrl\":\"http://s/?keywords=Found\"}", "application/json"));
        StationPanel panel;
        // Held by this pointer and not inserted into the cache. An answer that went looking for
        // the station by its id would not find it.
        const Preset::PresetPtr result = Preset::PresetPtr::create();
        fillCommandsStation(*result, QStringLiteral("Result Radio"));
        result->setStationId(QStringLiteral("RESULT1"));
        result->setRadioTimeId(QStringLiteral("4714"));
        showCommandsStation(panel, result.data());
        panel.requestOnNow(result.data());
        // The waiting text is stored in the record as well as in the cell, so both have to be
        // replaced when the answer comes.
        QCOMPARE(result->infoHtml(), QString("Downloading..."));
        QTRY_VERIFY_WITH_TIMEOUT(result->infoHtml().contains("Found"), 30000);
        // No further wait here: once the record has the answer, the cell of the shown station must
        // have it too.
        QVERIFY(onNowCell(panel).contains("Found"));
    }

    // The service writes into the station when its answer comes: the
    // panel holds the shared record until then, and lets it go after.
    void aStationAwaitingItsAnswerIsHeldUntilThen()
    {
        m_site.route("/2.0/json/TuneJson.aspx?StationId=4713",
                     HttpRoute::text("{\"SongPurchaseUrl\":\"http://s/?keywords=Held\"}", "application/json"));
        StationPanel panel;
        Preset::PresetPtr station = Preset::PresetPtr::create();
        fillCommandsStation(*station, QStringLiteral("Held Radio"));
        station->setStationId(QStringLiteral("HELD1"));
        station->setRadioTimeId(QStringLiteral("4713"));
        PresetCache::insert(station);
        showCommandsStation(panel, station.data());
        // From here on the look-up needs the record, which is why the panel has to hold it
        // independently of what it shows.
        panel.requestOnNow(station.data());
        Preset other;
        fillCommandsStation(other, QStringLiteral("Other Radio"));
        // Another station on the page ends the hold that comes from being shown. The copy put into
        // the cache and the reset below remove the other two.
        showCommandsStation(panel, &other);
        PresetCache::insert(Preset::PresetPtr::create(*station));
        // A weak pointer watches the record without keeping it alive. A second shared pointer
        // would make the last wait run out.
        const QWeakPointer<Preset> watched = station;
        station.reset();
        // With the other owners gone, the pending look-up alone explains that the record still
        // exists.
        QVERIFY(!watched.isNull());
        // The record must be released once the answer has been written. A panel that kept it
        // longer would fail here after 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 30000);
        QCOMPARE(onNowCell(panel), QString());
    }

    // The answer for a station no longer shown must not land under the
    // next one.
    void aLateAnswerLeavesTheNextStationAlone()
    {
        m_site.route("/2.0/json/TuneJson.aspx?StationId=4712",
                     HttpRoute::text("{\"SongPurchaseUrl\":\"http://s/?keywords=Late\"}", "application/json"));
        StationPanel panel;
        // Shared, so that the answer lands in the record itself.
        const Preset::PresetPtr first = Preset::PresetPtr::create();
        fillCommandsStation(*first);
        first->setStationId(QStringLiteral("LATE1"));
        first->setRadioTimeId(QStringLiteral("4712"));
        PresetCache::insert(first);
        Preset second;
        fillCommandsStation(second, QStringLiteral("Second Radio"));
        showCommandsStation(panel, first.data());
        // Asked while the first station is shown. The page then changes to the second one with the
        // look-up still open.
        panel.requestOnNow(first.data());
        showCommandsStation(panel, &second);
        // Waits until the answer has been written into the first record. Without this the empty
        // cell below would prove nothing, since the answer might still be on its way.
        QTRY_VERIFY_WITH_TIMEOUT(first->infoHtml().contains("Late"), 30000);
        QCOMPARE(onNowCell(panel), QString());
    }

private:
    // One server for the whole run: its address is written into the settings once, so it has to
    // stay the same from test to test.
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestStationPanelCommands)
#include "test_stationpanel_commands.moc"
