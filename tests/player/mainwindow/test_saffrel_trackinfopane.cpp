/*
 * Checks that the Currently Playing pane follows the window's current stream, shows the steps of a
 * cover search and a track's lyrics, and can play a link as a station. A test makes a window,
 * calls openTrackInfoPanes before it touches a pane, and where it needs a stream connects to the
 * local radio through play(). A local web server answers for the lyrics wiki and Last.fm, so the
 * requests themselves can be checked. Service addresses are set once for all tests, and
 * cleanupTestCase sets those of the covers and Last.fm back.
 */
#include "bassqt/constants.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "player/dialogs/labelclick.h"
#include "player/music/musicwindow.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treebrowserinfo.h"
#include "player/panes/treebrowserview.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWebFrame>

#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;

namespace {

// The lyrics wiki knows no song.
const QByteArray kWikiNotFound =
    "<?xml version=\"1.0\"?><LyricsResult><lyrics>Not found</lyrics><url></url></LyricsResult>";

// A window with every pane open, or with the Playlist pane alone.
void openTrackInfoPanes(Saffrel& window, bool withTrackInfoPane)
{
    setMainWindow(&window);
    // With the Playlist pane alone there is no Currently Playing pane, which the "no pane" row of
    // the lyrics test needs.
    if (withTrackInfoPane)
        WindowTesting::openPanes(window);
    else
        window.tabsFrame->openPane(TreeTabsFrame::PlaylistPane);
}

} // namespace

// The Currently Playing pane as the window keeps it: on the current
// stream's song and cover, showing lyrics and playing links on request.
class TestSaffrelTrackInfoPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // base() is built from the server's address, so the server has to be started before the
        // lines below use it.
        QVERIFY(m_web.start());
        m_web.route("/api.php", HttpRoute::text(kWikiNotFound, "text/xml"));
        StorageTest::writeIni(AppSettings::instance().settingsFilePath(), "Services/LyricsWiki", base());
        // Cover look-ups find nothing.
        BASS::LastFM::setServiceUrls(base(), base());
        // Has to be read before setServices replaces it, since cleanupTestCase puts this value
        // back.
        m_coverServices = BASS::CoverArt::services();
        BASS::CoverArt::setServices({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key")});
    }
    void cleanupTestCase()
    {
        BASS::CoverArt::setServices(m_coverServices);
        BASS::LastFM::setServiceUrls(QString::fromLatin1(BASS::kLastFmServiceUrl),
                                     QString::fromLatin1(BASS::kLastFmSiteUrl));
        m_world.reset();
    }
    void init()
    {
        // The "no pane" row expects no request at all, so those of earlier tests have to be gone.
        m_web.clearRequests();
        m_radio.clearRequests();
        // A title left on the radio would be announced to the next window as soon as it connects.
        m_radio.setTitle(QByteArray());
    }

    // Without cover look-ups only the new title reaches the pane.
    void aNewTitleOfTheCurrentStreamNamesThePanesTrack()
    {
        AppSettings::instance().SetDownloadCoverArt(false);
        // A failed QVERIFY returns from the test at once; the guard turns the look-ups on again in
        // that case too, so the later tests keep them.
        const auto lookUpsBack = qScopeGuard([] { AppSettings::instance().SetDownloadCoverArt(true); });
        Saffrel window;
        openTrackInfoPanes(window, true);
        TreeBrowserFrame* pane = window.browserFrame();
        QVERIFY(pane);
        AppStream* stream = play(window);
        QVERIFY(stream);

        // Set only once the stream plays, so the title arrives as a change during playback and not
        // together with the connection.
        m_radio.setTitle("A - B");

        QTRY_COMPARE_WITH_TIMEOUT(pane->info()->titleFrame()->headerText(), QString("A - B"), 20000);
        // Not waited for: the button has to be right as soon as the heading is. It takes only the
        // artist, "A", from "A - B".
        QCOMPARE(pane->info()->buttons().at(1)->text(), QString("Tracks for A"));
        window.slot_stopAll();
    }

    void theCoverStepsShowInThePane_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::newRow("cover found") << "found" << "" << true;
        QTest::newRow("searching") << "searching" << "Searching..." << false;
        // Without a cover the pane still shows a picture, and no text; only the search itself
        // shows text in place of a picture.
        QTest::newRow("no cover") << "none" << "" << true;
    }

    void theCoverStepsShowInThePane()
    {
        QFETCH(QString, step);
        QFETCH(QString, text);
        QFETCH(bool, picture);
        Saffrel window;
        openTrackInfoPanes(window, true);
        LabelClick* cover = window.browserFrame()->info()->coverLabel();
        AppStream* stream = play(window);
        QVERIFY(stream);
        QPixmap found(8, 6);
        found.fill(Qt::red);

        // The steps are called directly on the window, so the outcome does not hang on a real
        // search, and the label is compared at once, without a wait.
        if (step == "found")
            window.showCoverPicture(stream, found, true);
        else if (step == "searching")
            window.showCoverArtSearching(stream);
        else
            window.showNoCoverArt(stream);

        QCOMPARE(cover->text(), text);
        QCOMPARE(!cover->pixmap(Qt::ReturnByValue).isNull(), picture);
        // The 8 by 6 size tells the picture given from any other, and also shows that the label
        // keeps it unscaled.
        if (step == "found")
            QCOMPARE(cover->pixmap(Qt::ReturnByValue).size(), found.size());
        window.slot_stopAll();
    }

    // The Playlist pane's "Show lyrics" asks through the window interface.
    void showingATracksLyricsMakesThePaneCurrent_data()
    {
        QTest::addColumn<bool>("withPane");
        QTest::newRow("pane open") << true;
        QTest::newRow("no pane") << false;
    }

    void showingATracksLyricsMakesThePaneCurrent()
    {
        QFETCH(bool, withPane);
        Saffrel window;
        openTrackInfoPanes(window, withPane);
        const int before = window.currentPaneType();

        MusicWindow::instance()->showTrackLyrics("A - B");

        // Without the pane the request is dropped: the pane in front stays and the lyrics server
        // is not asked.
        if (!withPane) {
            QCOMPARE(window.currentPaneType(), before);
            QVERIFY(m_web.requests().isEmpty());
            return;
        }
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::CurrentlyPlayingPane));
        QCOMPARE(window.browserFrame()->pageFrame()->headerText(), QString("A - B"));
        QVERIFY(m_web.waitForRequests(1));
        // "A - B" is split for the look-up, so the artist and the song reach the server as
        // separate items.
        QCOMPARE(m_web.lastRequest().target, QByteArray("/api.php?artist=A&song=B&fmt=xml"));
    }

    void tracksWithoutASongLeaveThePlaylistPaneHidden()
    {
        Saffrel window;
        openTrackInfoPanes(window, true);
        window.showPane(TreeTabsFrame::CurrentlyPlayingPane, false);
        // The text has no " - " and so names no song. The Currently Playing pane was put in front
        // first, so a switch to the Playlist pane would show.
        MusicWindow::instance()->addTracksToPlaylist("x");
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::CurrentlyPlayingPane));
    }

    void aLinkOpenedAsRadioStationPlaysAndIsOffered()
    {
        Saffrel window;
        openTrackInfoPanes(window, true);
        TreeBrowserView* view = window.browserFrame()->view();
        QSignalSpy saved(view, &TreeBrowserView::signal_saveLink);
        QSignalSpy started(view, &QWebView::loadStarted);
        const QUrl station = m_radio.url(QStringLiteral("/"));
        TestSupport::PopupMenuHelper menu;
        // Starts as true, so the false checked below can only come from the slot, which thereby
        // keeps the browser from following the link itself.
        bool accept = true;

        // The slot opens the menu while it is handling the click, so it has to run inside the
        // helper, which chooses the entry.
        QVERIFY(menu.run(
            [&] {
                view->slot_acceptNavigationRequest(view->page()->mainFrame(), QNetworkRequest(station),
                                                   QWebPage::NavigationTypeLinkClicked, accept);
            },
            "Open as radio station"));

        QVERIFY(!accept);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toUrl(), station);
        // The station is connected after the slot has returned, so the stream is first waited for
        // and then has to play.
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream(), 20000);
        QVERIFY(waitForPlaying(window.currentStream()));
        QCOMPARE(m_radio.lastRequest().path(), QByteArray("/"));
        // The link was taken over by the player, so the web view must not have begun to load it as
        // a page.
        QCOMPARE(started.size(), 0);
        window.slot_stopAll();
    }

private:
    // The slash at the end is cut off because paths are appended to this address; "/api.php" would
    // otherwise come out with two slashes and miss its route.
    QString base() const { return m_web.url().toString(QUrl::StripTrailingSlash); }
    // Null when the connection fails or the stream does not start to play, so one QVERIFY in the
    // test covers both.
    AppStream* play(Saffrel& window)
    {
        AppStream* stream = window.connectStation(station(QStringLiteral("Info Radio"), {m_radio.url().toString()}));
        return stream && waitForPlaying(stream) ? stream : nullptr;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    LocalHttpServer m_web;
    BASS::CoverArt::Services m_coverServices;
};

VELMORA_TEST_MAIN(TestSaffrelTrackInfoPane)
#include "test_saffrel_trackinfopane.moc"
