#include "bassqt/lastfm.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treelastfm.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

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
        // The playlists' answer asks for the top tags, whose answer is the
        // first the client still knows when it ends.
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
        list.loadList();
        QTRY_VERIFY_WITH_TIMEOUT(list.inputRow(), 30000);
        list.clearList();
        QVERIFY(!list.inputRow());
        QVERIFY(!list.playlistsNode());
        list.reload();
        QTRY_VERIFY_WITH_TIMEOUT(list.inputRow(), 30000);
        QCOMPARE(lastFMTopTexts(list).mid(0, 2),
                 QStringList({"Playlists (U)", "Enter an artist or tag (F2 or double click)"}));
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
