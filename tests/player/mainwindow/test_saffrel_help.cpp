/*
 * Drives a Saffrel main window through its menu actions and checks what comes out: links given to
 * a URL catcher, requests at a local HTTP server, dialogs, message boxes, files and stored
 * settings. The web site settings are pointed at the local server before the settings are first
 * used, and its request log is emptied before a test so that the counts are the test's own. A
 * modal dialog blocks the call that opens it, so its answer is queued before the action is
 * triggered. The two playing tests add a test radio and a world that must outlive the window.
 */
#include "platform/win/copydatasink.h"
#include "platform/win/userunits.h"
#include "player/dialogs/aboutdlg.h"
#include "player/dialogs/helpdlg.h"
#include "player/dialogs/livemessenger.h"
#include "player/playback/connectlogdlg.h"
#include "player/playback/spectrumbars.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>

#include <functional>

using namespace WindowTesting;

namespace {

// Runs the step on the dialog of that type once it is the modal one.
template <typename Dialog>
void onModalDialog(QObject* context, const std::function<void(Dialog*)>& step)
{
    // The zero timer fires in the next event loop to run, which is the dialog's own, because
    // trigger() does not return until the dialog is closed. The call must therefore come before
    // the trigger. The step is captured by value since the caller's function object may be gone by
    // then.
    QTimer::singleShot(0, context, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A failed check returns from this lambda alone: the test is marked as failed and the step
        // does not run.
        QVERIFY(dialog);
        step(dialog);
    });
}

// Searches the top-level widgets by type, hidden ones included, so a help window that was closed
// but not destroyed still counts.
QList<HelpDlg*> helpWindows()
{
    QList<HelpDlg*> found;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (auto* help = qobject_cast<HelpDlg*>(widget))
            found << help;
    }
    return found;
}

// Counts exact matches of the path, so requests for other pages of the same server do not disturb
// a test.
int requestsTo(const TestSupport::LocalHttpServer& server, const QByteArray& path)
{
    int count = 0;
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests)
        count += request.path() == path ? 1 : 0;
    return count;
}

} // namespace

// The help, the report mail, the connection log, the spectrum and messenger
// settings, the scheduled starts and the delayed command of a started
// station.
//
// The playing tests come last: their program folder goes with them, and a
// window's deferred start-up would then find no databases.
class TestSaffrelHelp : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: the server has to run before its address can be written, and the ini file
    // has to be complete before the first call of StorageTest::settings().
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_site.start());
        m_site.route("/velmora/help/Velmora.html", TestSupport::HttpRoute::text("<html>Help</html>", "text/html"));
        m_site.route("/talk", TestSupport::HttpRoute::text("<html></html>", "text/html"));
        // Read once, when the settings are first used.
        const QString shared = StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini";
        StorageTest::writeIniBeforeStart(shared, "Services/WebSite", m_site.url().toString());
        StorageTest::writeIniBeforeStart(shared, "Services/TalkStationName", "talk");
        // authority() gives host and port without the scheme, so the stored site has the form
        // "host:port/talk".
        StorageTest::writeIniBeforeStart(shared, "Services/TalkStationSite", m_site.url("/talk").authority() + "/talk");
        // First use of the settings; it proves that the values written above were picked up and
        // that help requests go to the local server.
        QVERIFY(StorageTest::settings().helpPageUrl().startsWith(m_site.url().toString()));
    }

    // Runs before each test and each data row. Checks for an exact number of requests depend on
    // it, as the server is shared.
    void init() { m_site.clearRequests(); }

    void localHelpOpensTheManualFile()
    {
        TestSupport::UrlCatcher catcher({"file"});
        Saffrel window;
        window.actionLocal_Help->trigger();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(StorageTest::settings().manualFilePath())});
        // The manual goes out as a file link, and no help window is made for it.
        QVERIFY(!window.helpDialog());
    }

    void onlineHelpTwiceShowsOneHelpWindow()
    {
        {
            Saffrel window;
            window.actionOnline_Help->trigger();
            HelpDlg* first = window.helpDialog();
            QVERIFY(first);
            QVERIFY(first->isVisible());
            // Without a parent the window is not deleted through Qt's object tree, which is why
            // the end of the scope is checked separately below.
            QVERIFY(!first->parent());
            first->close();
            window.actionOnline_Help->trigger();
            // Closing must only hide the help window. The same pointer after the second trigger
            // shows that it is used again and not replaced.
            QCOMPARE(window.helpDialog(), first);
            QVERIFY(first->isVisible());
            QCOMPARE(helpWindows().size(), 1);
            // At least one, because the test leaves open whether the second showing loads the page
            // again.
            QTRY_VERIFY(requestsTo(m_site, "/velmora/help/Velmora.html") >= 1);
        }
        // It goes with the window.
        QVERIFY(helpWindows().isEmpty());
    }

    void reportingAProblemWritesToSupportWithAnEncodedSubject()
    {
        TestSupport::UrlCatcher catcher({"mailto"});
        // "&" separates query items and "#" starts the fragment of a URL. Left unencoded, the
        // subject would end after "Velmora 1.80 (Bosnia " and the rest would turn into a second
        // item and a fragment, which the checks on the item count and on hasFragment() would
        // catch.
        StorageTest::settings().SetAppCountry("Bosnia & Herzegovina #2");
        Saffrel window;
        window.actionReport_a_problem->trigger();
        QCOMPARE(catcher.opened.size(), 1);
        const QUrl mail = catcher.opened.first();
        QCOMPARE(mail.scheme(), QString("mailto"));
        QCOMPARE(mail.path(), kSupportMailAddress);
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded),
                 QString("Velmora 1.80 (Bosnia & Herzegovina #2)"));
        QVERIFY(!mail.hasFragment());
    }

    void theConnectionLogShowsTheNewestLineFirst()
    {
        Saffrel window;
        window.addLogEntry(nullptr, "first event");
        window.addLogEntry(nullptr, "second event");
        QStringList shown;
        // Capturing the list by reference works because the trigger below returns only after the
        // dialog has closed, while the list is still in scope.
        onModalDialog<ConnectLogDlg>(&window, [&shown](ConnectLogDlg* dialog) {
            auto* list = dialog->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            dialog->reject();
        });
        window.actionConnect_Log->trigger();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0).contains("second event"));
        QVERIFY(shown.at(1).contains("first event"));
    }

    void acceptedSpectrumSettingsAreStored_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void acceptedSpectrumSettingsAreStored()
    {
        QFETCH(bool, accepted);
        AppSettings& settings = StorageTest::settings();
        const int before = settings.GetSpectrumSettings().bars;
        // Always differs from the stored number: 12 becomes 13, anything else becomes 12.
        // Otherwise the cancelled row could not tell a kept value from a stored one.
        const int chosen = before == 12 ? 13 : 12;
        Saffrel window;
        onModalDialog<SpectrumBars>(&window, [chosen, accepted](SpectrumBars* dialog) {
            dialog->findChild<QSpinBox*>("sbBars")->setValue(chosen);
            accepted ? dialog->accept() : dialog->reject();
        });
        window.actionConfigure_Spectrumbars->trigger();
        const int expected = accepted ? chosen : before;
        QCOMPARE(settings.GetSpectrumSettings().bars, expected);
    }

    void theMessengerTextIsStoredTrimmedOnlyWhenAccepted_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void theMessengerTextIsStoredTrimmedOnlyWhenAccepted()
    {
        QFETCH(bool, accepted);
        AppSettings& settings = StorageTest::settings();
        settings.SetLiveMessengerString("%station%");
        Saffrel window;
        QString offered;
        onModalDialog<LiveMessenger>(&window, [&offered, accepted](LiveMessenger* dialog) {
            // Read before the field is changed, so it holds what the dialog offered from the
            // settings.
            offered = dialog->string();
            // The two spaces at either end must be gone from the stored text in the accepted row;
            // the cancelled row must keep "%station%".
            dialog->findChild<QLineEdit*>("leString")->setText("  %track% on %station%  ");
            accepted ? dialog->accept() : dialog->reject();
        });
        window.actionLive_Messenger_string->trigger();
        QCOMPARE(offered, QString("%station%"));
        QCOMPARE(settings.GetLiveMessengerString(), accepted ? QString("%track% on %station%") : QString("%station%"));
    }

    void theAboutBoxNamesNoUserAndChecksQuietlyForANewVersion()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        setMainWindow(&window);
        AboutDlg about(&window);
        // The window is a local object, so the pointer is taken back as soon as the dialog has
        // been built.
        setMainWindow(nullptr);
        QCOMPARE(about.windowTitle(), QString("About"));
        QCOMPARE(about.textEdit()->toPlainText(),
                 "Current user: No user found\n\nBass (Audio library) version: " + BASS::CBass::GetVersionText());
        QTRY_COMPARE(m_site.requests().size(), 1);
        QVERIFY(m_site.requests().first().path().endsWith(HttpVersion::kWhatsNewPath.toLatin1()));
        // Gives the reply to the version request time to arrive and be handled; a message box
        // raised by it would show up in the next check.
        QTest::qWait(200);
        QVERIFY(boxes.texts().isEmpty());
    }

    // The folder does not exist before the first schedule: it is made, for
    // the user alone.
    void scheduledStartsOpenTheUserUnitFolder()
    {
        // Removed first, so that the folder found afterwards can only have been made by the
        // command.
        QDir(Win::userUnitFolder()).removeRecursively();
        TestSupport::UrlCatcher catcher({"file"});
        Saffrel window;
        window.actionTask_Scheduler->trigger();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(Win::userUnitFolder())});
        QVERIFY(QFileInfo(Win::userUnitFolder()).isDir());
        // The mask keeps three bits that must all be clear. Mode 0700 leaves nothing and passes,
        // while 0755 leaves all three and 0750 leaves the group's read bit.
        QCOMPARE(QFile::permissions(Win::userUnitFolder()) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    void aUnitFolderThatCannotBeMadeIsNamedInTheError()
    {
        // The parent of the unit folder is replaced by a plain file, below which no folder can be
        // made.
        const QString systemd = QFileInfo(Win::userUnitFolder()).absolutePath();
        QDir(systemd).removeRecursively();
        QVERIFY(StorageTest::writeFile(systemd));
        TestSupport::UrlCatcher catcher({"file"});
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;

        window.actionTask_Scheduler->trigger();

        QVERIFY(catcher.opened.isEmpty());
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(Win::userUnitFolder()), qPrintable(boxes.texts().first()));
        // The plain file has to go, or the unit folder could not be made later either.
        QFile::remove(systemd);
    }

    void bothCacheCommandsClearTheCache()
    {
        TestSupport::ModalBoxHelper boxes;
        const QString list = StorageTest::settings().cacheFolder() + "/genres.dravik";
        Saffrel window;
        for (QAction* action : {window.action_Clear_local_cache, window.actionClear_cache}) {
            // Written anew for each action, so both have one file to remove and both report 1.
            QVERIFY(StorageTest::writeFile(list));
            action->trigger();
            QVERIFY(!QFile::exists(list));
        }
        QCOMPARE(boxes.texts(), (QStringList{"1 files cleared.", "1 files cleared."}));
    }

    // Without "{" the text is the program's own now-playing text, sent at
    // once; with "{" it is the messenger's format, used from the next
    // publication on.
    void theMessengerTextReachesThePlayingStream()
    {
        // Declared first and so destroyed last: the radio, the message sink and the window go
        // before it.
        PlayingTesting::PlayingWorld world;
        QVERIFY(world.open());
        TestSupport::IcyTestServer radio;
        QVERIFY(PlayingTesting::startRadio(radio));
        Win::CopyDataSink messenger(QStringLiteral("MsnMsgrUIManager"));
        Saffrel window;
        AppStream* stream = window.connectStation(PlayingTesting::station("Jazz One", {radio.url().toString()}));
        QVERIFY(stream);
        QVERIFY(PlayingTesting::waitForPlaying(stream));
        // The doubled backslashes make these a visible backslash and zero in the text, not null
        // characters. With the entered text the whole message reads \0Music\01\0{0}\0now on Jazz
        // One\0\0.
        const QString base = QStringLiteral("\\0Music\\01\\0{0}\\0");
        // Opens the dialog through the menu and accepts it with the given text. The inner lambda
        // copies the text because it runs later, from the timer.
        auto enter = [&window](const QString& text) {
            onModalDialog<LiveMessenger>(&window, [text](LiveMessenger* dialog) {
                dialog->setString(text);
                dialog->accept();
            });
            window.actionLive_Messenger_string->trigger();
        };
        enter("now on %station%");
        QTRY_COMPARE(messenger.lastText(), base + "now on Jazz One\\0\\0");
        enter("{0} - {1}");
        QCOMPARE(StorageTest::settings().GetLiveMessengerString(), QString("{0} - {1}"));
        // Storing a format sends nothing by itself, so a publication is asked for. The new format
        // then stands where {0} stood in the earlier message.
        stream->PublishNowPlaying(false);
        QTRY_VERIFY(messenger.lastText().startsWith(QStringLiteral("\\0Music\\01\\0{0} - {1}\\0")));
        window.stopStation(stream, false, false);
    }

    // A started station has its web site asked for what is on the air a
    // little later, not at once.
    void aStartedStationFetchesItsWebSiteThroughTheDelayedCommand()
    {
        PlayingTesting::PlayingWorld world;
        QVERIFY(world.open());
        TestSupport::IcyTestServer radio;
        QVERIFY(PlayingTesting::startRadio(radio));
        Saffrel window;
        Preset preset = PlayingTesting::station("Talk Radio", {radio.url().toString()});
        preset.setWebsite(m_site.url("/talk").toString());
        AppStream* stream = window.connectStation(preset);
        QVERIFY(stream);
        QVERIFY(PlayingTesting::waitForPlaying(stream));
        // The start's own command; the stream's periodic refresh is far off.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(m_site, "/talk"), 1, 5000);
        m_site.clearRequests();
        window.queueDelayedCommand(1);
        QCOMPARE(window.delayedCommands(), QList<int>{1});
        // Together with the wait below this sets the bounds: no request in the first 1.5 seconds,
        // then exactly one within about 2 seconds more.
        QTest::qWait(1500);
        QCOMPARE(requestsTo(m_site, "/talk"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(m_site, "/talk"), 1, 2000);
        QVERIFY(window.delayedCommands().isEmpty());
        // Command 7 leaves the queue like command 1 but asks the web site for nothing, so the
        // count stays at the 1 reached before.
        window.queueDelayedCommand(7);
        QTRY_VERIFY_WITH_TIMEOUT(window.delayedCommands().isEmpty(), 3000);
        QTest::qWait(200);
        QCOMPARE(requestsTo(m_site, "/talk"), 1);
        // Stopped while the radio and the world still exist.
        window.stopStation(stream, false, false);
    }

private:
    // Started once and shared by all tests; the routes set in initTestCase() stay, and only the
    // request log is emptied between tests.
    TestSupport::LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestSaffrelHelp)
#include "test_saffrel_help.moc"
