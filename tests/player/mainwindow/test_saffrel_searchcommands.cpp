/*
 * Runs the window's search commands against a local HTTP server and checks the requests that
 * arrive there, as raw targets or as the SQL text decoded from them. init() gives each row an
 * empty station list and a cleared request log, and a test that points the window at the server
 * points it back to the closed directory itself. The menu tests trigger entries and compare the
 * check marks with AppSettings, which outlives the windows, so they also put back what they
 * changed.
 */
#include "bassqt/station.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

using namespace WindowTesting;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// The SQL text of the directory's queries so far.
QString sqlQueries(const LocalHttpServer& server)
{
    QStringList queries;
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests) {
        // queryItemValue() can leave reserved characters percent-encoded, and Base64 uses "+", "/"
        // and "=". The second decoding below restores them before the Base64 step. A request
        // without an "sql" item adds an empty line.
        const QString sql = QUrlQuery(QUrl(QString::fromUtf8(request.target))).queryItemValue(QStringLiteral("sql"));
        queries << QString::fromUtf8(QByteArray::fromBase64(QUrl::fromPercentEncoding(sql.toLatin1()).toLatin1()));
    }
    return queries.join(QLatin1Char('\n'));
}

// Keeps the targets exactly as they were sent, so a test can check the percent-encoding itself.
QStringList rawTargets(const LocalHttpServer& server)
{
    QStringList targets;
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests)
        targets << QString::fromUtf8(request.target);
    return targets;
}

// Gives null when the action has no tool button in the bar or the button has no menu; callers
// check it before use.
QMenu* randomStationMenu(const Saffrel& window)
{
    auto* button = qobject_cast<QToolButton*>(window.mainToolBar->widgetForAction(window.actionPlay_random_station));
    return button ? button->menu() : nullptr;
}

// Looks at the data behind an entry and not at its label, and returns the first match, or null if
// there is none.
QAction* entryWithData(const QMenu* menu, const QString& data)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (!action->isSeparator() && action->data().toString() == data)
            return action;
    }
    return nullptr;
}

QStringList checkedEntries(const QMenu* menu)
{
    QStringList checked;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->isChecked())
            checked << plainText(action);
    }
    return checked;
}

} // namespace

// The window's searches by field, the encyclopaedia link, random stations
// from the tool bar's drop-down and the group-by menus.
class TestSaffrelSearchCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_directory.start());
        // Set before any window is built, because the drop-down's country entry is looked up as
        // "Peru" later on.
        AppSettings::instance().SetAppCountry(QStringLiteral("Peru"));
    }

    // Replaces the reply a former row prepared and empties the log, so the first logged request
    // belongs to the current row.
    void init()
    {
        m_directory.route(DirectoryTest::kListPath, HttpRoute::text("<stations></stations>", "text/xml"));
        m_directory.clearRequests();
    }

    // The "short" calls send one-letter prefixes, "g:", "t:" and "c:", and the long ones the full
    // word. In the expected targets "%3A" is the colon.
    void eachBuilderSendsItsQuery_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::newRow("genre, short") << "genre short" << "Rock" << "&search=g%3ARock";
        QTest::newRow("genre, long") << "genre" << "Rock" << "&search=genre%3ARock";
        QTest::newRow("tags, short") << "tags short" << "live" << "&search=t%3Alive";
        QTest::newRow("country, short") << "country short" << "Peru" << "&search=c%3APeru";
        QTest::newRow("country only") << "country only" << "Peru" << "&search=country%3APeru";
        QTest::newRow("state") << "state" << "Texas" << "&search=state%3ATexas";
        // A text that already holds fields divided by "|" goes out without the "state:" prefix
        // that the plain "Texas" gets.
        QTest::newRow("state with fields") << "state" << "CA|USA" << "&search=CA%7CUSA";
        QTest::newRow("text") << "text" << "jazz" << "&search=jazz";
        // The "&" must travel as "%26", or the server would end the search value after "R".
        QTest::newRow("directory, unchanged") << "directory" << "R&B" << "&search=R%26B";
        // The space must arrive as "%20" and not as "+".
        QTest::newRow("country, long") << "country" << "United Kingdom" << "&search=country%3AUnited%20Kingdom";
    }
    void eachBuilderSendsItsQuery()
    {
        QFETCH(QString, call);
        QFETCH(QString, text);
        QFETCH(QString, sent);
        Saffrel window;
        useDirectory(m_directory.url().toString());
        // Takes both "genre" and "genre short"; the ending decides the flag. The other names are
        // compared whole, and "text" reaches the last branch.
        if (call.startsWith("genre"))
            window.searchGenre(text, call.endsWith("short"));
        else if (call == "tags short")
            window.searchTags(text, true);
        else if (call == "country short")
            window.searchCountry(text, true);
        else if (call == "country only")
            window.searchCountryOnly(text);
        else if (call == "country")
            window.searchCountry(text, false);
        else if (call == "state")
            window.searchCountryState(text, false);
        else if (call == "directory")
            window.searchDirectory(text);
        else
            window.searchText(text);
        // The request leaves only while events are processed, so this waits until the server has
        // logged it before first() is used.
        QTRY_VERIFY(!rawTargets(m_directory).isEmpty());
        QVERIFY2(rawTargets(m_directory).first().contains(sent), qPrintable(rawTargets(m_directory).first()));
        window.stationsApi().stopAll();
        // init() does not reset the directory in this class, so the test does it for the ones that
        // follow.
        useDirectory(kClosedDirectory);
    }

    void anEmptyTextAsksNothing()
    {
        Saffrel window;
        useDirectory(m_directory.url().toString());
        window.searchGenre(QString(), true);
        window.searchCountryState(QString(), true);
        window.searchCountryStateRecord(QString());
        window.searchShoutcastGenre(QString());
        window.searchText(QString());
        window.searchDirectory(QString());
        // Gives an unwanted request time to reach the server; without this pause the empty log
        // below would prove nothing.
        QTest::qWait(200);
        QVERIFY(m_directory.requests().isEmpty());
        QVERIFY(window.stationsApi().lastQuery().isEmpty());
        useDirectory(kClosedDirectory);
    }

    void theShoutcastGenreSearchGoesToShoutcast()
    {
        Saffrel window;
        window.searchShoutcastGenre(QStringLiteral("Blues"));
        // The query is noted as soon as the search starts, so this needs no reply from a server.
        QCOMPARE(window.stationsApi().lastQuery(), QStringLiteral("genre:Blues"));
        window.stationsApi().stopAll();
    }

    void theArticleOpensInTheInterfacesLanguage_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QString>("host");
        QTest::newRow("Spanish") << "Spanish.lng" << "es.wikipedia.org";
        QTest::newRow("Polish") << "Polish.lng" << "pl.wikipedia.org";
        QTest::newRow("French") << "French.lng" << "fr.wikipedia.org";
        // Without a language file the article opens in English.
        QTest::newRow("no file") << "" << "en.wikipedia.org";
    }
    void theArticleOpensInTheInterfacesLanguage()
    {
        QFETCH(QString, languageFile);
        QFETCH(QString, host);
        Saffrel window;
        window.setLanguageFile(languageFile);
        // Has to exist before the article is opened, so that the link ends up in its list.
        TestSupport::UrlCatcher catcher({QStringLiteral("https")});
        window.openEncyclopediaArticle(QStringLiteral("Miles Davis"));
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(catcher.opened.first().host(), host);
        // QUrl::path() returns the decoded path, so the space shows here however the link encoded
        // it.
        QCOMPARE(catcher.opened.first().path(), QStringLiteral("/wiki/Miles Davis"));
        window.setLanguageFile(QString());
    }

    // A genre entry asks by genre and plays what the directory found; the
    // user's country entry asks by country.
    void aRandomStationFromTheDropDown_data()
    {
        // A genre is matched as a part of the station's genre text, hence the "%" on both sides,
        // while a country has to be equal. The leading N marks a Unicode string in SQL.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("asked");
        QTest::newRow("genre") << "Jazz" << "Genre LIKE(N'%Jazz%')";
        QTest::newRow("country") << "Peru" << "Country=N'Peru'";
    }
    void aRandomStationFromTheDropDown()
    {
        QFETCH(QString, entry);
        QFETCH(QString, asked);
        m_directory.route(DirectoryTest::kListPath,
                          HttpRoute::text(DirectoryTest::stationsReply({DirectoryTest::stationXml(
                                                                           "81", "Random Pick", kClosedDirectory + "pick")})
                                              .toUtf8(),
                                          "text/xml"));
        Saffrel window;
        useDirectory(m_directory.url().toString());
        QMenu* menu = randomStationMenu(window);
        QVERIFY(menu);
        QAction* action = entryWithData(menu, entry);
        QVERIFY(action);

        action->trigger();

        // Triggering the entry sets the flag at once; it drops when the reply has been handled. By
        // then the request is in the server's log and the station is with the stream manager, so
        // both can be checked without waiting.
        QVERIFY(window.isRandomStationRequested());
        QTRY_VERIFY(!window.isRandomStationRequested());
        QVERIFY2(sqlQueries(m_directory).contains(asked), qPrintable(sqlQueries(m_directory)));
        QVERIFY(window.streamManager().findByStationId(QStringLiteral("81")));
        window.streamManager().stopAll(false);
        useDirectory(kClosedDirectory);
    }

    // The station is complete, with id, name and stream, so the missing random request is the only
    // reason left for not playing it. A late reply after the request ended arrives in the same
    // way.
    void aStationFoundWithoutARandomRequestIsNotPlayed()
    {
        Saffrel window;
        BASS::Station station;
        station.SetStationID(QStringLiteral("82"));
        station.SetName(QStringLiteral("Unasked"));
        StationStream stream;
        stream.SetURL(kClosedDirectory + QStringLiteral("unasked"));
        station.AddStream(stream, true);
        window.slot_stationFound(&station);
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    // The number is the column kept as the entry's data, and -1 stands for no grouping.
    void theGroupByMenusCheckTheChosenColumn_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("checked");
        QTest::newRow("search by genre") << true << 1 << "Genre";
        QTest::newRow("search by nothing") << true << -1 << "None";
        QTest::newRow("favourites by folder") << false << 9 << "Folder";
        QTest::newRow("favourites by nothing") << false << -1 << "None";
    }
    void theGroupByMenusCheckTheChosenColumn()
    {
        QFETCH(bool, search);
        QFETCH(int, column);
        QFETCH(QString, checked);
        Saffrel window;
        QMenu* menu = search ? window.searchGroupByMenu() : window.favoritesGroupByMenu();
        const QList<QAction*> actions = menu->actions();
        QAction* chosen = nullptr;
        for (QAction* action : actions) {
            // An action without data would read as column 0, so separators are left out of the
            // search.
            if (!action->isSeparator() && action->data().toInt() == column)
                chosen = action;
        }
        QVERIFY(chosen);

        chosen->trigger();

        AppSettings& settings = AppSettings::instance();
        QCOMPARE(search ? settings.GetGroupColumnSearch() : settings.GetGroupColumn(), column);
        // Exactly one entry may be checked, so the mark of the former choice has to be gone.
        QCOMPARE(checkedEntries(menu), QStringList{checked});
        // The other pane keeps its grouping.
        QCOMPARE(search ? settings.GetGroupColumn() : settings.GetGroupColumnSearch(), 2);
        QMenu* other = search ? window.favoritesGroupByMenu() : window.searchGroupByMenu();
        QCOMPARE(checkedEntries(other), QStringList{"Country"});
        // Back to the start value for both panes, since the next row again expects the untouched
        // one at column 2.
        settings.SetGroupColumnSearch(2);
        settings.SetGroupColumn(2);
    }

    void theViewOptionsToggleTheirSettings_data()
    {
        QTest::addColumn<bool>("logos");
        QTest::newRow("browser only stations") << false;
        QTest::newRow("station logos") << true;
    }
    void theViewOptionsToggleTheirSettings()
    {
        QFETCH(bool, logos);
        Saffrel window;
        AppSettings& settings = AppSettings::instance();
        QAction* action = logos ? window.actionShow_station_logos_in_search_results
                                : window.actionShow_browser_only_stations;
        // Reads the setting anew at each call, so it follows what the action has just stored.
        auto stored = [&] { return logos ? settings.GetShowStationLogos() : settings.GetShowBrowserOnlyStations(); };
        // The test does not assume a start value. The first trigger must flip it and the second
        // restore it, which also leaves the setting as it was found; the check mark has to follow
        // both times.
        const bool before = stored();
        action->trigger();
        QCOMPARE(stored(), !before);
        QCOMPARE(action->isChecked(), !before);
        action->trigger();
        QCOMPARE(stored(), before);
        QCOMPARE(action->isChecked(), before);
    }

private:
    LocalHttpServer m_directory;
};

VELMORA_TEST_MAIN(TestSaffrelSearchCommands)
#include "test_saffrel_searchcommands.moc"
