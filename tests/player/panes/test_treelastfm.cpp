/*
 * Drives the Last.fm list with answers from local servers and checks both the rows it builds and
 * the requests that reach those servers. Some tests build a bare list, others open the program
 * window and follow a command from a row to the radio service, the song search, the Music pane or
 * the playlist. A test stores the login and sets the service route first, then loads. With a user
 * stored, a load asks for the playlists and then for the top tags. The servers, their routes and
 * the stored settings are shared by the tests, and init() clears the logged requests and the login
 * but not the routes.
 */
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/mainwindow/saffrel.h"
#include "player/music/lastfmparser.h"
#include "player/music/lastfmtracks.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treelastfm.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/treestationitem.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QUrlQuery>

using TestSupport::HttpRoute;

namespace {

// The web service requests of the client arrive at this path, so one route here answers them and
// the handler tells them apart by the method in the query.
const QByteArray kLastFMServicePath = "/2.0/";

// Column 0 of the top-level rows from top to bottom. Children are left out, so what hangs under
// the Playlists node has to be read with childTexts().
QStringList lastFMTopTexts(const QTreeWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(0);
    return texts;
}

QByteArray topTagsReply(const QStringList& tagUrls)
{
    QByteArray tags;
    for (const QString& url : tagUrls)
        tags += "<tag><name>t</name><count>1</count><url>" + url.toUtf8() + "</url></tag>";
    return "<lfm status=\"ok\"><toptags>" + tags + "</toptags></lfm>";
}

using Tracks = QList<QPair<QByteArray, QByteArray>>;

// The prompt of the input row. Tests compare it exactly: the row shows it after loading and shows
// it again once typed text has been used up.
const QString kInputRowText = QStringLiteral("Enter an artist or tag (F2 or double click)");
// Pairs are artist first, title second: {"Air", "One"} becomes the row "Air - One".
const Tracks kMixTracks = {{"Air", "One"}, {"Beck", "Two"}};

// "Artist n - Song n", n from 1.
Tracks numberedTracks(int count)
{
    Tracks tracks;
    for (int n = 1; n <= count; ++n)
        tracks.append({"Artist " + QByteArray::number(n), "Song " + QByteArray::number(n)});
    return tracks;
}

// The pair is turned round here: the title element comes first and takes track.second, the creator
// takes track.first. Names are put in without escaping, so test tracks must stay free of & and <.
QByteArray playlistReply(const Tracks& tracks)
{
    QByteArray list;
    for (const auto& track : tracks)
        list += "<track><title>" + track.second + "</title><creator>" + track.first + "</creator></track>";
    return "<lfm><playlist><trackList>" + list + "</trackList></playlist></lfm>";
}

// The Last.fm web service of user U: one playlist "Mix" of the tracks
// (two unless told), whose tracks answer after fetchDelayMs, two top
// artists, the top track "A-ha - S" and the tag jazz, whose list answers
// after tagDelayMs.
HttpRoute serviceOfUserU(int tagDelayMs = 0, const Tracks& mix = kMixTracks, int fetchDelayMs = 0)
{
    // Only the host goes in front of /tag/jazz, with no scheme, which is the form the service
    // gives for its tag pages.
    const QByteArray tags = topTagsReply({QUrl(BASS::LastFM::siteUrl()).host() + "/tag/jazz"});
    HttpRoute service;
    // The captures are copies because the handler runs for requests that come long after this
    // function has returned.
    service.handler = [tags, tagDelayMs, mix, fetchDelayMs](const TestSupport::HttpRequest& request) {
        const QByteArray target = request.target;
        // The size sent here ends up in the node's text: two tracks give "Mix (2 tracks)", twenty
        // give "Mix (20 tracks)". Tests that look the node up by its ending must use the count of
        // the tracks they passed in.
        if (target.contains("method=user.getplaylists"))
            return HttpRoute::text("<lfm status=\"ok\"><playlists user=\"U\"><playlist><id>7</id><title>Mix</title>"
                                   "<size>" + QByteArray::number(mix.size()) + "</size></playlist></playlists></lfm>",
                                   "text/xml");
        if (target.contains("method=user.gettopartists"))
            return HttpRoute::text("<lfm><topartists><artist><name>Air</name></artist><artist><name>Beck</name>"
                                   "</artist></topartists></lfm>",
                                   "text/xml");
        if (target.contains("method=user.gettoptracks"))
            return HttpRoute::text("<lfm><toptracks><track><name>S</name><artist><name>A-ha</name></artist></track>"
                                   "</toptracks></lfm>",
                                   "text/xml");
        // The id 7 is the one given out in the user.getplaylists answer, so this matches only when
        // the client carried it over into its fetch. The closing & keeps an id such as 70 from
        // matching.
        const bool fetch = target.contains("method=playlist.fetch&playlistURL=lastfm://playlist/7&");
        HttpRoute answer = HttpRoute::text(fetch                                      ? playlistReply(mix)
                                           : target.contains("method=tag.gettoptags") ? tags
                                                                                      : "<lfm/>",
                                           "text/xml");
        // Half the body plus one byte makes two pieces for odd and even sizes alike: a body of 7
        // bytes goes out as 4 and 3, one of 6 as 4 and 2. Plain halves would leave a third piece
        // of one byte for odd sizes.
        answer.pieceSize = answer.body.size() / 2 + 1;
        // Half the wanted delay, to fit the two pieces. The tag delay also applies to the "<lfm/>"
        // answer for methods not handled above; the playlists, top artists and top tracks have
        // returned by now and are not slowed.
        answer.pieceDelayMs = (fetch ? fetchDelayMs : tagDelayMs) / 2;
        return answer;
    };
    return service;
}

// The Last.fm methods the service was asked for, in order.
QStringList askedMethods(const TestSupport::LocalHttpServer& service)
{
    QStringList methods;
    // The method is read from the first query field, so "method=tag.gettoptags&..." gives
    // "tag.gettoptags". A client that sent another field first would show up here with that
    // field's value.
    for (const TestSupport::HttpRequest& request : service.requests())
        methods << QString::fromUtf8(request.query()).section(QLatin1Char('&'), 0, 0).section(QLatin1Char('='), 1);
    return methods;
}

// A null node gives an empty list, so a comparison with the expected rows fails cleanly instead of
// crashing.
QStringList childTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int row = 0; node && row < node->childCount(); ++row)
        texts << node->child(row)->text(0);
    return texts;
}

QTreeWidgetItem* childEndingWith(const QTreeWidgetItem* node, const QString& end)
{
    for (int row = 0; node && row < node->childCount(); ++row) {
        if (node->child(row)->text(0).endsWith(end))
            return node->child(row);
    }
    return nullptr;
}

// The list of user U loaded, every answer in: the tag station is the last row to come.
bool loadUsersList(TreeLastFM& list)
{
    // The login has to be stored before loadList(), which decides from it whether there is a
    // Playlists node and a request for the user's playlists.
    AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
    list.loadList();
    // Not being busy is not enough on its own, since the playlists and the tags are two requests
    // and the first may have ended without the second having begun. The jazz row comes from the
    // second answer. findItems() without the recursive flag looks at top-level rows only.
    return TestSupport::waitFor([&list] {
        return !list.directory()->isBusy() && !list.findItems("lastfm://globaltags/jazz", Qt::MatchExactly).isEmpty();
    }, 30000);
}

// The list in the window, its pane opened as the Library list opens it:
// the window loads it then. Null when it did not load.
TreeLastFM* openLastFMPane(Saffrel& window)
{
    // The panes must exist before one is selected: paneByType() is asked for the list right after,
    // and a pane of another type or none at all makes the cast null and the result null.
    WindowTesting::openPanes(window);
    window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::LastFMPane, false);
    auto* list = qobject_cast<TreeLastFM*>(window.tabsFrame->paneByType(TreeTabsFrame::LastFMPane));
    const bool loaded = list && TestSupport::waitFor([list] {
        return list->isListLoaded() && !list->directory()->isBusy()
            && !list->findItems("lastfm://globaltags/jazz", Qt::MatchExactly).isEmpty();
    }, 30000);
    return loaded ? list : nullptr;
}

// The window, known to the panes, with its Last.fm pane open; what it
// plays stops when it goes.
struct LastFMPaneWindow
{
    // The window is made known before the pane opens, because opening loads the list. Login and
    // route must therefore be set before an object of this type is created. Callers check list for
    // null, as a constructor cannot report a failed load.
    LastFMPaneWindow()
    {
        setMainWindow(&window);
        list = openLastFMPane(window);
    }
    ~LastFMPaneWindow()
    {
        // This body runs before the window member is destroyed, so the streams stop while the
        // window is still whole, and the panes lose their pointer to it before it goes.
        window.stopStreams(false, false);
        setMainWindow(nullptr);
    }

    Saffrel window;
    // The list is one of the window's panes and is not deleted here; it may not be used after the
    // window is gone.
    TreeLastFM* list = nullptr;
};

// The node expanded and its rows in.
QTreeWidgetItem* expandedNode(TreeLastFM& list, const QString& name, int rows)
{
    // The node is found by the end of its text, the count in brackets included. Null comes back
    // when there is no such node or its rows are not in within 30 seconds.
    QTreeWidgetItem* node = childEndingWith(list.playlistsNode(), name);
    if (!node)
        return nullptr;
    node->setExpanded(true);
    // An unloaded node already has one child, a placeholder without a station item. For Top
    // Tracks, where rows is 1, the count alone would be met before anything arrived, so the first
    // child must also have a station item. The count is tested first, so child(0) exists when it
    // is looked at.
    const bool filled = TestSupport::waitFor([&list, node, rows] {
        return !list.directory()->isBusy() && node->childCount() == rows && list.stationItem(node->child(0));
    }, 30000);
    return filled ? node : nullptr;
}

// The rows the tables name: the first track of Top Tracks ("A-ha - S"), the
// first of Top Artists ("Air"), the playlist Mix, the tag station jazz.
QTreeWidgetItem* namedRow(TreeLastFM& list, const QString& name)
{
    // Rows below a node exist only after it was expanded, so asking for a track or artist row
    // sends a request of its own. Tests that count requests clear the log after this call.
    if (name == QLatin1String("track row")) {
        QTreeWidgetItem* node = expandedNode(list, "Top Tracks", 1);
        return node ? node->child(0) : nullptr;
    }
    if (name == QLatin1String("artist row")) {
        QTreeWidgetItem* node = expandedNode(list, "Top Artists", 2);
        return node ? node->child(0) : nullptr;
    }
    if (name == QLatin1String("list node"))
        return childEndingWith(list.playlistsNode(), "Mix (2 tracks)");
    // A name that matches none of the above ends here too and gives the tag station. value(0)
    // returns null for an empty result, where at(0) would assert.
    const QList<QTreeWidgetItem*> stations = list.findItems("lastfm://globaltags/jazz", Qt::MatchExactly);
    return stations.value(0);
}

// The value of a query field of the requests to the path, in order.
QStringList askedValues(const TestSupport::LocalHttpServer& server, const QByteArray& path, const QString& field)
{
    QStringList values;
    for (const TestSupport::HttpRequest& request : server.requests()) {
        const QUrlQuery query(QString::fromUtf8(request.query()));
        if (request.path() == path && query.hasQueryItem(field))
            values << query.queryItemValue(field, QUrl::FullyDecoded);
    }
    return values;
}

// -1 stands for a missing playlist pane, so that it cannot be mistaken for an empty playlist,
// which gives 0.
int playlistEntries(const Saffrel& window)
{
    const TreeArtistPlaylistFrame* pane = window.playlistFrame();
    return pane ? pane->tracks().size() : -1;
}

} // namespace

// The Last.fm pane's list: the tag stations, the input row and the
// Playlists node around the client's answers.
class TestTreeLastFM : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program folder is set before the settings file is written, and each server is
        // started before its address is passed on. The web service address goes in through the
        // settings file, the radio and song search addresses through setters.
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_service.start());
        StorageTest::writeIniBeforeStart(StorageTest::sharedFile(), QStringLiteral("Services/LastFM"),
                                         m_service.url().toString(QUrl::StripTrailingSlash));
        StorageTest::writeIniBeforeStart(StorageTest::sharedFile(), QStringLiteral("Services/LastFMSite"),
                                         QStringLiteral("http://site.test"));
        QVERIFY(m_radio.startService());
        // Both addresses lead to the same radio server, so its request log holds whatever the
        // player sends to either of them.
        LastFMParser::setServiceUrls(m_radio.url().toString(), m_radio.url().toString());
        // The window looks the songs it plays up here; none is found.
        LastFMTracks::setTrackSearchService(m_service.url().toString(), {QStringLiteral("1:2:secret")});
        m_service.route("/api.php", HttpRoute::text("{\"response\":[]}"));
        m_service.route("/2.0/artist/A/similar.txt", HttpRoute::text(""));
    }

    void init()
    {
        // The servers live as long as the test object, so without this a test would find the
        // requests of the one before. Emptying the login makes "no user" the starting state, and
        // forgetting the kept playlist lets the window tests count from 0 entries.
        m_service.clearRequests();
        m_radio.clearRequests();
        AppSettings::instance().SetLastFMLogin(QString(), QString());
        WishListTesting::forgetKeptPlaylist();
    }

    void theListIsSetUpForLastFM()
    {
        // Indentation, icon size and row colours are there from construction; the columns are
        // checked after initList(). Nothing is loaded, so no route is needed.
        TreeLastFM list;
        QCOMPARE(list.indentation(), 10);
        QCOMPARE(list.iconSize(), QSize(24, 24));
        QVERIFY(list.alternatingRowColors());
        QVERIFY(!list.isListLoaded());
        list.initList();
        QVERIFY(list.header()->isSectionHidden(7));
        QVERIFY(list.header()->stretchLastSection());
    }

    // The site's tag pages are written without scheme in the answer.
    void tagPagesBecomeTagStationsUnderTheInputRow()
    {
        const QString site = QUrl(BASS::LastFM::siteUrl()).host();
        m_service.route(kLastFMServicePath,
                        HttpRoute::text(topTagsReply({site + "/tag/jazz", site + "/tag/rock"}), "text/xml"));
        // With no user stored there is a single request to wait for, the top tags, and no
        // Playlists node either. The first finished signal thus means that the tag rows are in.
        TreeLastFM list;
        QSignalSpy finished(list.directory(), &BASS::BaseRadioAPI::signal_requestFinished);
        list.loadList();
        QVERIFY(list.isListLoaded());
        QVERIFY(!list.playlistsNode());
        QVERIFY(finished.wait(30000));
        // The input row is taken off the front first, which proves that it stands above the
        // stations; the order of the tags themselves is left open here.
        QStringList texts = lastFMTopTexts(list);
        QCOMPARE(texts.takeFirst(), QString("Enter an artist or tag (F2 or double click)"));
        QVERIFY2(texts.contains("lastfm://globaltags/jazz"), qPrintable(texts.join(", ")));
        QVERIFY(texts.contains("lastfm://globaltags/rock"));
        QTreeWidgetItem* input = list.inputRow();
        QCOMPARE(list.topLevelItem(0), input);
        QVERIFY(input->flags() & Qt::ItemIsEditable);
        QCOMPARE(input->data(0, Qt::UserRole), QVariant(0));
    }

    void aUsersPlaylistsNodeStandsAboveTheInputRowOnce()
    {
        // The fixed answer below goes to the tag request as well. It has no tags and no playlists,
        // which leaves the Playlists node and the input row as the rows that matter.
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        m_service.route(kLastFMServicePath, HttpRoute::text("<lfm status=\"ok\"><playlists user=\"U\"/></lfm>",
                                                            "text/xml"));
        TreeLastFM list;
        QSignalSpy finished(list.directory(), &BASS::BaseRadioAPI::signal_requestFinished);
        list.loadList();
        QVERIFY(list.playlistsNode());
        // loadList() has created the node but not yet put it into the tree, so treeWidget() is
        // still null. It becomes the first top-level row later, while the events are processed.
        QVERIFY(!list.playlistsNode()->treeWidget());
        QTRY_VERIFY_WITH_TIMEOUT(list.inputRow(), 30000);
        QCOMPARE(list.topLevelItem(0), list.playlistsNode());
        QCOMPARE(list.playlistsNode()->text(0), QString("Playlists (U)"));
        QCOMPARE(list.topLevelItem(1), list.inputRow());

        // Another answer leaves both where they are.
        const int rows = list.topLevelItemCount();
        // The answer to this request belongs under the Playlists node. If the node or the input
        // row were added once per answer, the row count taken above would grow.
        list.directory()->setTargetNode(list.playlistsNode());
        finished.clear();
        QVERIFY(list.directory()->getLastFMTopTracks());
        QVERIFY(finished.wait(30000));
        QCOMPARE(list.topLevelItemCount(), rows);
        QCOMPARE(list.topLevelItem(0), list.playlistsNode());
    }

    // The window's Clear empties station lists: the list may not keep
    // pointers to the rows that went.
    void aClearedListBuildsItsRowsAgainOnTheNextLoad()
    {
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        m_service.route(kLastFMServicePath, HttpRoute::text("<lfm status=\"ok\"><playlists user=\"U\"/></lfm>",
                                                            "text/xml"));
        TreeLastFM list;
        // A load is two requests, the playlists and then the top tags: a
        // reload while the second runs would only be told to wait.
        QSignalSpy finished(list.directory(), &BASS::BaseRadioAPI::signal_requestFinished);
        list.loadList();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
        QVERIFY(list.inputRow());
        // Emptying the tree deletes the items, so both pointers must become null with it. A
        // pointer that stayed would make the next load take a deleted row for an existing one.
        list.clearList();
        QVERIFY(!list.inputRow());
        QVERIFY(!list.playlistsNode());
        list.reload();
        // The spy is not cleared between the loads, so two requests of the first and two of the
        // reload make four.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 4, 30000);
        QVERIFY(list.inputRow());
        QCOMPARE(lastFMTopTexts(list).mid(0, 2),
                 QStringList({"Playlists (U)", "Enter an artist or tag (F2 or double click)"}));
    }

    // The top tags are asked for after the user's rows came: a request for
    // the top level no longer empties the list.
    void theUsersRowsStayWhenMoreTopLevelAnswersCome()
    {
        m_service.route(kLastFMServicePath, serviceOfUserU());
        TreeLastFM list;
        QVERIFY(loadUsersList(list));
        const QStringList users = {"lastfm://user/U/personal", "lastfm://user/U/neighbours",
                                   "lastfm://user/U/recommended", "lastfm://user/U/library/loved"};
        for (const QString& station : users)
            QVERIFY2(!list.findItems(station, Qt::MatchExactly).isEmpty(), qPrintable(station));
        // The two fixed nodes come first and the user's own playlists after them; the number in
        // the last text is the size from the service's answer.
        QCOMPARE(childTexts(list.playlistsNode()),
                 QStringList({"lastfm://user/U/playlist/Top Artists", "lastfm://user/U/playlist/Top Tracks",
                              "lastfm://user/U/playlist/Mix (2 tracks)"}));

        // The spy is made after the load, so the wait below can only be ended by the new request.
        // A null target node means the answer goes to the top level.
        QSignalSpy finished(list.directory(), &BASS::BaseRadioAPI::signal_requestFinished);
        list.directory()->setTargetNode(nullptr);
        QVERIFY(list.directory()->getLastFMTopTags());
        QVERIFY(finished.wait(30000));
        for (const QString& station : users)
            QVERIFY2(!list.findItems(station, Qt::MatchExactly).isEmpty(), qPrintable(station));
        QCOMPARE(list.playlistsNode()->childCount(), 3);
        QCOMPARE(list.topLevelItem(0), list.playlistsNode());
    }

    void everyReportedDownloadStartHasItsEnd()
    {
        m_service.route(kLastFMServicePath, serviceOfUserU());
        TreeLastFM list;
        QSignalSpy started(&list, &TreeBaseStations::signal_downloadStarted);
        QSignalSpy ended(&list, &TreeBaseStations::signal_downloadFinished);
        QVERIFY(loadUsersList(list));
        // Two requests in this order, which is why two starts are expected below.
        QCOMPARE(askedMethods(m_service), QStringList({"user.getplaylists", "tag.gettoptags"}));
        QList<int> startedIds;
        QList<int> endedIds;
        for (const QList<QVariant>& report : qAsConst(started))
            startedIds << report.first().toInt();
        for (const QList<QVariant>& report : qAsConst(ended))
            endedIds << report.first().toInt();
        QCOMPARE(startedIds.size(), 2);
        // The ids must match in number and order, so a download reported twice or ended under
        // another id fails. The missing override cursor shows that a wait cursor set during the
        // load was taken back.
        QCOMPARE(endedIds, startedIds);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A node is asked for once a load; its rows play the artist's station.
    void aListNodeShowsItsRowsWhenFirstExpanded_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("url");
        QTest::newRow("a playlist") << "Mix (2 tracks)" << "playlist.fetch" << 11
                                    << QStringList({"Air - One", "Beck - Two"}) << "lastfm://artist/Air";
        QTest::newRow("top artists") << "Top Artists" << "user.gettopartists" << 12 << QStringList({"Air", "Beck"})
                                     << "lastfm://artist/Air";
        QTest::newRow("top tracks") << "Top Tracks" << "user.gettoptracks" << 11 << QStringList({"A-ha - S"})
                                    << "lastfm://artist/A-ha";
    }

    void aListNodeShowsItsRowsWhenFirstExpanded()
    {
        QFETCH(QString, node);
        QFETCH(QString, method);
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        QFETCH(QString, url);
        m_service.route(kLastFMServicePath, serviceOfUserU());
        TreeLastFM list;
        QVERIFY(loadUsersList(list));
        QTreeWidgetItem* listNode = childEndingWith(list.playlistsNode(), node);
        QVERIFY(listNode);
        // The single child is the placeholder that lets the node be expanded at all. It has no
        // station item, which is how it is told from a real row.
        QCOMPARE(listNode->childCount(), 1);
        QVERIFY(!list.stationItem(listNode->child(0)));
        m_service.clearRequests();

        listNode->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(childTexts(listNode), rows, 30000);
        QCOMPARE(askedMethods(m_service), QStringList{method});
        const TreeStationItem* first = list.stationItem(listNode->child(0));
        QVERIFY(first);
        QCOMPARE(first->type(), kind);
        QCOMPARE(first->url(), url);
        QCOMPARE(first->name(), url);
        QCOMPARE(first->country(), QStringLiteral("UK"));
        QCOMPARE(first->comment(), rows.first());

        // Waiting for the client to be idle gives the check its meaning: while it is busy an
        // expansion is refused, and a node that wrongly asked a second time might go unnoticed.
        // The request count must stay at 1.
        QTRY_VERIFY(!list.directory()->isBusy());
        listNode->setExpanded(false);
        listNode->setExpanded(true);
        QCOMPARE(childTexts(listNode), rows);
        QCOMPARE(m_service.requestCount(), 1);
    }

    // The rows of both would go under the node.
    void aNodeExpandedWhileTheListFillsWaits()
    {
        // The tags are held back for about four seconds while the playlists answer at once. That
        // leaves a stretch in which the nodes are there to be expanded but the client is still
        // busy.
        m_service.route(kLastFMServicePath, serviceOfUserU(4000));
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        TreeLastFM list;
        list.loadList();
        QTRY_VERIFY_WITH_TIMEOUT(childEndingWith(list.playlistsNode(), "Top Artists"), 30000);
        QVERIFY(list.directory()->isBusy());
        QTreeWidgetItem* topArtists = childEndingWith(list.playlistsNode(), "Top Artists");
        topArtists->setExpanded(true);
        // The expansion is undone and not remembered: the node stays closed until it is expanded
        // again after the client has finished.
        QVERIFY(!topArtists->isExpanded());
        QTRY_VERIFY_WITH_TIMEOUT(!list.directory()->isBusy(), 30000);
        topArtists->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(childTexts(topArtists), QStringList({"Air", "Beck"}), 30000);
        // Exactly one jazz row at the top level shows that the tag answer went to its own place,
        // was not added twice and did not land under Top Artists.
        QVERIFY(list.findItems("lastfm://globaltags/jazz", Qt::MatchExactly).size() == 1);
    }

    void theWindowShowsTheListAtItsType()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::LastFMPane);
        QVERIFY(qobject_cast<TreeLastFM*>(pane));
        window.tabsFrame->setCurrentPane(TreeTabsFrame::LastFMPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }

    // ---- in the window ---------------------------------------------------------------

    void theWindowsPaneListsWhatTheStoredUserHas_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("userStations");
        QTest::newRow("no user") << "" << QStringList();
        QTest::newRow("user U") << "U"
                                << QStringList({"lastfm://user/U/personal", "lastfm://user/U/neighbours",
                                                "lastfm://user/U/recommended", "lastfm://user/U/library/loved"});
    }

    void theWindowsPaneListsWhatTheStoredUserHas()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, userStations);
        // Stored before the window is built, since opening the pane loads the list at once.
        // Without a user the password is empty too.
        AppSettings::instance().SetLastFMLogin(user, user.isEmpty() ? QString() : QStringLiteral("pw"));
        m_service.route(kLastFMServicePath, serviceOfUserU());
        LastFMPaneWindow opened;
        TreeLastFM* list = opened.list;
        QVERIFY(list);

        // Rows are taken off the front as they are checked, so the next takeFirst() is the input
        // row in both cases: row 0 without a user, row 1 below the Playlists node with one.
        QStringList top = lastFMTopTexts(*list);
        if (user.isEmpty()) {
            QVERIFY(!list->playlistsNode());
        } else {
            QCOMPARE(top.takeFirst(), QString("Playlists (U)"));
            const QStringList nodes = childTexts(list->playlistsNode());
            QCOMPARE(nodes.size(), 3);
            for (const char* end : {"/Top Artists", "/Top Tracks", "/Mix (2 tracks)"}) {
                const QTreeWidgetItem* node = childEndingWith(list->playlistsNode(), end);
                QVERIFY2(node, qPrintable(nodes.join(", ")));
                QCOMPARE(node->childCount(), 1);
                QVERIFY(!list->stationItem(node->child(0)));
            }
        }
        QCOMPARE(top.takeFirst(), kInputRowText);
        QVERIFY(top.contains("lastfm://globaltags/jazz"));
        QStringList shown = top.filter("lastfm://user/");
        shown.sort();
        // Both sides are sorted because this test is about which stations are there, not their
        // order. For no user both lists must be empty.
        userStations.sort();
        QCOMPARE(shown, userStations);
    }

    // The typed text is trimmed; nothing typed tunes nothing.
    void theInputRowStartsTheStationOfWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("tuned");
        QTest::addColumn<QString>("rowText");
        // An empty choice closes the menu without picking anything: nothing is tuned and "rock"
        // stays in the row. In the other cases the prompt comes back, even for text of spaces,
        // where nothing is tuned although "Tag" is the choice to make.
        QTest::newRow("a tag") << "rock" << "Tag" << "lastfm://globaltags/rock" << kInputRowText;
        QTest::newRow("an artist") << " Air " << "Artist" << "lastfm://artist/Air" << kInputRowText;
        QTest::newRow("menu dismissed") << "rock" << "" << "" << "rock";
        QTest::newRow("only spaces") << "  " << "Tag" << "" << kInputRowText;
    }

    void theInputRowStartsTheStationOfWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, choice);
        QFETCH(QString, tuned);
        QFETCH(QString, rowText);
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        m_service.route(kLastFMServicePath, serviceOfUserU());
        LastFMPaneWindow opened;
        Saffrel& window = opened.window;
        TreeLastFM* list = opened.list;
        QVERIFY(list);

        TestSupport::PopupMenuHelper menu;
        // Setting the text stands in for a finished edit; it opens the menu from which choice is
        // picked.
        const bool asked = menu.run([list, typed] { list->inputRow()->setText(0, typed); }, choice);
        QCOMPARE(list->inputRow()->text(0), rowText);
        if (tuned.isEmpty()) {
            QCOMPARE(window.streamManager().activeCount(true), 0);
            QVERIFY(m_radio.requests().isEmpty());
            return;
        }
        QVERIFY(asked);
        QCOMPARE(menu.texts(), QStringList({"Artist", "Tag"}));
        // Comparing the whole list, not just its first value, also makes sure that the station was
        // tuned once.
        QTRY_COMPARE_WITH_TIMEOUT(askedValues(m_radio, "/radio/adjust.php", "url"), QStringList{tuned}, 20000);
    }

    void theRowMenuOffersWhatTheRowIs_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("entries");
        // A playlist node can be added as a whole but has no artist of its own, and a tag station
        // gets no menu at all, which the empty list stands for.
        QTest::newRow("track row") << "track row" << QStringList({"Add to playlist", "Current track"});
        QTest::newRow("artist row") << "artist row" << QStringList({"Artist station", "Artist tracks"});
        QTest::newRow("list node") << "list node" << QStringList({"Add to playlist"});
        QTest::newRow("station row") << "station row" << QStringList();
    }

    void theRowMenuOffersWhatTheRowIs()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, entries);
        m_service.route(kLastFMServicePath, serviceOfUserU());
        TreeLastFM list;
        QVERIFY(loadUsersList(list));
        QTreeWidgetItem* item = namedRow(list, row);
        QVERIFY(item);
        // The menu goes by the context item and not by the position: the point passed below is the
        // same for each kind of row, yet the entries differ.
        list.setContextItem(item);
        TestSupport::PopupMenuHelper menu;
        const bool shown = menu.run([&list] { list.showContextMenu(QPoint(10, 10)); });
        QCOMPARE(shown, !entries.isEmpty());
        if (shown) {
            QCOMPARE(menu.texts(), entries);
            QCOMPARE(menu.unconnected(), QStringList());
        }
    }

    // Songs are looked up by "artist - title" (none is found), stations
    // tuned at the radio service, artists searched in the Music pane.
    void rowCommandsReachTheWindow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("command"); // empty: a double click
        QTest::addColumn<bool>("radio");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("pane");
        const int lastFM = TreeTabsFrame::LastFMPane;
        // The server is m_radio where radio is true and m_service otherwise; the field of the
        // first matching request must have the value. Only "Artist tracks" changes the pane, the
        // rest stay on the Last.fm list.
        QTest::newRow("current track") << "track row" << "Current track" << false << QByteArray("/api.php") << "q"
                                       << "A-ha - S" << lastFM;
        QTest::newRow("artist tracks") << "track row" << "Artist tracks" << false << QByteArray("/2.0/") << "artist"
                                       << "A-ha" << int(TreeTabsFrame::MusicPane);
        QTest::newRow("artist station") << "artist row" << "Artist station" << true
                                        << QByteArray("/radio/adjust.php") << "url" << "lastfm://artist/Air" << lastFM;
        QTest::newRow("artist double clicked") << "artist row" << "" << false << QByteArray("/api.php") << "q"
                                               << "Air" << lastFM;
        QTest::newRow("station double clicked") << "station row" << "" << true << QByteArray("/radio/adjust.php")
                                                << "url" << "lastfm://globaltags/jazz" << lastFM;
    }

    void rowCommandsReachTheWindow()
    {
        QFETCH(QString, row);
        QFETCH(QString, command);
        QFETCH(bool, radio);
        QFETCH(QByteArray, path);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, pane);
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        m_service.route(kLastFMServicePath, serviceOfUserU());
        TestSupport::ModalBoxHelper boxes;
        LastFMPaneWindow opened;
        Saffrel& window = opened.window;
        TreeLastFM* list = opened.list;
        QVERIFY(list);
        QTreeWidgetItem* item = namedRow(*list, row);
        QVERIFY(item);
        // Loading the list and expanding a node have already sent requests to /2.0/, the path the
        // "artist tracks" case looks at.
        m_service.clearRequests();

        list->setContextItem(item);
        if (command.isEmpty()) {
            // The signal is emitted directly in place of a mouse double click, so the row needs no
            // place on the screen.
            emit list->itemActivated(item, 0);
        } else {
            // The actions are triggered without the menu and work on the context item. That is how
            // "Artist tracks" can be run on a track row, whose menu does not list it.
            const QList<QAction*> actions = {list->artistStationAction(), list->artistTracksAction(),
                                             list->currentTrackAction()};
            for (QAction* action : actions) {
                if (action->text() == command)
                    action->trigger();
            }
        }
        const TestSupport::LocalHttpServer& server = radio ? static_cast<TestSupport::LocalHttpServer&>(m_radio)
                                                           : m_service;
        // value(0) is an empty string as long as no request has come, so the comparison simply
        // goes on trying. Later requests to the same path do not disturb it.
        QTRY_COMPARE_WITH_TIMEOUT(askedValues(server, path, field).value(0), value, 20000);
        QCOMPARE(window.tabsFrame->currentPaneType(), pane);
        if (pane == TreeTabsFrame::MusicPane) {
            auto* music = qobject_cast<TreeArtistTracksFrame*>(window.tabsFrame->currentPane());
            QVERIFY(music);
            QCOMPARE(music->currentArtist(), value);
        }
    }

    // Each row one entry, in the list's order; a node that is not loaded
    // goes when its own request ends, not at the end of another one.
    void addToPlaylistSendsTheRowsOfTheNode_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("entries");
        QTest::newRow("an expanded playlist") << "expanded" << 20;
        QTest::newRow("a collapsed playlist") << "collapsed" << 20;
        QTest::newRow("a track row") << "track" << 1;
    }

    void addToPlaylistSendsTheRowsOfTheNode()
    {
        QFETCH(QString, what);
        QFETCH(int, entries);
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        // For the collapsed case the fetch takes about two seconds, so that the check made while
        // it is still running is not a matter of luck.
        m_service.route(kLastFMServicePath, serviceOfUserU(0, numberedTracks(20), what == "collapsed" ? 2000 : 0));
        LastFMPaneWindow opened;
        Saffrel& window = opened.window;
        TreeLastFM* list = opened.list;
        QVERIFY(list);
        QTreeWidgetItem* row = childEndingWith(list->playlistsNode(), "Mix (20 tracks)");
        QVERIFY(row);
        // Expanding first puts the rows in the tree, so the command can send them straight away.
        // For "track" the row becomes child(4), counted from 0, which is "Artist 5 - Song 5".
        if (what == "expanded")
            QVERIFY(expandedNode(*list, "Mix (20 tracks)", 20));
        else if (what == "track")
            row = expandedNode(*list, "Mix (20 tracks)", 20)->child(4);
        QCOMPARE(playlistEntries(window), 0);

        list->setContextItem(row);
        list->addToPlaylistAction()->trigger();
        if (what == "collapsed") {
            // The command expands the unloaded node to fetch its rows and keeps it as the pending
            // node. Sending at once, or at the end of some other request, would find no rows under
            // it yet.
            QVERIFY(row->isExpanded());
            QCOMPARE(list->pendingNode(), row);
            // Another of the client's requests ends first.
            emit list->directory()->signal_requestFinished(BrontalRadioAPI::LocalRequestId, false);
            QCOMPARE(playlistEntries(window), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(playlistEntries(window), entries, 30000);
        // Adding also brings the playlist pane to the front.
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::PlaylistPane));
        QStringList added;
        for (const auto& track : window.playlistFrame()->tracks())
            added << track->GetArtistTitle(false);
        QStringList expected;
        for (const auto& track : numberedTracks(20))
            expected << QString::fromUtf8(track.first + " - " + track.second);
        if (what == "track")
            expected = QStringList{row->text(0)};
        QCOMPARE(added, expected);
        // The pending node must be let go once its rows were sent, or the end of a later request
        // could send them again.
        QVERIFY(!list->pendingNode());
    }

    // While a request runs the list stays as it is.
    void theListKeepsItsOrderColumnsAndStrips()
    {
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        // The playlist's tracks take about four seconds, so the checks after the expansion run
        // while the client is busy. The load itself is not slowed.
        m_service.route(kLastFMServicePath, serviceOfUserU(0, kMixTracks, 4000));
        TestSupport::ModalBoxHelper boxes;
        LastFMPaneWindow opened;
        Saffrel& window = opened.window;
        TreeLastFM* list = opened.list;
        QVERIFY(list);
        QVERIFY(list->header()->isSectionHidden(6));
        QVERIFY(list->header()->isSectionHidden(7));
        // The first two rows, the Playlists node and the input row, keep their places and are left
        // out; the stations below them must be in sorted order.
        const QStringList stations = lastFMTopTexts(*list).mid(2);
        QStringList sorted = stations;
        sorted.sort();
        QCOMPARE(stations, sorted);

        QTreeWidgetItem* mix = childEndingWith(list->playlistsNode(), "Mix (2 tracks)");
        const TreeStationItem* record = list->stationItem(mix);
        // A list node has a station item of its own, unlike its placeholder child. It has no icon
        // menu while collapsed and gets one as soon as it is expanded, even before its rows
        // arrive.
        QVERIFY(!list->iconMenuFor(record));
        mix->setExpanded(true);
        QVERIFY(list->iconMenuFor(record));
        QVERIFY(list->directory()->isBusy());

        const QStringList before = lastFMTopTexts(*list);
        // A refresh during the request is turned down with a message box and may not touch the
        // list. Were it carried out, the node waiting for its rows would be deleted before the
        // answer came.
        window.tabsFrame->refresh();
        QCOMPARE(boxes.texts(), QStringList{"Application is currently working"});
        QCOMPARE(lastFMTopTexts(*list), before);
        // The placeholder goes when the request starts, so the node is empty until the answer is
        // in. That the rows still arrive afterwards shows that the refused refresh left the
        // running request alone.
        QCOMPARE(mix->childCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(childTexts(mix), QStringList({"Air - One", "Beck - Two"}), 30000);
    }

private:
    // Answers the web service and the song search under different paths, so tests that read its
    // log also filter by path or clear it first.
    TestSupport::LocalHttpServer m_service;
    TestSupport::LastFMRadioServer m_radio;
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class is defined; without it the program would not link.
VELMORA_TEST_MAIN(TestTreeLastFM)
#include "test_treelastfm.moc"
