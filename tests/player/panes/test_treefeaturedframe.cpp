/*
 * Drives the Featured Stations pane against an HTTP server on loopback and reads the SQL it sends
 * back out of the recorded requests. One window, its settings and two servers are shared by the
 * tests: initTestCase starts the servers before the window, init restores the three-station reply
 * and empties the request log, and cleanup undoes what a test changed. Dialogs and menus are
 * answered by helpers that must be set up before the click that opens them. Requests run
 * asynchronously, so most results are waited for with a time limit.
 */
#include "player/panes/treefeaturedframe.h"
#include "platform/win/copydatasink.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxgenres.h"
#include "player/panes/featuredtextdlg.h"
#include "player/panes/selectcountrydlg.h"
#include "player/panes/treefeaturedview.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/clangmanager.h"
#include "player/panes/treetabsframe.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/countrylookupserver.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>

using TestSupport::HttpRoute;

namespace {

// The decoded SQL of every station query the directory received so far.
QStringList featuredQueries(const TestSupport::LocalHttpServer& server)
{
    // Requests whose SQL does not name RadioStations.StationID are left out, so the tests can
    // compare the exact number of station queries.
    QStringList queries;
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests) {
        const QString sql = DirectoryTest::sentQuery(request.target);
        if (sql.contains(QLatin1String("RadioStations.StationID")))
            queries << sql;
    }
    return queries;
}

// The condition and order of a station query.
QString featuredWhere(const QString& sql)
{
    // Takes what follows the last line break with two tabs and drops the XML suffix:
    // "...\n\t\tORDER BY NEWID() FOR XML AUTO, ELEMENTS" becomes "ORDER BY NEWID()". Text without
    // that separator comes back whole, less the suffix.
    return sql.section(QStringLiteral("\n\t\t"), -1).remove(QStringLiteral(" FOR XML AUTO, ELEMENTS"));
}

QString firstFeaturedWhere(const TestSupport::LocalHttpServer& server)
{
    // With no query received, value(0) gives an empty string, so the caller's comparison fails
    // instead of the index.
    return featuredWhere(featuredQueries(server).value(0));
}

QStringList featuredBarTexts(const TreeFeaturedFrame& frame)
{
    QList<QPushButton*> buttons = frame.findChildren<QPushButton*>();
    // findChildren does not follow the order on screen, so the buttons are sorted by their left
    // edge. The positions mean something only after the pane has been laid out. Shortcut marks and
    // dots are then removed, so "&Popular..." would read "Popular".
    std::sort(buttons.begin(), buttons.end(), [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QPushButton* button : qAsConst(buttons))
        texts << QString(button->text()).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    return texts;
}

// Matches the start of the label without its shortcut mark, so trailing dots do not matter.
// Returns null when no button fits.
QPushButton* featuredBarButton(const TreeFeaturedFrame& frame, const QString& text)
{
    const QList<QPushButton*> buttons = frame.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (QString(button->text()).remove(QLatin1Char('&')).startsWith(text))
            return button;
    }
    return nullptr;
}

// The texts go straight into the line edits, so they need not be entries of the lists. A failed
// QVERIFY here leaves only this helper; the calling test goes on.
void fillFeaturedFilter(QDialog* dialog, const QString& genre, const QString& country)
{
    auto* filter = qobject_cast<FeaturedTextDlg*>(dialog);
    QVERIFY(filter);
    filter->genres()->lineEdit()->setText(genre);
    filter->countries()->lineEdit()->setText(country);
}

// Administrator rights hang on the user name in the settings file. The tests write it before they
// build a pane, and cleanup writes the empty name again.
void setFeaturedAdministrator(bool on)
{
    StorageTest::writeIni(AppSettings::instance().settingsFilePath(), QStringLiteral("username"),
                          on ? QStringLiteral("xquelmarx") : QString());
}

// The country picker is answered with Germany; the country it showed first
// is kept.
void pickGermany(TestSupport::DialogAnswers& answers, QString& preselected)
{
    // The answer runs later, when the dialog is open, and writes through a reference, so the
    // caller's string must outlive the click. The country is read before setCountry replaces it.
    answers.acceptAfter([&preselected](QDialog* dialog) {
        auto* picker = qobject_cast<SelectCountryDlg*>(dialog);
        QVERIFY(picker);
        preselected = picker->country();
        picker->setCountry("Germany");
    });
}

} // namespace

// The Featured Stations pane inside the window, the directory on loopback.
class TestTreeFeaturedFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The order matters: the window is started with the directory's address, so that server
        // must be listening first, and the country is stored before the window can read it.
        WindowTesting::useInstalledProgram();
        QVERIFY(m_directory.start());
        QVERIFY(m_lookup.start());
        AppSettings::instance().SetAppCountry(QStringLiteral("Peru"));
        m_window = WindowTesting::startOfflineWindow(m_directory.url().toString());
        QVERIFY(m_window->isOffline());
    }

    // The window goes before the servers, which are members of the test object and live longer.
    // Deleting a null pointer does nothing, so a failed start needs no extra check.
    void cleanupTestCase() { delete m_window; }

    void init()
    {
        // The route is set anew before each test because some tests replace it with a slow or
        // differently ordered reply.
        m_directory.route(DirectoryTest::kListPath,
                          HttpRoute::text(DirectoryTest::stationsReply("Featured", 3).toUtf8(), "text/xml"));
        m_directory.clearRequests();
        // A failure here skips the test, so the tests and view() can use frame() without a null
        // check.
        QVERIFY(frame());
    }

    void cleanup()
    {
        // Running requests are stopped first, so that a late reply cannot reach the next test
        // through the shared window.
        view()->directoryClient()->stopAllRequests();
        CLangManager::instance().load(QString());
        setFeaturedAdministrator(false);
        AppSettings::instance().SetAppCountry(QStringLiteral("Peru"));
    }

    void theBarOffersOutsideDirectoriesOnlyToAdministrators_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("texts");
        const QStringList plain = {"Show Stations", "Local Stations", "Popular"};
        QTest::newRow("user") << false << plain;
        QTest::newRow("administrator") << true << plain + QStringList{"External Radio Directories"};
    }
    void theBarOffersOutsideDirectoriesOnlyToAdministrators()
    {
        QFETCH(bool, admin);
        QFETCH(QStringList, texts);
        setFeaturedAdministrator(admin);
        TreeFeaturedFrame pane;
        // Size and display give the buttons the positions that featuredBarTexts sorts by.
        pane.resize(800, 400);
        pane.show();
        QCOMPARE(featuredBarTexts(pane), texts);
        // The button must be missing altogether for a plain user, not just hidden or disabled.
        QCOMPARE(pane.directoriesButton() != nullptr, admin);
        QCOMPARE(pane.featuredView()->objectName(), QString("TreeFeaturedView"));
    }

    void aChosenDirectoryOpensInTheCompanionBrowser_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("opened");
        QTest::newRow("podcasts") << "BBC Podcasts" << AppSettings::instance().podcastDirectoryUrl();
        QTest::newRow("tunein") << "Tunein" << AppSettings::instance().tuneInSiteUrl();
        // An empty choice closes the menu without picking an entry, and then nothing may reach the
        // browser.
        QTest::newRow("dismissed") << QString() << QString();
    }
    void aChosenDirectoryOpensInTheCompanionBrowser()
    {
        QFETCH(QString, choice);
        QFETCH(QString, opened);
        setFeaturedAdministrator(true);
        // The receiver exists before the click, so a text sent by the pane has somewhere to
        // arrive.
        Win::CopyDataSink browser(QStringLiteral("BrowserFrame"), QStringLiteral("Velmora Browser"));
        TreeFeaturedFrame pane;
        pane.show();
        TestSupport::PopupMenuHelper menu;
        // The click is handed over as a function, so the helper can answer the menu which that
        // click opens.
        QVERIFY(menu.run([&pane] { pane.directoriesButton()->click(); }, choice));
        QCOMPARE(menu.texts(), (QStringList{"BBC Podcasts", "Tunein"}));
        // Something must arrive exactly when an address is expected; the text itself is compared
        // only in that case.
        QCOMPARE(browser.received().isEmpty(), opened.isEmpty());
        if (!opened.isEmpty())
            QCOMPARE(browser.lastText(), opened);
    }

    void theFilterDialogAsksTheDirectoryForARandomPick_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("where");
        QTest::newRow("both empty") << "" << "" << "ORDER BY NEWID()";
        // With both fields filled, the two genre tests stand in brackets, because AND binds more
        // tightly than OR in SQL and the country would otherwise limit only the first of them.
        QTest::newRow("genre and country")
            << "Jazz" << "Germany"
            << "WHERE Country=N'Germany' AND (Genre LIKE(N'%Jazz%') OR Tags LIKE(N'%Jazz%')) ORDER BY NEWID()";
        // An apostrophe would end the SQL literal, so 'n' goes out as ''n''. With the country left
        // empty, the genre text is also tried as a country, and no brackets are needed because the
        // conditions are joined by OR alone.
        QTest::newRow("quotes doubled")
            << "Rock 'n' Roll" << ""
            << "WHERE Country=N'Rock ''n'' Roll' OR Genre LIKE(N'%Rock ''n'' Roll%') OR Tags LIKE(N'%Rock ''n'' "
               "Roll%') ORDER BY NEWID()";
    }
    void theFilterDialogAsksTheDirectoryForARandomPick()
    {
        QFETCH(QString, genre);
        QFETCH(QString, country);
        QFETCH(QString, where);
        TestSupport::DialogAnswers answers;
        answers.acceptAfter([&](QDialog* dialog) { fillFeaturedFilter(dialog, genre, country); });
        featuredBarButton(*frame(), "Show Stations")->click();
        QTRY_COMPARE_WITH_TIMEOUT(featuredQueries(m_directory).size(), 1, 10000);
        const QString sql = featuredQueries(m_directory).constFirst();
        QVERIFY2(sql.startsWith("SELECT TOP 20 "), qPrintable(sql));
        QCOMPARE(featuredWhere(sql), where);
        // Three is the number of stations in the reply that init routes.
        QTRY_COMPARE_WITH_TIMEOUT(view()->allStations().size(), 3, 10000);
        QCOMPARE(m_window->currentPaneType(), int(TreeTabsFrame::FeaturedPane));
    }

    void theSamePickAgainAsksAgain()
    {
        // The round number doubles as the expected total: one query after the first click, two
        // after the second. A pane that skipped an unchanged filter would stay at one and time
        // out.
        for (int round = 1; round <= 2; ++round) {
            TestSupport::DialogAnswers answers;
            answers.accept();
            featuredBarButton(*frame(), "Show Stations")->click();
            QTRY_COMPARE_WITH_TIMEOUT(featuredQueries(m_directory).size(), round, 10000);
            // The first request has to end before the next click, so that the second round does
            // not meet a busy client.
            QTRY_VERIFY_WITH_TIMEOUT(!view()->directoryClient()->isBusy(), 10000);
        }
        QCOMPARE(featuredQueries(m_directory).at(0), featuredQueries(m_directory).at(1));
    }

    // The directory holds English names only; the recent countries too.
    void aCountryInTheInterfaceLanguageGoesOutInEnglish()
    {
        // The German name is typed into the filter, yet both the query and the newest entry of the
        // recent countries must read "Germany". cleanup loads the language again.
        DirectoryTest::loadGerman();
        TestSupport::DialogAnswers answers;
        answers.acceptAfter([](QDialog* dialog) { fillFeaturedFilter(dialog, QString(), "Deutschland"); });
        featuredBarButton(*frame(), "Show Stations")->click();
        QTRY_COMPARE_WITH_TIMEOUT(featuredQueries(m_directory).size(), 1, 10000);
        QCOMPARE(firstFeaturedWhere(m_directory), QString("WHERE Country=N'Germany' ORDER BY NEWID()"));
        QCOMPARE(AppSettings::instance().GetLastCountries().value(0), QString("Germany"));
    }

    void aRejectedFilterAsksNothing()
    {
        TestSupport::DialogAnswers answers;
        answers.reject();
        featuredBarButton(*frame(), "Show Stations")->click();
        // The dialog has been opened and answered by the time click() returns, so the checks need
        // no waiting.
        QCOMPARE(answers.seen(), QStringList{"FeaturedTextDlg"});
        QVERIFY(!view()->directoryClient()->isBusy());
    }

    void localStationsAsksForTheChosenCountryAndKeepsTheUsersOwn()
    {
        TestSupport::DialogAnswers answers;
        QString preselected;
        pickGermany(answers, preselected);
        featuredBarButton(*frame(), "Local Stations")->click();
        // The picker starts on the stored country. The answer, Germany, goes into the query only;
        // the stored country must still be Peru afterwards.
        QCOMPARE(preselected, QString("Peru"));
        QTRY_COMPARE_WITH_TIMEOUT(featuredQueries(m_directory).size(), 1, 10000);
        QCOMPARE(firstFeaturedWhere(m_directory), QString("WHERE Country=N'Germany' ORDER BY NEWID()"));
        QCOMPARE(AppSettings::instance().GetAppCountry(), QString("Peru"));
    }

    // Without a stored country the picker waits for the look-up, while the
    // window goes on; a refused look-up gives the unknown country.
    void localStationsWaitsForTheLookedUpCountry_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("stored");
        QTest::newRow("looked up") << true << "Chile";
        QTest::newRow("look-up refused") << false << "";
    }
    void localStationsWaitsForTheLookedUpCountry()
    {
        QFETCH(bool, reachable);
        // Emptying the stored country is what makes the pane look it up; otherwise the picker
        // would start on Peru at once.
        AppSettings::instance().SetAppCountry(QString());
        m_lookup.answer("Chile", 2000);
        m_lookup.use(reachable);
        TestSupport::DialogAnswers answers;
        QString preselected;
        pickGermany(answers, preselected);
        TestSupport::GuiStallProbe probe;
        // The probe starts before the first click, so a click that blocked the window while
        // looking up the country would count as a stall.
        probe.start();
        QPushButton* button = featuredBarButton(*frame(), "Local Stations");
        button->click();
        // A second click meanwhile adds no second picker.
        button->click();
        // No picker may be open straight after the clicks, since the look-up has not answered yet.
        QVERIFY(answers.seen().isEmpty());
        // The limit is longer than in the other tests because the look-up comes before the query.
        QTRY_COMPARE_WITH_TIMEOUT(featuredQueries(m_directory).size(), 1, 15000);
        probe.stop();
        QVERIFY2(probe.longestStallMs() < 50, qPrintable(probe.figures().text()));
        // The comparison is with a list of one, so a second picker from the second click would
        // fail it.
        QCOMPARE(answers.seen(), QStringList{"SelectCountryDlg"});
        QCOMPARE(firstFeaturedWhere(m_directory), QString("WHERE Country=N'Germany' ORDER BY NEWID()"));
        // A country that was found is stored; after a refused look-up the setting stays empty, so
        // "Unknown" must not be saved.
        QTEST(AppSettings::instance().GetAppCountry(), "stored");
        // A fresh dialog given the same name shows how the picker itself reports it, so the test
        // does not depend on that spelling.
        SelectCountryDlg unknown;
        unknown.setCountry(reachable ? "Chile" : "Unknown");
        QCOMPARE(preselected, unknown.country());
    }

    void popularKeepsTheDirectoryOrderWhateverTheSort()
    {
        using namespace DirectoryTest;
        // The reply is in order neither by name nor by id, so sorting by either would change the
        // sequence Zulu, Alpha, Mike.
        m_directory.route(kListPath, HttpRoute::text(stationsReply({stationXml("p3", "Zulu", "http://127.0.0.1:9/z"),
                                                                    stationXml("p1", "Alpha", "http://127.0.0.1:9/a"),
                                                                    stationXml("p2", "Mike", "http://127.0.0.1:9/m")})
                                                         .toUtf8(),
                                                     "text/xml"));
        view()->showSortMenu(QStringLiteral("2"));
        featuredBarButton(*frame(), "Popular")->click();
        QTRY_COMPARE_WITH_TIMEOUT(featuredQueries(m_directory).size(), 1, 10000);
        QVERIFY(featuredQueries(m_directory).constFirst().contains("ORDER BY StationsLike.LikeCount DESC"));
        // The stations are compared only once the page shows one of them, so that the list is read
        // after the reply has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(view()->page()->mainFrame()->toPlainText().contains("Mike"), 10000);
        QCOMPARE(StationViewTesting::names(view()->allStations()), (QStringList{"Zulu", "Alpha", "Mike"}));
        QCOMPARE(m_window->currentPaneType(), int(TreeTabsFrame::FeaturedPane));
    }

    void popularStopsARunningFeaturedRequestFirst()
    {
        // Small pieces with pauses keep the first request running during the test: 6400 bytes, for
        // example, would take 100 pieces and about 20 seconds.
        HttpRoute slow = HttpRoute::text(DirectoryTest::stationsReply("Slow", 40).toUtf8(), "text/xml");
        slow.pieceSize = 64;
        slow.pieceDelayMs = 200;
        m_directory.route(DirectoryTest::kListPath, slow);
        m_window->showFeaturedList(QStringLiteral("Jazz"), QString());
        BrontalRadioAPI* client = view()->directoryClient();
        QVERIFY(client->isBusy());
        // The spy is attached after the first request has started, so the one signal it counts is
        // the end of that request.
        QSignalSpy finished(client, &BASS::BaseRadioAPI::signal_requestFinished);
        m_window->showFeaturedTop();
        // Checked without waiting: the old request must have ended within the call, and the client
        // must be busy again with the new one.
        QCOMPARE(finished.size(), 1);
        QVERIFY(client->isBusy());
        QVERIFY(view()->allStations().isEmpty());
    }

    void aReloadWithoutForceOfShownStationsAsksNothing()
    {
        m_window->showFeaturedList(QStringLiteral("Jazz"), QStringLiteral("g:"));
        QTRY_COMPARE_WITH_TIMEOUT(view()->allStations().size(), 3, 10000);
        // The client must be idle first, or the check after the reload could see the first request
        // still running.
        QTRY_VERIFY_WITH_TIMEOUT(!view()->directoryClient()->isBusy(), 10000);
        view()->reloadSource(false);
        QVERIFY(!view()->directoryClient()->isBusy());
        // The count is still one, from the first load, and the stations, text and qualifier are
        // unchanged.
        QCOMPARE(featuredQueries(m_directory).size(), 1);
        QCOMPARE(view()->allStations().size(), 3);
        QCOMPARE(view()->requestText(), QString("Jazz"));
        QCOMPARE(view()->qualifier(), QString("g:"));
    }

    void theWindowsListsMakeTheFeaturedPaneCurrent_data()
    {
        QTest::addColumn<bool>("top");
        QTest::newRow("featured list") << false;
        QTest::newRow("most liked") << true;
    }
    void theWindowsListsMakeTheFeaturedPaneCurrent()
    {
        QFETCH(bool, top);
        // Earlier tests can leave the Featured pane current in the shared window, so another pane
        // is shown first; otherwise the final check could pass without a switch.
        m_window->showPane(TreeTabsFrame::KeyboardPane, false);
        QVERIFY(m_window->currentPaneType() != int(TreeTabsFrame::FeaturedPane));
        if (top)
            m_window->showFeaturedTop();
        else
            m_window->showFeaturedList(QStringLiteral("Peru"), QStringLiteral("c:"));
        QCOMPARE(m_window->currentPaneType(), int(TreeTabsFrame::FeaturedPane));
        QTRY_COMPARE_WITH_TIMEOUT(featuredQueries(m_directory).size(), 1, 10000);
    }

private:
    // Asks the window for the pane on each call; the cast gives null if the pane is of another
    // class.
    TreeFeaturedFrame* frame() const
    {
        return qobject_cast<TreeFeaturedFrame*>(m_window->paneOfType(TreeTabsFrame::FeaturedPane));
    }
    TreeFeaturedView* view() const { return frame()->featuredView(); }

    TestSupport::LocalHttpServer m_directory;
    CountryLookupServer m_lookup;
    // Owned by this class: made in initTestCase and deleted in cleanupTestCase.
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN(TestTreeFeaturedFrame)
#include "test_treefeaturedframe.moc"
