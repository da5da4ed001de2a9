/*
 * Runs the window's start-up slot, slot_selectFavs, under different accounts, directories and
 * devices, and checks what the window, the settings and the sound library hold afterwards. With an
 * account set, the slot is called directly and its results are read once it returns. Without one,
 * the directory's answer decides between the sign-in dialog and an offline start, and since that
 * answer arrives later, these tests keep an event loop turning. init gives each test the same
 * account, device and closed directory, which a test may override before the step that relies on
 * them. One favourite, stored once, is shared through favoriteId() and shows whether the lists
 * were loaded.
 */
#include "bassqt/basscpp.h"
#include "bassqt/digesthelpers.h"
#include "player/dialogs/loginwidgetdlg.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/signinanswer.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/unansweredport.h"
#include "tests/support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

#include <memory>

using namespace WindowTesting;
using TestSupport::HttpRoute;

namespace {

// Returns a reference, so storeFavourite can fill in the id and the tests read the same string. As
// a function-local static it is built at first use, not during static initialization.
QString& favoriteId()
{
    static QString id;
    return id;
}
const QByteArray kAccountPath = "/dravikstationsxml.aspx";

// The id is taken from the preset itself, so later lookups follow however stationId() derives it.
// The account is not set here; init does that before each test.
void storeFavourite()
{
    Preset preset = DatabaseTest::station(QStringLiteral("Radio X"), {{QStringLiteral("http://x.test/"), 1}});
    favoriteId() = preset.stationId();
    QVERIFY(StationFavoritesDatabase::instance().saveStation(&preset, 1));
}

// The selects of the favourites database's stations the log shows.
int favouriteStationReads(const TestSupport::LogCapture& log)
{
    const QString favourites = StationFavoritesDatabase::instance().filePath();
    // A select line does not say which database it belongs to, so the last "Open:" line decides.
    // For the lines open favourites, select, select, open another file, select, the result is 2.
    bool inFavourites = false;
    int reads = 0;
    for (const QString& line : log.lines()) {
        if (line.startsWith(QLatin1String("SqliteDatabaseConn Open:")))
            inFavourites = line.contains(favourites);
        else if (inFavourites && line.contains(QLatin1String("select * from Stations")))
            ++reads;
    }
    return reads;
}

// Runs the deferred start-up inside the program's event loop; returns the
// loop's exit code, or -1 when the start-up left the loop running.
int runStartupInEventLoop(Saffrel& window)
{
    // Queued rather than called, because QCoreApplication::exit does nothing before exec has
    // started a loop. This way an exit made by the slot ends the loop below.
    QTimer::singleShot(0, &window, &Saffrel::slot_selectFavs);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // The value -1 keeps the time-out apart from the exit code 0 of a program that ended by
    // itself. The timer is a local object, so it dies on return and cannot end a loop that a later
    // test starts.
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    giveUp.start(15000);
    return QCoreApplication::exec();
}

} // namespace

// The deferred start-up: the account first, then the lists, the sound
// device, the timers and the hot keys; without a reachable directory the
// program starts without an account.
class TestSaffrelStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        storeFavourite();
    }

    void init()
    {
        // The account's own file keeps the device, so the account comes first.
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        StorageTest::settings().SetSoundDevice(0);
        // The default for every test. Tests that need a server call useDirectory again before they
        // build their window.
        useDirectory(kClosedDirectory);
    }

    void cleanup()
    {
        // The path is asked for while the test's account is still set, because the account has its
        // own settings file. Clearing the account first could make the path name a different file.
        StorageTest::removeFile(StorageTest::settings().settingsFilePath());
        StorageTest::settings().setAccount(QString(), QString());
    }

    void theViewMenuGetsOneEntryPerPaneThatShowsThePane()
    {
        Saffrel window;
        TestSupport::ModalBoxHelper boxes;
        window.slot_selectFavs();
        QList<QAction*> entries;
        for (QAction* action : window.menu_View->actions()) {
            // Only the actions that the tab frame recognises as its own are counted, so other
            // entries in the View menu do not disturb the comparison with tabCount().
            if (window.tabsFrame->isTabAction(action))
                entries.append(action);
        }
        QCOMPARE(entries.size(), window.tabsFrame->tabCount());
        // With a single pane the last entry would also be the first, and the trigger check below
        // could pass without any switch.
        QVERIFY(entries.size() > 1);
        for (int index = 0; index < entries.size(); ++index) {
            // The action data counts from 1 while tab indexes count from 0: with three panes the
            // entries carry 1, 2 and 3, and triggering the last must give index 2.
            QCOMPARE(entries.at(index)->data().toInt(), index + 1);
            QCOMPARE(plainText(entries.at(index)),
                     window.tabsFrame->paneTitle(window.tabsFrame->paneTypeAt(index)));
        }
        entries.last()->trigger();
        QCOMPARE(window.tabsFrame->currentIndex(), entries.size() - 1);

        QAction other(QStringLiteral("Other"), nullptr);
        // The value 1 is also what the first pane's entry carries. The index staying on the last
        // pane shows that slot_menuView does not go by the number alone but ignores an action that
        // is no pane entry.
        other.setData(1);
        window.slot_menuView(&other);
        QCOMPARE(window.tabsFrame->currentIndex(), entries.size() - 1);
    }

    void signedInStartLoadsTheListsAndStartsTheTimers()
    {
        Saffrel window;
        // Connected before the slot runs, because "Loading..." is gone from the status bar by the
        // time the slot returns. Only the recorded changes can still show it.
        QSignalSpy messages(window.statusBar, &QStatusBar::messageChanged);
        TestSupport::ModalBoxHelper boxes;
        window.slot_selectFavs();
        QVERIFY(boxes.boxes().isEmpty());
        QVERIFY(StorageTest::settings().GetHelpShown());
        QStringList shown;
        for (const QList<QVariant>& message : qAsConst(messages))
            shown.append(message.first().toString());
        QVERIFY(shown.contains("Loading..."));
        QCOMPARE(window.statusBar->currentMessage(), QString());
        QVERIFY(Saffrel::favoriteStations().findStation(favoriteId()));
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::FavoritesPane));
        // Device 0 is the "no sound" device of BASS, the one init chose, so the test needs no
        // sound hardware.
        QCOMPARE(int(BASS_GetDevice()), 0);
        QCOMPARE(QByteArray(static_cast<const char*>(BASS::CBass::GetConfigPtr(BASS_CONFIG_NET_AGENT))),
                 QByteArray("Velmora"));
        QVERIFY(window.scheduleTimer());
        QCOMPARE(window.scheduleTimer()->interval(), 10000);
        QVERIFY(!window.scheduleTimer()->isSingleShot());
        QVERIFY(window.scheduleTimer()->isActive());
        QVERIFY(!window.isOffline());
        // The scheduled call a second later finds the start-up done.
        window.scheduleTimer()->stop();
        // With the timer stopped by hand, a second run of the start-up would show itself by
        // starting it again. The wait of 1200 ms reaches past the call scheduled one second after
        // the window was built.
        QTest::qWait(1200);
        QVERIFY(!window.scheduleTimer()->isActive());
    }

    // An account whose favourites file is not copied yet gets it with the
    // start-up, whose boxes come after the second: the read ahead leaves it.
    void anAccountWithoutItsFavouritesFileIsLeftToTheStartUp()
    {
        // A second account, different from the one init set, so that no favourites file exists for
        // it. The next check makes sure of this precondition.
        StorageTest::settings().setAccount(QStringLiteral("4712"), QStringLiteral("carol"));
        QVERIFY(!StationFavoritesDatabase::hasAccountFile());
        TestSupport::ModalBoxHelper boxes;
        {
            Saffrel window;
            // Half of the second before the start-up: long enough for the read ahead to have had
            // its turn, too short for the start-up itself. The inner scope then destroys the
            // window before its scheduled call is due.
            QTest::qWait(500);
            QVERIFY(!StationFavoritesDatabase::hasAccountFile());
            QCOMPARE(boxes.boxes().size(), 0);
        }
        QVERIFY(!StationFavoritesDatabase::hasAccountFile());
    }

    // Read on a worker during the second before the start-up, which shows
    // them without reading the database again.
    void theFavouritesAreReadOnceDuringTheSecondBefore()
    {
        // The station list is static and outlives the windows of earlier tests. Without clearing
        // it, the wait below could find the favourite at once and prove nothing.
        Saffrel::favoriteStations().stations().clear();
        Saffrel window;
        setMainWindow(&window);
        QVERIFY(TestSupport::waitFor([] { return Saffrel::favoriteStations().findStation(favoriteId()) != nullptr; }));
        // Capturing begins only after the worker's read has delivered the station, so the count
        // covers the start-up alone and must be 0.
        TestSupport::LogCapture log;
        TestSupport::ModalBoxHelper boxes;
        window.slot_selectFavs();
        QCOMPARE(favouriteStationReads(log), 0);
        QVERIFY(Saffrel::favoriteStations().findStation(favoriteId()));
    }

    // The language error box runs while the start-up holds its busy flag.
    void missingLanguageFileIsReportedOnceWhileBusy()
    {
        StorageTest::settings().SetLangFile(QStringLiteral("klingon.lng"));
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        bool busyDuringSlot = false;
        // The slot runs on this same thread, so the zero timer can fire before the slot returns
        // only if a loop is turned inside it, as the error box does. If none were, the flag would
        // still be false at the check below.
        QTimer::singleShot(0, &window, [&] { busyDuringSlot = window.isBusy(); });
        window.slot_selectFavs();
        QCOMPARE(boxes.texts().size(), 1);
        const QString text = boxes.texts().first();
        QVERIFY(text.contains("Failed to load language file"));
        QVERIFY(text.contains(StorageTest::settings().languageFilePath("klingon.lng")));
        QVERIFY(text.contains("Reason"));
        QVERIFY(busyDuringSlot);
        QVERIFY(!window.isBusy());
    }

    void cancelledSignInAtAReachableDirectoryEndsTheProgram()
    {
        StorageTest::settings().setAccount(QString(), QString());
        TestSupport::LocalHttpServer server;
        QVERIFY(server.start());
        useDirectory(server.url().toString());
        Saffrel window;
        SignInAnswer answer{QString(), QString()};
        // Exit code 0 means that the start-up ended the program itself; had it left the loop
        // running, the helper would return -1 after 15 seconds.
        QCOMPARE(runStartupInEventLoop(window), 0);
        QVERIFY(answer.opened);
        // The timer, the hot keys and the help flag belong to steps after the sign-in, so their
        // absence shows that the start-up stopped there. The empty request list shows that neither
        // finding the directory reachable nor cancelling sent an HTTP request.
        QVERIFY(!window.scheduleTimer());
        QVERIFY(window.hotkeyIds().isEmpty());
        QVERIFY(!StorageTest::settings().GetHelpShown());
        QVERIFY(server.requests().isEmpty());
    }

    void unreachableDirectoryStartsWithoutAnAccount_data()
    {
        QTest::addColumn<bool>("serverStopped");
        // This row keeps the closed address that init set; the other one uses the address of a
        // server that was running a moment before.
        QTest::newRow("nothing listens") << false;
        QTest::newRow("server gone") << true;
    }

    void unreachableDirectoryStartsWithoutAnAccount()
    {
        QFETCH(bool, serverStopped);
        StorageTest::settings().setAccount(QString(), QString());
        if (serverStopped) {
            auto server = std::make_unique<TestSupport::LocalHttpServer>();
            QVERIFY(server->start());
            const QString url = server->url().toString();
            // Stopped before the window exists, so the start-up meets a well-formed address whose
            // port no longer has this server behind it.
            server.reset();
            useDirectory(url);
        }
        Saffrel window;
        QSignalSpy messages(window.statusBar, &QStatusBar::messageChanged);
        SignInAnswer answer{QString(), QString()};
        // Here -1 is the expected result: the start-up went on and the helper's own timer ended
        // the loop. The wait that follows allows for an answer that takes longer than those three
        // seconds.
        QCOMPARE(runStartupInEventLoopOrStay(window), -1);
        QVERIFY(TestSupport::waitFor([&window] { return window.isOffline(); }, 30000));
        QVERIFY(!answer.opened);
        QVERIFY(window.scheduleTimer() && window.scheduleTimer()->isActive());
        QVERIFY(Saffrel::favoriteStations().findStation(favoriteId()));
        QVERIFY(window.statusBar->currentMessage().contains("could not be reached"));
    }

    // The directory is asked in the background: the window turns on while
    // the connect waits out its time-out, and starts offline after it.
    void anUnansweredDirectoryLeavesTheWindowResponsive()
    {
        StorageTest::settings().setAccount(QString(), QString());
        TestSupport::UnansweredPort port;
        QVERIFY(port.open());
        useDirectory(QStringLiteral("http://127.0.0.1:%1/").arg(port.port()));
        TestSupport::StallFigures longest;
        // A single run could miss a stall, so three fresh windows are measured and the longest
        // figures are held against the limit after the loop.
        for (int run = 0; run < 3; ++run) {
            Saffrel window;
            TestSupport::GuiStallProbe probe;
            // Connected before the window's own slot, so the start-up's
            // remaining steps after the answer are not measured.
            connect(&window.directoryProbe(), &DirectoryProbe::signal_answered, &probe,
                    &TestSupport::GuiStallProbe::stop);
            QSignalSpy answered(&window.directoryProbe(), &DirectoryProbe::signal_answered);
            window.slot_selectFavs();
            // Started after the slot has returned, so the slot's own synchronous work is left out
            // and only the wait for the answer is measured.
            probe.start();
            // The question is still open and the timer does not exist yet: the start-up is
            // suspended between its first part and the steps that follow the answer.
            QVERIFY(window.directoryProbe().isRunning());
            QVERIFY(!window.scheduleTimer());
            QVERIFY(answered.wait(15000));
            QCOMPARE(answered.first(), QList<QVariant>{false});
            longest.takeLonger(probe.figures());
            QVERIFY(window.isOffline());
            QVERIFY(window.scheduleTimer() && window.scheduleTimer()->isActive());
        }
        QVERIFY2(longest.processorMs < 50, qPrintable(longest.text()));
    }

    // The library already plays on "No sound" while the chosen device is
    // another: the device was missing. Each notice is shown whole.
    void startNoticesFollowOneAnotherWhole()
    {
        StorageTest::settings().setAccount(QString(), QString());
        StorageTest::settings().SetSoundDevice(1);
        Saffrel window;
        QSignalSpy messages(window.statusBar, &QStatusBar::messageChanged);
        SignInAnswer answer{QString(), QString()};
        QCOMPARE(runStartupInEventLoopOrStay(window), -1);
        QCOMPARE(int(BASS_GetDevice()), 0);
        const QString offline = QStringLiteral("The station directory could not be reached; Velmora runs without an account.");
        const QString silent = QStringLiteral("No sound device: playing silently");
        // The notices come one after the other, so the second may appear well after the loop has
        // ended; the macro keeps handling events until it does.
        QTRY_COMPARE_WITH_TIMEOUT(window.statusBar->currentMessage(), silent, 20000);
        QStringList shown;
        for (const QList<QVariant>& message : qAsConst(messages))
            shown.append(message.first().toString());
        // QStringList::count compares whole entries, so a shortened or joined notice would give 0
        // and a repeated one 2.
        QCOMPARE(shown.count(offline), 1);
        QCOMPARE(shown.count(silent), 1);
        QVERIFY(shown.indexOf(offline) < shown.indexOf(silent));
    }

    void acceptedSignInStoresTheAccountAndOffersTheRestart()
    {
        StorageTest::settings().setAccount(QString(), QString());
        TestSupport::LocalHttpServer server;
        server.route(kAccountPath, HttpRoute::text("<reply><return>ok</return><message>UserID: 4711</message></reply>",
                                                   "text/xml"));
        QVERIFY(server.start());
        useDirectory(server.url().toString());
        TestSupport::ModalBoxHelper boxes;
        // Declining the restart lets this run continue to the point where the schedule timer is
        // created, which is what the test waits for.
        boxes.answer(QMessageBox::No);
        Saffrel window;
        // The blanks around the name are deliberate: both the stored account name and the query
        // sent to the server must hold plain "bob".
        SignInAnswer answer(QStringLiteral(" bob "), QStringLiteral("secret"));
        window.slot_selectFavs();
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer(), 15000);
        QVERIFY(answer.opened);
        QCOMPARE(StorageTest::settings().accountUserId(), QString("4711"));
        QCOMPARE(StorageTest::settings().accountUserName(), QString("bob"));
        QCOMPARE(boxes.texts(), QStringList{Saffrel::restartText() + "\n\nContinue?"});
        // The start-up goes on to fetch the exclude list from the same server.
        QList<QByteArray> checks;
        for (const TestSupport::HttpRequest& request : server.requests()) {
            if (request.query().contains("login=check"))
                checks.append(request.query());
        }
        QCOMPARE(checks.size(), 1);
        // The name goes out trimmed and the password as the hexadecimal MD5 digest of its UTF-8
        // bytes. Hexadecimal digits are plain ASCII, so toLatin1 loses nothing.
        QVERIFY(checks.first().contains("login=check&username=bob&password=" + md5HexUtf8("secret").toLatin1()));
        QVERIFY(window.scheduleTimer());
    }

private:
    // The start-up goes on: the loop is left running and ended by the test.
    static int runStartupInEventLoopOrStay(Saffrel& window)
    {
        // Gives the start-up three seconds. Unlike in runStartupInEventLoop, -1 is the result the
        // callers want, while 0 would mean that the start-up had ended the program.
        QTimer::singleShot(3000, [] { QCoreApplication::exit(-1); });
        QTimer::singleShot(0, &window, &Saffrel::slot_selectFavs);
        return QCoreApplication::exec();
    }
};

// The moc output is included below the class because a Q_OBJECT class defined in a source file
// must be complete before its generated code is compiled.
VELMORA_TEST_MAIN(TestSaffrelStartup)
#include "test_saffrel_startup.moc"
