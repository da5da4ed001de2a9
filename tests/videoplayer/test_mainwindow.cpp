/*
 * Runs a MainWindow between two test ends: a local HTTP server with its player page, and a
 * CompanionServer that records what the window sends to "Velmora". Tests put in commands, page
 * reports or clicks, then compare the calls the page recorded, the window's state and the
 * messages, written as number, bar and text. readyWindow() gives a window whose page has loaded;
 * init() and cleanup() give each test a new companion and end its window. The ready message "23|"
 * follows the load a moment later, so tests that count messages wait for it first.
 */
#include "qtextlib/ipcsocket.h"
#include "tests/support/companionserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"
#include "tests/videoplayer/testpage.h"
#include "tests/videoplayer/windowtesting.h"
#include "videoplayer/mainwindow.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>

using TestSupport::CompanionServer;
using TestSupport::LocalHttpServer;
using WindowTesting::callsUpToNow;
using WindowTesting::holdControl;
using WindowTesting::report;

namespace {

// The address holds = and &, so the comparisons also show that the text reaches Velmora unchanged.
const QString kInformationA = QStringLiteral("{\"id\":\"a\",\"url\":\"http://v.test/watch?v=a&x=1\",\"title\":\"A\"}");
const QString kInformationB = QStringLiteral("{\"id\":\"b\",\"title\":\"B\"}");

// Gives null when no child has this name, and the callers use the result unchecked: a renamed
// button ends the test run in a crash.
QPushButton* button(MainWindow& window, const char* name)
{
    return window.findChild<QPushButton*>(QLatin1String(name));
}

QAction* bookmarkAction(MainWindow& window)
{
    return window.findChild<QAction*>(QStringLiteral("actionBookmark"));
}

} // namespace

// Corvane's window as Velmora drives it, with the player page played by
// a test page: Velmora's commands, what the page reports, and what the
// window then tells Velmora.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_programFolder = QDir::homePath() + QStringLiteral("/corvane");
        TestSupport::TempHome::setProgramFolder(m_programFolder);
        QVERIFY(QDir().mkpath(m_programFolder + QStringLiteral("/v")));
        // A path that looks like a plain folder of the user's but leads into /proc, for the row
        // that sends it with command 7.
        QVERIFY(QFile::link(QStringLiteral("/proc/self"), m_programFolder + QStringLiteral("/self")));
        TestPage::serve(m_server);
        TestPage::usePages(m_programFolder, m_server);
    }

    void init()
    {
        // Goes out of scope at the end of init(), which writes the changes before a test builds
        // its window.
        QSettings settings(QDir(m_programFolder).filePath(QStringLiteral("Ondrel/Corvane.ini")), QSettings::IniFormat);
        // Only single keys are removed: the file is shared by all tests, and the page settings
        // made once in initTestCase() have to stay.
        settings.remove(QStringLiteral("AppVolume"));
        settings.remove(QStringLiteral("WindowMainWindow"));
        // Listens before any window is built, so that even the first message is caught.
        m_velmora = std::make_unique<CompanionServer>(QStringLiteral("Velmora"));
    }

    void cleanup()
    {
        // The window goes first, as it sends "2|" when it ends and the companion should still be
        // there to take it.
        m_window.reset();
        m_velmora.reset();
    }

    // Each command: "number|text", the folder under test as %1.
    void velmorasCommandsTakeEffect_data()
    {
        // "calls" is what the page must have recorded after all the commands; an empty "folder"
        // means that none was accepted.
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("bookmarkEnabled");
        QTest::newRow("3: play") << QStringList{"3|abc"} << QStringList{"loadPlayer('abc')"} << "Loading player..."
                                 << "" << true;
        QTest::newRow("7: a folder") << QStringList{"7|%1/v"} << QStringList() << "Ready" << "%1/v" << true;
        // A relative path is refused without a word: the title stays "Ready".
        QTest::newRow("7: relative") << QStringList{"7|relative"} << QStringList() << "Ready" << "" << true;
        QTest::newRow("7: missing") << QStringList{"7|%1/missing"} << QStringList() << "Ready" << "" << true;
        // This row and the next two name folders that exist on Linux and have absolute paths, yet
        // are refused: being there is not enough.
        QTest::newRow("7: /proc/self") << QStringList{"7|/proc/self"} << QStringList() << "Ready" << "" << true;
        QTest::newRow("7: /sys") << QStringList{"7|/sys"} << QStringList() << "Ready" << "" << true;
        QTest::newRow("7: /dev/shm") << QStringList{"7|/dev/shm"} << QStringList() << "Ready" << "" << true;
        // The link lies in the program folder, but its target decides.
        QTest::newRow("7: a link to /proc/self") << QStringList{"7|%1/self"} << QStringList() << "Ready" << ""
                                                 << true;
        // The refused folder does not stop the video, which is loaded all the same.
        QTest::newRow("20: play into /proc/self")
            << QStringList{"20|{\"Command\":\"Play\",\"RecordingFolder\":\"/proc/self\",\"VideoID\":\"abc\"}"}
            << QStringList{"loadPlayer('abc')"} << "Loading player..." << "" << true;
        // Without a VideoID the message plays the id asked for before, so "abc" is loaded a second
        // time.
        QTest::newRow("20: play with a folder")
            << QStringList{"3|abc", "20|{\"Command\":\"Play\",\"RecordingFolder\":\"%1/v\"}"}
            << QStringList{"loadPlayer('abc')", "loadPlayer('abc')"} << "Loading player..." << "%1/v" << true;
        QTest::newRow("20: play another id")
            << QStringList{"20|{\"Command\":\"Play\",\"VideoID\":\"x-_1\",\"BookmarkTitle\":\"T\"}"}
            << QStringList{"loadPlayer('x-_1')"} << "Loading player..." << "" << true;
        // The bad id changes the title but loads nothing; the single call is from the first
        // command.
        QTest::newRow("20: an invalid id")
            << QStringList{"3|abc", "20|{\"Command\":\"Play\",\"VideoID\":\"a b\"}"}
            << QStringList{"loadPlayer('abc')"} << "Invalid video id" << "" << true;
        // The bookmark title alone has 65536 characters, so the whole message is over the limit.
        // It is dropped before its valid id can be played.
        QTest::newRow("20: over 64 KB")
            << QStringList{"20|{\"Command\":\"Play\",\"VideoID\":\"abc\",\"BookmarkTitle\":\"" + QString(65536, 'x') + "\"}"}
            << QStringList() << "Ready" << "" << true;
        QTest::newRow("20: not json") << QStringList{"20|not json"} << QStringList() << "Ready" << "" << true;
        QTest::newRow("20: another command")
            << QStringList{"20|{\"Command\":\"Other\",\"VideoID\":\"abc\"}"} << QStringList() << "Ready" << "" << true;
        QTest::newRow("25: yes") << QStringList{"25|yes"} << QStringList() << "Ready" << "" << false;
        // "yes" turns the bookmark off; "Yes" is not taken as the same word and turns it on again.
        QTest::newRow("25: Yes") << QStringList{"25|yes", "25|Yes"} << QStringList() << "Ready" << "" << true;
        QTest::newRow("10 and 99") << QStringList{"10|abc", "99|abc", "11|kept"} << QStringList() << "Ready" << ""
                                   << true;
        // The quote would end the script literal in the page call, so the id is refused before any
        // call is made.
        QTest::newRow("3: a quote") << QStringList{"3|a'); x('"} << QStringList() << "Invalid video id" << "" << true;
        QTest::newRow("3: 65 letters") << QStringList{"3|" + QString(65, 'a')} << QStringList() << "Invalid video id"
                                       << "" << true;
        // 64 letters is the longest id accepted; the row above has one more and is refused.
        QTest::newRow("3: 64 letters") << QStringList{"3|" + QString(64, 'a')}
                                       << QStringList{"loadPlayer('" + QString(64, 'a') + "')"} << "Loading player..."
                                       << "" << true;
        QTest::newRow("3: empty") << QStringList{"3|"} << QStringList() << "Invalid video id" << "" << true;
    }

    void velmorasCommandsTakeEffect()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, calls);
        QFETCH(QString, title);
        QFETCH(QString, folder);
        QFETCH(bool, bookmarkEnabled);
        MainWindow& window = readyWindow();
        // Hidden first, so that its visibility at the end shows whether a command brought the
        // window out.
        window.hide();
        for (const QString& command : commands) {
            // arg() is used only where there is a %1 to fill, since Qt prints a warning when the
            // marker is missing.
            const QString message = command.contains(QLatin1String("%1")) ? command.arg(m_programFolder) : command;
            // The number is the part before the first bar and the text all that follows, later
            // bars included: "3|abc" gives 3 and "abc".
            window.slot_commandReceived(message.section(QLatin1Char('|'), 0, 0).toUInt(), message.section(QLatin1Char('|'), 1));
        }
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(callsUpToNow(window), calls);
        QCOMPARE(window.videoFolder(), folder.contains(QLatin1String("%1")) ? folder.arg(m_programFolder) : folder);
        QCOMPARE(bookmarkAction(window)->isEnabled(), bookmarkEnabled);
        // The window system grants activation some time after it is asked for, so this has to be
        // waited for.
        if (!calls.isEmpty())
            QTRY_VERIFY(window.isVisible() && window.isActiveWindow());
        // Only a command that plays something shows the window; after a folder, a bookmark switch
        // or a refused id it stays hidden.
        QCOMPARE(window.isVisible(), !calls.isEmpty());
    }

    void commandsComeThroughTheSocket()
    {
        MainWindow& window = readyWindow();
        QVERIFY(window.isListening());
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral("7|%1/v").arg(m_programFolder), QStringLiteral("Corvane")));
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral("3|abc"), QStringLiteral("Corvane")));
        // The id came with the second message, so once it is there the folder from the first must
        // be set as well.
        QTRY_COMPARE(window.requestedVideoId(), QStringLiteral("abc"));
        QCOMPARE(window.videoFolder(), m_programFolder + QStringLiteral("/v"));
        QCOMPARE(callsUpToNow(window), QStringList{"loadPlayer('abc')"});
    }

    void theWindowHasItsFormAndFlags()
    {
        // Built without readyWindow(), since the title "Loading..." and the disabled Play button
        // belong to the time before the page has loaded.
        MainWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(window.size(), QSize(586, 414));
        QCOMPARE(window.windowTitle(), QStringLiteral("Loading..."));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!button(window, "btPlay")->isEnabled());
        QCOMPARE(button(window, "btNext")->toolTip(), QStringLiteral("Next track"));
    }

    // The page's first load: "Ready", and 23 a moment later, once a run.
    void theFirstLoadOfThePageSaysReadyOnce()
    {
        MainWindow& window = readyWindow();
        QCOMPARE(window.windowTitle(), QStringLiteral("Ready"));
        QVERIFY(m_velmora->waitForMessages(1));
        QCOMPARE(m_velmora->messages(), QStringList{"23|"});
        QVERIFY(button(window, "btPlay")->isEnabled());
        // Attached after the first load, so that the wait ends with the reload.
        QSignalSpy ready(window.playerPage(), &AppBrowser::signal_browserReady);
        TestPage::evaluate(window.playerPage(), QStringLiteral("location.reload()"));
        QVERIFY(ready.wait(10000));
        // Gives a second "23|" the time to arrive, if one were sent.
        QTest::qWait(300);
        QCOMPARE(m_velmora->messages(), QStringList{"23|"});
        // Only the first load sets "Ready"; after a reload the last progress text stays in the
        // title.
        QCOMPARE(window.windowTitle(), QStringLiteral("Loading (100%)"));
    }

    void anEndedVideoBeforeTheLoadKeepsTheReadyNoticeBack()
    {
        // Built by hand, as readyWindow() would wait for the load and the code has to arrive
        // before it.
        m_window = std::make_unique<MainWindow>();
        m_window->slot_NotifyServer(VideoPlayerBrowser::EndedCode);
        QTRY_VERIFY(m_window->playerPage()->isPageReady());
        // The "24|" follows an ended video only after about two seconds, hence the longer time
        // allowed.
        QVERIFY(m_velmora->waitForMessages(2, 5000));
        QTest::qWait(300);
        // The "4|" has no text because no video information is known yet, and no "23|" follows.
        QCOMPARE(m_velmora->messages(), QStringList({"4|", "24|"}));
    }

    // State reports with the video's information known: the status text,
    // the Play button, and what goes to Velmora.
    void thePlayersStatesReachTheWindowAndVelmora_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("playText");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("playing") << 1 << "Playing" << "Pause" << QStringList{"3|" + kInformationA};
        QTest::newRow("paused") << 2 << "Paused" << "Play" << QStringList{"4|" + kInformationA};
        // An end is told like a pause, and a "24|" follows it.
        QTest::newRow("ended") << 0 << "" << "Play" << QStringList{"4|" + kInformationA, "24|"};
        QTest::newRow("buffering") << 3 << "Buffering..." << "Pause" << QStringList();
        QTest::newRow("cued") << 5 << "Waiting" << "Play" << QStringList();
    }

    void thePlayersStatesReachTheWindowAndVelmora()
    {
        QFETCH(int, state);
        QFETCH(QString, statusText);
        QFETCH(QString, playText);
        QFETCH(QStringList, sent);
        MainWindow& window = readyWindow();
        window.show();
        report(window, QStringLiteral("slot_PlayerVideoChanged('%1')").arg(kInformationA));
        // Waits for "23|" from the load and "14|" for the new video; arriving later, they would be
        // counted among the messages of the state report.
        QVERIFY(m_velmora->waitForMessages(2));
        const int before = m_velmora->messages().size();
        // Turned off by hand, so that the check after the report shows whether the report turned
        // it on.
        button(window, "btPlay")->setEnabled(false);
        QSignalSpy status(window.playerPage(), &VideoPlayerBrowser::signal_statusChange);
        QElapsedTimer clock;
        clock.start();
        report(window, QStringLiteral("slot_PlayerStateChange(%1)").arg(state));
        QCOMPARE(status.at(0).at(1).toString(), statusText);
        QCOMPARE(button(window, "btPlay")->text(), playText);
        // Buffering and cued, which send nothing, turn the button on at once. With the other
        // states it is still off at this moment.
        QCOMPARE(button(window, "btPlay")->isEnabled(), sent.isEmpty());
        // For a row that sends nothing this asks for the number already there; the later pause
        // catches surplus messages.
        QVERIFY(m_velmora->waitForMessages(before + sent.size()));
        if (state == VideoPlayerBrowser::Ended) {
            // The last message of this row is the "24|", which must not come earlier than about
            // two seconds after the end. By then the window has been minimized.
            QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(window.isMinimized());
        }
        // A cued video makes the window fit the player to its size, by exactly one resize call.
        if (state == VideoPlayerBrowser::Cued)
            QTRY_COMPARE(callsUpToNow(window).filter("resize").size(), 1);
        QTest::qWait(200);
        QCOMPARE(m_velmora->messages().mid(before), sent);
    }

    void playerErrorsBecomeTheTitle_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("invalid id") << 2 << "Invalid video id" << QStringList();
        QTest::newRow("not found") << 100 << "Video not found" << QStringList();
        // The only error that is passed on to Velmora; the others end at the window's title.
        QTest::newRow("not allowed") << 101 << "Video not allowed" << QStringList{"26|Video not allowed"};
        QTest::newRow("other") << 7 << "" << QStringList();
    }

    void playerErrorsBecomeTheTitle()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QStringList, sent);
        MainWindow& window = readyWindow();
        QVERIFY(m_velmora->waitForMessages(1));
        report(window, QStringLiteral("slot_PlayerError(%1)").arg(code));
        QCOMPARE(window.windowTitle(), title);
        // The one extra message is the "23|" from the load.
        QVERIFY(m_velmora->waitForMessages(1 + sent.size()));
        QTest::qWait(200);
        QCOMPARE(m_velmora->messages().mid(1), sent);
    }

    void thePlayButtonActsByTheState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QStringList>("calls");
        // The state before the page has reported anything, so this row sends no report.
        QTest::newRow("not started") << -1 << false << QStringList{"startPlayer()"};
        QTest::newRow("cued") << 5 << false << QStringList{"startPlayer()"};
        QTest::newRow("paused") << 2 << false << QStringList{"startPlayer()"};
        QTest::newRow("playing") << 1 << false << QStringList{"pausePlayer()"};
        QTest::newRow("buffering") << 3 << false << QStringList{"pausePlayer()"};
        // Ctrl turns the pause into a stop, which the page sees as two calls.
        QTest::newRow("playing, Ctrl") << 1 << true << QStringList{"stopPlayer()", "clearPlayer()"};
        QTest::newRow("ended") << 0 << false << QStringList();
    }

    void thePlayButtonActsByTheState()
    {
        QFETCH(int, state);
        QFETCH(bool, control);
        QFETCH(QStringList, calls);
        MainWindow& window = readyWindow();
        if (state != VideoPlayerBrowser::NotStarted)
            report(window, QStringLiteral("slot_PlayerStateChange(%1)").arg(state));
        // After some states the button comes on only later, and a click on a disabled button would
        // do nothing.
        QTRY_VERIFY(button(window, "btPlay")->isEnabled());
        holdControl(window, control);
        QTest::mouseClick(button(window, "btPlay"), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier);
        // Let go at once, so that nothing after the click still sees Ctrl held.
        holdControl(window, false);
        // Keeps only calls with "Player" in their name; volume and title calls do not matter here.
        QCOMPARE(callsUpToNow(window).filter(QRegularExpression("Player")), calls);
    }

    void aNewVideoIsTakenOnce()
    {
        MainWindow& window = readyWindow();
        window.show();
        QVERIFY(m_velmora->waitForMessages(1));
        QElapsedTimer clock;
        clock.start();
        window.slot_videoChanged(kInformationA);
        QCOMPARE(window.windowTitle(), QStringLiteral("A"));
        QCOMPARE(window.playListIds(), QStringList{"a"});
        // The same information again adds neither a list entry nor a second "14|".
        window.slot_videoChanged(kInformationA);
        QVERIFY(m_velmora->waitForMessages(2));
        // The message about a new video is held back for about a second.
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_velmora->messages().mid(1), QStringList{"14|" + kInformationA});

        window.slot_videoChanged(kInformationB);
        // The added space makes the text a new one while the id stays "a". The id is not listed
        // twice and does not move to the front: the list remains b, a.
        window.slot_videoChanged(kInformationA + QLatin1Char(' '));
        QCOMPARE(window.playListIds(), QStringList({"b", "a"}));
        // Without an id the information counts as missing: its title "C" is not shown and the list
        // stays as it was.
        window.slot_videoChanged(QStringLiteral("{\"id\":\"\",\"title\":\"C\"}"));
        QCOMPARE(window.windowTitle(), QStringLiteral("No video information found"));
        QCOMPARE(window.playListIds(), QStringList({"b", "a"}));
    }

    // A new address enables Bookmark and asks the page for its video's
    // title once; the same address again asks nothing.
    void aNewVideoAddressAsksForItsTitle_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("calls");
        // The id ends at the next &, so "v=abc&t=1" gives "abc".
        QTest::newRow("watch page") << "http://v.test/watch?v=abc&t=1" << QStringList{"getVideoTitle('abc')"};
        // The parameter's name matches in either case, while the id keeps its own letters.
        QTest::newRow("upper-case name") << "http://v.test/watch?V=Xy" << QStringList{"getVideoTitle('Xy')"};
        // Nothing to ask the page for, yet the address is kept and the bookmark turned on as in
        // the other rows.
        QTest::newRow("empty id") << "http://v.test/watch?v=&t=1" << QStringList();
    }

    void aNewVideoAddressAsksForItsTitle()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, calls);
        MainWindow& window = readyWindow();
        bookmarkAction(window)->setEnabled(false);
        // The address is written as a quoted script literal, so the report carries it unchanged.
        const QString call = QStringLiteral("slot_PlayerUrlChanged(%1)").arg(AppBrowser::scriptString(url));
        report(window, call);
        report(window, call);
        QCOMPARE(callsUpToNow(window).filter("getVideoTitle"), calls);
        QVERIFY(bookmarkAction(window)->isEnabled());
        QCOMPARE(window.videoPageUrl(), url);
    }

    // The stored volume goes to the page once, with the first new video;
    // the page's own reports are stored.
    void theVolumeIsKeptBetweenRuns()
    {
        // Stored before the window is built, as if left by an earlier run.
        AppSettings().setVolume(40);
        MainWindow& window = readyWindow();
        window.slot_videoChanged(kInformationA);
        window.slot_videoChanged(kInformationB);
        // Two new videos, but one call: the second leaves the volume as the user has it by then.
        QCOMPARE(callsUpToNow(window).filter("Volume"), QStringList{"setVideoVolume(40)"});
        report(window, QStringLiteral("slot_PlayerVolumeChanged(55)"));
        QCOMPARE(AppSettings().volume(), 55);
    }

    void aFreshSettingsFileHasNoVolume()
    {
        MainWindow& window = readyWindow();
        window.slot_videoChanged(kInformationA);
        // init() has removed the key, so there is no volume to hand over and the player keeps its
        // own.
        QVERIFY(callsUpToNow(window).filter("Volume").isEmpty());
        QCOMPARE(AppSettings().volume(), -1);
    }

    void theBookmarkSendsWhatIsKnown_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("information");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("enabledAfter");
        QTest::newRow("the video's information") << "" << kInformationA << false << QStringList{"9|" + kInformationA}
                                                 << false;
        // With Ctrl the information goes out as 22 instead of 9, and the action stays enabled for
        // a later bookmark.
        QTest::newRow("Ctrl: asked") << "" << kInformationA << true << QStringList{"22|" + kInformationA} << true;
        // No information has come from the page, so the id from command 3 is sent in its place.
        QTest::newRow("only the requested id") << "abc" << "" << false << QStringList{"9|abc"} << false;
        QTest::newRow("nothing known") << "" << "" << false << QStringList() << true;
    }

    void theBookmarkSendsWhatIsKnown()
    {
        QFETCH(QString, requested);
        QFETCH(QString, information);
        QFETCH(bool, control);
        QFETCH(QStringList, sent);
        QFETCH(bool, enabledAfter);
        // Made before the action is triggered: with Ctrl the information comes up in a modal box,
        // whose text this helper collects.
        TestSupport::ModalBoxHelper boxes;
        MainWindow& window = readyWindow();
        QVERIFY(m_velmora->waitForMessages(1));
        if (!requested.isEmpty())
            window.slot_commandReceived(3, requested);
        if (!information.isEmpty()) {
            window.slot_videoChanged(information);
            // The "14|" comes about a second after the new video and has to be in before the
            // messages are counted.
            QVERIFY(m_velmora->waitForMessages(2));
        }
        const int before = m_velmora->messages().size();
        holdControl(window, control);
        bookmarkAction(window)->trigger();
        holdControl(window, false);
        QVERIFY(m_velmora->waitForMessages(before + sent.size()));
        QTest::qWait(200);
        QCOMPARE(m_velmora->messages().mid(before), sent);
        QCOMPARE(bookmarkAction(window)->isEnabled(), enabledAfter);
        // The box shows the information as it was received, and without Ctrl no box may appear.
        QCOMPARE(boxes.texts(), control ? QStringList{information} : QStringList());
    }

    void nextSkipsAlone()
    {
        MainWindow& window = readyWindow();
        QVERIFY(m_velmora->waitForMessages(1));
        QTest::mouseClick(button(window, "btNext"), Qt::LeftButton);
        QCOMPARE(window.windowTitle(), QStringLiteral("Skipping..."));
        QVERIFY(m_velmora->waitForMessages(2));
        QTest::qWait(200);
        // Skipping sends "24|" alone; the "4|" that precedes it after an ended video is absent.
        QCOMPARE(m_velmora->messages(), QStringList({"23|", "24|"}));
    }

    // Closing says so; the end of the window says it again.
    void closingAndTheEndAreSaid()
    {
        MainWindow& window = readyWindow();
        QVERIFY(m_velmora->waitForMessages(1));
        window.show();
        window.close();
        m_window.reset();
        QVERIFY(m_velmora->waitForMessages(3));
        QCOMPARE(m_velmora->messages(), QStringList({"23|", "2|", "2|"}));
    }

    void anExceptionInAnEventHandlerIsReported()
    {
        MainWindow& window = readyWindow();
        QVERIFY(m_velmora->waitForMessages(1));
        // The exception must not leave handle(), which answers false instead; otherwise this line
        // would end the test.
        const bool handled = window.exceptionHandler()->handle([]() -> bool { throw std::runtime_error("fault"); });
        QVERIFY(!handled);
        QVERIFY(window.exceptionHandler()->handle([] { return true; }));
        QVERIFY(m_velmora->waitForMessages(2));
        QTest::qWait(200);
        // One "1|" for the two calls: a handler that returns normally reports nothing.
        QCOMPARE(m_velmora->messages(), QStringList({"23|", "1|"}));
    }

    // A second start brings the window out, hidden or not.
    void aSecondStartShowsTheWindow()
    {
        MainWindow& window = readyWindow();
        window.hide();
        window.slot_oneInstance(QStringLiteral("Wake up!"));
        QVERIFY(window.isVisible());
        QTRY_VERIFY(window.isActiveWindow());
    }

    void theWindowComesBackWhereItWas()
    {
        {
            // The inner block destroys the first window, so its place is stored before the second
            // window is built and reads it.
            MainWindow window;
            window.show();
            window.setGeometry(40, 50, 640, 480);
        }
        MainWindow window;
        // Checked without showing the second window: the place is restored as it is built.
        QCOMPARE(window.geometry().size(), QSize(640, 480));
        QCOMPARE(window.geometry().topLeft(), QPoint(40, 50));
    }

    // A Velmora that is gone costs the window nothing.
    void aMissingVelmoraDoesNotHoldTheWindow()
    {
        // Taken away before the window is built, so there is nobody to connect to at any time.
        m_velmora.reset();
        MainWindow& window = readyWindow();
        QElapsedTimer clock;
        clock.start();
        // Each click has a message to send. 200 ms for all five leaves 40 ms a click on average,
        // too little for waiting on a connection each time.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(button(window, "btNext"), Qt::LeftButton);
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
    }

private:
    MainWindow& readyWindow()
    {
        // The window lives until cleanup() or the next call of this method, and the returned
        // reference is good no longer than that.
        m_window = std::make_unique<MainWindow>();
        // A failed load gives only a warning, as QVERIFY cannot be used in a function that returns
        // a value.
        if (!TestSupport::waitFor([this] { return m_window->playerPage()->isPageReady(); }, 10000))
            qWarning("the test page did not load");
        return *m_window;
    }

    QString m_programFolder;
    LocalHttpServer m_server;
    std::unique_ptr<CompanionServer> m_velmora;
    // Declared last and so destroyed first, while the companion and the page server still exist.
    std::unique_ptr<MainWindow> m_window;
};

VELMORA_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
