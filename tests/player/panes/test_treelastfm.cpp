#include "bassqt/lastfm.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treelastfm.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/treestationitem.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QSignalSpy>

using TestSupport::HttpRoute;

namespace {

const QByteArray kLastFMServicePath = "/2.0/";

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

// The Last.fm web service of user U: one playlist "Mix" of two tracks, two
// top artists and the tag jazz, whose list answers after tagDelayMs.
HttpRoute serviceOfUserU(int tagDelayMs = 0)
{
    const QByteArray tags = topTagsReply({QUrl(BASS::LastFM::siteUrl()).host() + "/tag/jazz"});
    HttpRoute service;
    service.handler = [tags, tagDelayMs](const TestSupport::HttpRequest& request) {
        const QByteArray target = request.target;
        if (target.contains("method=user.getplaylists"))
            return HttpRoute::text("<lfm status=\"ok\"><playlists user=\"U\"><playlist><id>7</id><title>Mix</title>"
                                   "<size>2</size></playlist></playlists></lfm>",
                                   "text/xml");
        if (target.contains("method=playlist.fetch&playlistURL=lastfm://playlist/7&"))
            return HttpRoute::text("<lfm><playlist><trackList><track><title>One</title><creator>Air</creator></track>"
                                   "<track><title>Two</title><creator>Beck</creator></track></trackList></playlist>"
                                   "</lfm>",
                                   "text/xml");
        if (target.contains("method=user.gettopartists"))
            return HttpRoute::text("<lfm><topartists><artist><name>Air</name></artist><artist><name>Beck</name>"
                                   "</artist></topartists></lfm>",
                                   "text/xml");
        HttpRoute answer = HttpRoute::text(target.contains("method=tag.gettoptags") ? tags : "<lfm/>", "text/xml");
        answer.pieceSize = answer.body.size() / 2 + 1;
        answer.pieceDelayMs = tagDelayMs / 2;
        return answer;
    };
    return service;
}

// The Last.fm methods the service was asked for, in order.
QStringList askedMethods(const TestSupport::LocalHttpServer& service)
{
    QStringList methods;
    for (const TestSupport::HttpRequest& request : service.requests())
        methods << QString::fromUtf8(request.query()).section(QLatin1Char('&'), 0, 0).section(QLatin1Char('='), 1);
    return methods;
}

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
    AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
    list.loadList();
    return TestSupport::waitFor([&list] {
        return !list.directory()->isBusy() && !list.findItems("lastfm://globaltags/jazz", Qt::MatchExactly).isEmpty();
    }, 30000);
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
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_service.start());
        StorageTest::writeIniBeforeStart(StorageTest::sharedFile(), QStringLiteral("Services/LastFM"),
                                         m_service.url().toString(QUrl::StripTrailingSlash));
        StorageTest::writeIniBeforeStart(StorageTest::sharedFile(), QStringLiteral("Services/LastFMSite"),
                                         QStringLiteral("http://site.test"));
    }

    void init()
    {
        m_service.clearRequests();
        AppSettings::instance().SetLastFMLogin(QString(), QString());
    }

    void theListIsSetUpForLastFM()
    {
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
        TreeLastFM list;
        QSignalSpy finished(list.directory(), &BASS::BaseRadioAPI::signal_requestFinished);
        list.loadList();
        QVERIFY(list.isListLoaded());
        QVERIFY(!list.playlistsNode());
        QVERIFY(finished.wait(30000));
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
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        m_service.route(kLastFMServicePath, HttpRoute::text("<lfm status=\"ok\"><playlists user=\"U\"/></lfm>",
                                                            "text/xml"));
        TreeLastFM list;
        QSignalSpy finished(list.directory(), &BASS::BaseRadioAPI::signal_requestFinished);
        list.loadList();
        QVERIFY(list.playlistsNode());
        QVERIFY(!list.playlistsNode()->treeWidget());
        QTRY_VERIFY_WITH_TIMEOUT(list.inputRow(), 30000);
        QCOMPARE(list.topLevelItem(0), list.playlistsNode());
        QCOMPARE(list.playlistsNode()->text(0), QString("Playlists (U)"));
        QCOMPARE(list.topLevelItem(1), list.inputRow());

        // Another answer leaves both where they are.
        const int rows = list.topLevelItemCount();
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
        list.clearList();
        QVERIFY(!list.inputRow());
        QVERIFY(!list.playlistsNode());
        list.reload();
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
        QCOMPARE(childTexts(list.playlistsNode()),
                 QStringList({"lastfm://user/U/playlist/Top Artists", "lastfm://user/U/playlist/Top Tracks",
                              "lastfm://user/U/playlist/Mix (2 tracks)"}));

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
        QCOMPARE(askedMethods(m_service), QStringList({"user.getplaylists", "tag.gettoptags"}));
        QList<int> startedIds;
        QList<int> endedIds;
        for (const QList<QVariant>& report : qAsConst(started))
            startedIds << report.first().toInt();
        for (const QList<QVariant>& report : qAsConst(ended))
            endedIds << report.first().toInt();
        QCOMPARE(startedIds.size(), 2);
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
        QTest::newRow("a playlist") << "Mix (2 tracks)" << "playlist.fetch" << 11
                                    << QStringList({"Air - One", "Beck - Two"});
        QTest::newRow("top artists") << "Top Artists" << "user.gettopartists" << 12 << QStringList({"Air", "Beck"});
    }

    void aListNodeShowsItsRowsWhenFirstExpanded()
    {
        QFETCH(QString, node);
        QFETCH(QString, method);
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        m_service.route(kLastFMServicePath, serviceOfUserU());
        TreeLastFM list;
        QVERIFY(loadUsersList(list));
        QTreeWidgetItem* listNode = childEndingWith(list.playlistsNode(), node);
        QVERIFY(listNode);
        QCOMPARE(listNode->childCount(), 1);
        QVERIFY(!list.stationItem(listNode->child(0)));
        m_service.clearRequests();

        listNode->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(childTexts(listNode), rows, 30000);
        QCOMPARE(askedMethods(m_service), QStringList{method});
        const TreeStationItem* first = list.stationItem(listNode->child(0));
        QVERIFY(first);
        QCOMPARE(first->type(), kind);
        QCOMPARE(first->url(), QStringLiteral("lastfm://artist/Air"));
        QCOMPARE(first->country(), QStringLiteral("UK"));
        QCOMPARE(first->comment(), rows.first());

        QTRY_VERIFY(!list.directory()->isBusy());
        listNode->setExpanded(false);
        listNode->setExpanded(true);
        QCOMPARE(childTexts(listNode), rows);
        QCOMPARE(m_service.requestCount(), 1);
    }

    // The rows of both would go under the node.
    void aNodeExpandedWhileTheListFillsWaits()
    {
        m_service.route(kLastFMServicePath, serviceOfUserU(4000));
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        TreeLastFM list;
        list.loadList();
        QTRY_VERIFY_WITH_TIMEOUT(childEndingWith(list.playlistsNode(), "Top Artists"), 30000);
        QVERIFY(list.directory()->isBusy());
        QTreeWidgetItem* topArtists = childEndingWith(list.playlistsNode(), "Top Artists");
        topArtists->setExpanded(true);
        QVERIFY(!topArtists->isExpanded());
        QTRY_VERIFY_WITH_TIMEOUT(!list.directory()->isBusy(), 30000);
        topArtists->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(childTexts(topArtists), QStringList({"Air", "Beck"}), 30000);
        QVERIFY(list.findItems("lastfm://globaltags/jazz", Qt::MatchExactly).size() == 1);
    }

    void theWindowShowsTheListAtItsType()
    {
        Saffrel window;
        window.tabsFrame->openPanes();
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::LastFMPane);
        QVERIFY(qobject_cast<TreeLastFM*>(pane));
        window.tabsFrame->setCurrentPane(TreeTabsFrame::LastFMPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }

private:
    TestSupport::LocalHttpServer m_service;
};

VELMORA_TEST_MAIN(TestTreeLastFM)
#include "test_treelastfm.moc"
