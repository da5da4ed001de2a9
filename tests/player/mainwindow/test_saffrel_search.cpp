/*
 * Drives a Saffrel window through its search entry points and reads the outcome from the last
 * query of the stations API, the remembered searches and the opened streams. The text and history
 * tests leave the directory closed, so a query is recorded but gets no stations. The tests for
 * random directory stations let the start-up finish against the closed directory first, then
 * switch to a local HTTP server with a prepared reply and watch the request flag, the status line
 * and the streams.
 */
#include "player/dialogs/lineeditlabel.h"
#include "player/playback/appstream.h"
#include "player/storage/favoritestations.h"
#include "player/storage/appsettings.h"
#include "qtextlib/lineeditex.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QLineEdit>
#include <QSettings>
#include <QPushButton>

using namespace WindowTesting;
using TestSupport::HttpRoute;

namespace {

// Joins prefix and text with nothing between them, because the prefix brings its own colon:
// "genre:" and "jazz" give "genre:jazz". A search without a prefix shows as its bare text.
QStringList historyLines(const Saffrel& window)
{
    QStringList lines;
    for (const QSharedPointer<SearchHistory>& item : window.searchHistory())
        lines << item->searchType() + item->text();
    return lines;
}

// Runs the window's deferred start-up and waits until it found the
// directory closed.
bool waitForStartUp(Saffrel& window)
{
    window.slot_selectFavs();
    return TestSupport::waitFor([&] { return window.isOffline(); }, 15000);
}

} // namespace

// What the search box does with a text: a stream address connects, a
// prefix picks the search, each search is remembered once; and random
// stations from the favourites or the directory.
class TestSaffrelSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        // Sends the Shoutcast requests to the closed directory too, so the "sc:" and "scg:" rows
        // ask no public server. This has to be in the file before the first window is built.
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        for (const char* key : {"ShoutcastKeywordSearch", "ShoutcastGenreSearch", "ShoutcastTuneIn"})
            shared.setValue(QStringLiteral("Services/") + QLatin1String(key), kClosedDirectory);
        shared.sync();
        QVERIFY(m_directory.start());
    }
    // Qt Test calls this before each data row as well, so a row sees neither the searches nor the
    // directory address that the row before it left in the shared settings.
    void init()
    {
        useDirectory(kClosedDirectory);
        AppSettings::instance().ClearSearchHistory();
    }

    void theTextDecidesBetweenConnectingAndWhichSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("allowUrl");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("history");
        const QString address = QStringLiteral("HTTP://127.0.0.1:9/x.pls");
        // The upper-case scheme still counts as an address. Connecting leaves no query and no
        // history entry.
        QTest::newRow("address") << address << "" << true << "" << QStringList();
        QTest::newRow("address not allowed") << address << "" << false << "//127.0.0.1:9/x.pls"
                                             << QStringList {"//127.0.0.1:9/x.pls"};
        QTest::newRow("genre") << "jazz" << "genre:" << true << "genre:jazz" << QStringList {"genre:jazz"};
        // Blanks at both ends go, and the space, tab and space in the middle become one space.
        QTest::newRow("white space") << "  folk \t music " << "" << true << "folk music" << QStringList {"folk music"};
        // The typed short form "a:" is remembered as "artist:". An artist search leaves the query
        // of the stations API empty, so only the history shows that it ran; the next row reaches
        // the same result through the prefix argument.
        QTest::newRow("artist by prefix") << "a:Queen" << "" << true << "" << QStringList {"artist:Queen"};
        QTest::newRow("artist by kind") << "Queen" << "artist:" << true << "" << QStringList {"artist:Queen"};
        // Both Shoutcast kinds are remembered as "sc:rock", though the queries differ: "scg:"
        // stays in the query, while "sc:" is taken off and leaves "rock".
        QTest::newRow("shoutcast keyword") << "rock" << "scg:" << true << "scg:rock" << QStringList {"sc:rock"};
        QTest::newRow("shoutcast genre") << "rock" << "sc:" << true << "rock" << QStringList {"sc:rock"};
        // A prefix alone is not a search: nothing is asked or remembered.
        QTest::newRow("empty") << "" << "genre:" << true << "" << QStringList();
    }
    void theTextDecidesBetweenConnectingAndWhichSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        QFETCH(bool, allowUrl);
        QFETCH(QString, query);
        QFETCH(QStringList, history);
        Saffrel window;
        window.searchOrConnect(text, prefix, allowUrl);
        QCOMPARE(window.stationsApi().lastQuery(), query);
        QCOMPARE(historyLines(window), history);
        // The row's name decides whether a stream is expected, so renaming the row changes the
        // test. The QByteArray makes this compare the text and not two pointers.
        const bool connects = QTest::currentDataTag() == QByteArray("address");
        QCOMPARE(!window.streamManager().streams().isEmpty(), connects);
        window.stationsApi().stopAll();
    }

    // The line under the info panel (a click there, or F3).
    void theQuickSearchLineConnectsAnAddressAndSearchesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("connects");
        QTest::newRow("address") << "http://127.0.0.1:9/live" << "" << true;
        QTest::newRow("text") << "jazz" << "jazz" << false;
    }

    void theQuickSearchLineConnectsAnAddressAndSearchesText()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, connects);
        Saffrel window;
        window.slot_lblStatusMouseLeftButton(window.lblStatus, QPoint());
        QLineEdit* line = window.quickSearchLine()->lineEdit();
        line->setText(text);

        // The key event is handled before keyClick() returns, so the query and the streams can be
        // compared without waiting.
        QTest::keyClick(line, Qt::Key_Return);

        QCOMPARE(window.stationsApi().lastQuery(), query);
        QCOMPARE(!window.streamManager().streams().isEmpty(), connects);
        window.stationsApi().stopAll();
        window.stopStreams(false, false);
    }

    // Follows the list from two entries to one beyond its limit, to see which entry gives way and
    // what becomes of its menu action.
    void eachSearchIsRememberedOnceAndTheListKeepsThirty()
    {
        Saffrel window;
        window.addSearchHistory(QStringLiteral("jazz"), QStringLiteral("genre:"));
        window.addSearchHistory(QStringLiteral("jazz"), QStringLiteral("genre:"));
        window.addSearchHistory(QStringLiteral("jazz"), QString());
        window.addSearchHistory(QStringLiteral("a|b"), QString());
        // Four calls leave two entries: the repeated "genre:jazz" counts once, "jazz" without a
        // prefix is a search of its own, and "a|b" is not remembered.
        QCOMPARE(historyLines(window), (QStringList {"genre:jazz", "jazz"}));
        // Taken before the list overflows, since afterwards the first entry is another one.
        QAction* oldest = window.searchHistory().first()->action();
        const QString oldestDate = window.searchHistory().first()->dateText();
        // Adds 29 searches to the two present. The last makes 31, one above the limit of 30, so
        // "genre:jazz" leaves the front and "jazz" becomes the first.
        for (int i = 3; i <= 31; ++i)
            window.addSearchHistory(QStringLiteral("search %1").arg(i), QString());
        QCOMPARE(window.searchHistory().size(), 30);
        QCOMPARE(window.searchHistory().first()->text(), QStringLiteral("jazz"));
        // The oldest entry came back as the latest, with its menu entry.
        const QSharedPointer<SearchHistory> last = window.searchHistory().last();
        QCOMPARE(last->text(), QStringLiteral("search 31"));
        QCOMPARE(last->action(), oldest);
        QCOMPARE(oldest->text(), QStringLiteral("search 31"));
        QCOMPARE(last->dateText(), oldestDate);
        // The menu has to stay in step with the list: a new action for "search 31" beside the
        // reused one would make 31.
        QCOMPARE(window.searchHistoryMenu().actions().size(), 30);
        SearchHistoryList stored;
        // The limit holds for the saved list as well as for the one in the window.
        AppSettings::instance().GetSearchHistory(stored);
        QCOMPARE(stored.size(), 30);
    }

    void aHistoryEntryRepeatsItsOwnSearch()
    {
        Saffrel window;
        window.searchOrConnect(QStringLiteral("Peru"), QStringLiteral("country:"), true);
        window.searchOrConnect(QStringLiteral("blues"), QString(), true);
        // The last query is "blues" at this point, so finding "country:Peru" below proves that the
        // entry ran again with the prefix it was remembered with.
        window.searchHistory().first()->action()->trigger();
        QCOMPARE(window.stationsApi().lastQuery(), QStringLiteral("country:Peru"));
        window.stationsApi().stopAll();
    }

    // Two replies that offer nothing to play: a list without stations, and a station that has an
    // id and a name but no stream. Both have to end in the same message.
    void aRandomDirectoryStationWithoutAnAnswerSaysItFailed_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no stations") << QByteArray("<stations></stations>");
        QTest::newRow("a station without stream")
            << QByteArray("<stations><RadioStations><StationID>9</StationID><StationName>Mute</StationName>"
                          "</RadioStations></stations>");
    }
    void aRandomDirectoryStationWithoutAnAnswerSaysItFailed()
    {
        QFETCH(QByteArray, reply);
        m_directory.route(DirectoryTest::kListPath, HttpRoute::text(reply, "text/xml"));
        Saffrel window;
        // The start-up must be over before the directory is switched, or its own requests could
        // reach the local server and change the status line checked below.
        QVERIFY(waitForStartUp(window));
        useDirectory(m_directory.url().toString());
        window.playRandomStation(false);
        // No event loop runs between the call and these checks, so they see the waiting state
        // before the reply can arrive.
        QVERIFY(window.isRandomStationRequested());
        // isHidden() reads the button's own flag; isVisible() would also depend on the window
        // being shown.
        QVERIFY(!window.btCancel->isHidden());
        QCOMPARE(window.lblStatus->text(), QStringLiteral("Getting random station..."));
        QTRY_VERIFY(!window.isRandomStationRequested());
        QCOMPARE(window.lblStatus->text(), QStringLiteral("Failed to find random station"));
        QVERIFY(window.btCancel->isHidden());
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void aRandomDirectoryStationPlaysTheFirstStationOfTheAnswer()
    {
        // Nothing answers at this address, so the test checks which station was picked and not
        // whether it plays.
        const QString stream = kClosedDirectory + QStringLiteral("random");
        m_directory.route(DirectoryTest::kListPath,
                          HttpRoute::text(DirectoryTest::stationsReply(
                                              {DirectoryTest::stationXml("71", "First Pick", stream),
                                               DirectoryTest::stationXml("72", "Second Pick", stream + "2")})
                                              .toUtf8(),
                                          "text/xml"));
        Saffrel window;
        QVERIFY(waitForStartUp(window));
        useDirectory(m_directory.url().toString());
        window.playRandomStation(false);
        QTRY_VERIFY(!window.isRandomStationRequested());
        // The first station in the reply is taken and the second is not even opened as a spare.
        QVERIFY(window.streamManager().findByStationId(QStringLiteral("71")));
        QVERIFY(!window.streamManager().findByStationId(QStringLiteral("72")));
        window.streamManager().stopAll(false);
    }

    // The audio library calls an address it cannot open a file.
    void aRandomStationThatDoesNotAnswerSaysSo_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("refused") << kClosedDirectory + QStringLiteral("dead");
        // The empty address stands for a path on the local server that has no route; the test
        // fills it in. So one row fails at the connection and the other at the server's answer,
        // and both must show the same words.
        QTest::newRow("not found") << QString();
    }
    void aRandomStationThatDoesNotAnswerSaysSo()
    {
        QFETCH(QString, address);
        if (address.isEmpty())
            address = m_directory.url().resolved(QUrl(QStringLiteral("/no-such-stream"))).toString();
        const QString reply = DirectoryTest::stationsReply({DirectoryTest::stationXml("73", "Dead Air", address)});
        m_directory.route(DirectoryTest::kListPath, HttpRoute::text(reply.toUtf8(), "text/xml"));
        Saffrel window;
        QVERIFY(waitForStartUp(window));
        useDirectory(m_directory.url().toString());
        window.playRandomStation(false);
        // Opening the stream fails in its own time, so the text is polled, with a limit long
        // enough for a slow network timeout.
        QTRY_COMPARE_WITH_TIMEOUT(window.lblStatus->text(),
                                  QStringLiteral("Dead Air failed (The station could not be reached)"), 30000);
        window.streamManager().stopAll(false);
    }

    void aRandomFavouriteWithoutFavouritesDoesNothing()
    {
        Saffrel window;
        // Cleared after the window is built, so favourites loaded by its constructor are gone as
        // well.
        Saffrel::favoriteStations().stations().clear();
        window.playRandomStation(true);
        QVERIFY(window.streamManager().streams().isEmpty());
        // An empty favourites list must not fall back to asking the directory.
        QVERIFY(!window.isRandomStationRequested());
    }

private:
    TestSupport::LocalHttpServer m_directory;
};

VELMORA_TEST_MAIN(TestSaffrelSearch)
#include "test_saffrel_search.moc"
