/*
 * Runs the Last.fm page against local HTTP servers that take the place of the site, of another
 * host and of the radio service, and judges it largely by the requests they received. One window
 * is built for the whole run, while the cases about the page itself build their own
 * TreeLastFMBrowserFrame. Service addresses, stored login and request logs are set afresh before
 * each data row, so a row may change them freely. Page loads are asynchronous: the cases first
 * wait for the expected number of requests, and some then load "/end" as a marker before comparing
 * the whole list in order.
 */
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/music/lastfmparser.h"
#include "player/music/lastfmtracks.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treelastfmbrowserframe.h"
#include "player/panes/treesearchbrowserframe.h"
#include "player/panes/treetabsframe.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/webpagetesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QStackedWidget>
#include <QUrlQuery>

#include <memory>

using namespace WebPageTesting;
using TestSupport::DialogAnswers;
using TestSupport::LastFMRadioServer;
using TestSupport::LocalHttpServer;
using TestSupport::PopupMenuHelper;

namespace {

// Compared whole with what DialogAnswers has seen, so a second question or another wording fails
// the start page case.
const QString kUserQuestion = QStringLiteral("QInputDialog: Username | LastFM");

// The window, with the songs it is asked to play written down: playing
// one looks its files up on a service of its own.
class SongsWindow : public Saffrel
{
public:
    // Reports success without playing anything. The flag is written as a number after the text, so
    // "A - B" with chooseFile false is kept as "A - B 0", the form the expected effects use.
    bool playSong(const QString& text, bool chooseFile) override
    {
        playedSongs << QStringLiteral("%1 %2").arg(text).arg(int(chooseFile));
        return true;
    }
    QStringList playedSongs;
};

QString storedUser()
{
    QString user;
    QString password;
    AppSettings::instance().GetLastFMLogin(user, password);
    return user;
}

} // namespace

// The Websites pane's Last.fm page: its start page, the pages of tracks
// and artists the window asks for, the user name it fills in on the
// site's pages, and what the site's links do.
class TestSaffrelLastFMPage : public QObject
{
    Q_OBJECT
private slots:
    // The servers are started before their addresses are handed out, and the world is open before
    // the window is built. cleanupTestCase takes the two down the other way round.
    void initTestCase()
    {
        m_world.reset(new PlayingTesting::PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(m_radio.startService());
        QVERIFY(m_site.start());
        QVERIFY(m_other.start());
        // Both hosts serve the same login form and end page, so a different outcome can only come
        // from which host was asked.
        for (LocalHttpServer* server : {&m_site, &m_other}) {
            server->route("/login", freshPage("<html><body><input id=\"username\" type=\"text\"></body></html>"));
            server->route("/end", freshPage("<html><body>end</body></html>"));
        }
        m_window = WindowTesting::startOfflineWindow<SongsWindow>(WindowTesting::kClosedDirectory);
        // The parser and the track discovery are pointed at the radio server too, which keeps the
        // lookups the window makes through them on a local port.
        const QString radio = m_radio.url(QString()).toString();
        LastFMParser::setServiceUrls(radio, radio);
        LastFMTracks::setDiscoveryServices({QStringLiteral("key"), radio, QStringLiteral("key")});
    }

    void cleanupTestCase()
    {
        delete m_window;
        m_world.reset();
    }

    // Qt Test calls this before each data row, not just once per case. Only m_site is registered
    // as the site's address; m_other stays a foreign host to the page.
    void init()
    {
        BASS::LastFM::setServiceUrls(m_radio.url(QString()).toString(), m_site.url(QString()).toString());
        AppSettings::instance().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret"));
        m_window->playedSongs.clear();
        // The cast gives the braced list one pointer type, without which the loop would not
        // compile.
        for (LocalHttpServer* server : {&m_site, &m_other, static_cast<LocalHttpServer*>(&m_radio)})
            server->clearRequests();
    }

    // A row may have started a station in the shared window; stopping it here keeps it out of the
    // next row.
    void cleanup() { m_window->stopStreams(false, false); }

    // A user name typed in is stored, with no password.
    void theStartPageIsTheUsersPageAskedForOnce_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("stored user") << "U" << "" << "/user/U" << "U";
        QTest::newRow("asked for") << "" << "bob" << "/user/bob" << "bob";
        // With nothing typed no answer is prepared for the dialog, and the name must stay empty in
        // the settings.
        QTest::newRow("cancelled: the home page") << "" << "" << "/home" << "";
        // Left as it is, "#" would start a fragment, which a browser does not send, and "/" would
        // add a path segment. Encoded, "a/b#c" stays one segment, while the settings keep the
        // plain text.
        QTest::newRow("a name with / and #") << "" << "a/b#c" << "/user/a%2Fb%23c" << "a/b#c";
    }
    // initPane runs twice on the same frame. The second call must load nothing more, as
    // verifyLoadedThenEnd accepts the start page once, followed directly by "/end".
    void theStartPageIsTheUsersPageAskedForOnce()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, target);
        QFETCH(QString, storedAfter);
        AppSettings::instance().SetLastFMLogin(stored, stored.isEmpty() ? QString() : QStringLiteral("secret"));
        DialogAnswers answers;
        // The cast relies on the question being a QInputDialog, which the comparison with
        // kUserQuestion confirms afterwards.
        if (!typed.isEmpty())
            answers.acceptAfter([typed](QDialog* dialog) { static_cast<QInputDialog*>(dialog)->setTextValue(typed); });
        TreeLastFMBrowserFrame frame(nullptr);
        frame.initPane();
        QCOMPARE(answers.seen(), stored.isEmpty() ? QStringList{kUserQuestion} : QStringList());
        QCOMPARE(storedUser(), storedAfter);
        frame.initPane();
        verifyLoadedThenEnd(frame, {target});
    }

    // Names are encoded: "AC/DC" is one artist.
    void aTrackOrArtistTextOpensItsMusicPage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::newRow("artist and track") << "AC/DC - T.N.T." << "/music/AC%2FDC/_/T.N.T.";
        QTest::newRow("artist") << "X" << "/music/X";
        QTest::newRow("empty") << "" << "/music/";
        QTest::newRow("& and #") << "R&B - #1" << "/music/R%26B/_/%231";
        // Only the first " - " separates artist from track, and a hyphen without blanks does not
        // count: "A-ha - Live - 1999" gives the artist "A-ha" and the track "Live - 1999", whose
        // blanks are sent as %20.
        QTest::newRow("the rest is the track") << "A-ha - Live - 1999" << "/music/A-ha/_/Live%20-%201999";
    }
    void aTrackOrArtistTextOpensItsMusicPage()
    {
        QFETCH(QString, text);
        QFETCH(QString, target);
        TreeLastFMBrowserFrame frame(nullptr);
        // initPane is not called before this, so no start page belongs in the expected targets.
        frame.showTrackPage(text);
        verifyLoadedThenEnd(frame, {target});
    }

    void theWindowShowsTheLastFMPageOfATrack_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("asked by a pane") << false;
        QTest::newRow("the song menu's Last.fm track") << true;
    }
    void theWindowShowsTheLastFMPageOfATrack()
    {
        QFETCH(bool, fromMenu);
        // Starts from another pane, so that the check for the Websites pane sees a real switch and
        // not what an earlier row left behind.
        m_window->showPane(TreeTabsFrame::KeyboardPane, false);
        if (fromMenu) {
            // The menu action takes no text, so a song has to be announced first. Artist "A" and
            // title "B" must lead to the same page as the text "A - B" in the other branch.
            PlayingTesting::announce(*m_window, QStringLiteral("A"), QStringLiteral("B"));
            m_window->lastFMTrackAction->trigger();
            // The window outlives this row, so the announced stream is not left as its current
            // one.
            m_window->streamManager().setCurrentStream(nullptr);
        } else {
            m_window->showLastFMPage(QStringLiteral("A - B"));
        }
        QCOMPARE(m_window->currentPaneType(), int(TreeTabsFrame::WebsitesPane));
        TreeSearchBrowserFrame* pane = websites();
        QCOMPARE(pane->pages()->currentWidget(), pane->page(TreeSearchBrowserFrame::LastFMPage));
        // The list must equal this single target, so a start page request arriving before it would
        // fail the row.
        QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(m_site), QStringList{"/music/A/_/B"}, 10000);
    }

    // Only the site's own login form gets the stored name.
    void theSitesLoginFormGetsTheStoredUserName_data()
    {
        QTest::addColumn<bool>("fromSite");
        QTest::addColumn<QString>("value");
        QTest::newRow("the site's page") << true << "U";
        QTest::newRow("another host's page") << false << "";
    }
    void theSitesLoginFormGetsTheStoredUserName()
    {
        QFETCH(bool, fromSite);
        QFETCH(QString, value);
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("secret"));
        TreeLastFMBrowserFrame frame(nullptr);
        // The spy exists before the load begins, so the signal cannot be missed.
        QSignalSpy loaded(frame.view(), &QWebView::loadFinished);
        frame.view()->load((fromSite ? m_site : m_other).url(QStringLiteral("/login")));
        QVERIFY(loaded.wait(10000));
        // The name has to be in the field by the time loadFinished has been delivered, and in its
        // value attribute, which is what is read here.
        QCOMPARE(frame.view()->documentElement().findFirst("#username").attribute("value"), value);
    }

    // The site writes a blank as "+" and a plus as "%2B"; a link of
    // another host is only a link.
    void eachLinkOfTheSiteDoesWhatItsMenuSays_data()
    {
        QTest::addColumn<bool>("fromSite");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("choice");
        // "followed" means the view goes to the link and "stays" that nothing happens. The other
        // effects are a prefix and the exact value expected after it. An empty choice stands for a
        // dismissed menu or for none being offered.
        QTest::addColumn<QString>("effect");
        const QString track = QStringLiteral("/music/Daft+Punk/_/One+More+Time");
        QTest::newRow("track, Play") << true << track << "Play" << "played: Daft Punk - One More Time 0";
        QTest::newRow("track, Add to playlist") << true << track << "Add to playlist"
                                                << "playlist: Daft Punk - One More Time";
        QTest::newRow("track, Continue") << true << track << "Continue" << "followed";
        QTest::newRow("track, dismissed") << true << track << "" << "stays";
        QTest::newRow("artist, Play station") << true << "/music/AC%2FDC" << "Play station"
                                              << "station: lastfm://artist/AC/DC/similarartists";
        QTest::newRow("artist, Find tracks") << true << "/music/AC%2FDC" << "Find tracks" << "music: AC/DC";
        QTest::newRow("artist, dismissed") << true << "/music/AC%2FDC" << "" << "stays";
        // The order of decoding matters: "+" has to become a blank before "%2B" becomes "+". The
        // other way round, "A%2BB" would end up as "A B".
        QTest::newRow("an encoded plus, Play") << true << "/music/A%2BB/_/C" << "Play" << "played: A+B - C 0";
        QTest::newRow("an encoded plus, Find tracks") << true << "/music/A%2BB" << "Find tracks" << "music: A+B";
        QTest::newRow("listening page: the artist's station")
            << true << "/listen/artist/Foo" << "" << "station: lastfm://artist/Foo";
        QTest::newRow("listening page of another host") << false << "/listen/artist/Foo" << "" << "followed";
        QTest::newRow("another host's track page") << false << track << "" << "followed";
    }
    // Each row clicks one link and then checks all the possible effects, those that must not have
    // happened included, so a link that both plays and navigates fails.
    void eachLinkOfTheSiteDoesWhatItsMenuSays()
    {
        QFETCH(bool, fromSite);
        QFETCH(QString, link);
        QFETCH(QString, choice);
        QFETCH(QString, effect);
        LocalHttpServer& host = fromSite ? m_site : m_other;
        // The link is relative, so it belongs to whichever host served the page.
        host.route("/links", freshPage(QStringLiteral("<html><body><a id=\"link\" href=\"%1\">link</a></body></html>")
                                           .arg(link)
                                           .toUtf8()));
        host.route(link.toUtf8().split('?').first(), freshPage("<html><body>linked</body></html>"));
        TestSupport::ModalBoxHelper boxes;
        // Counted before the click, because the window's playlist keeps what earlier rows added.
        const int playlistEntries = playlist()->tracks().size();
        TreeLastFMBrowserFrame frame(nullptr);
        showOnScreen(frame);
        QSignalSpy loaded(frame.view(), &QWebView::loadFinished);
        frame.view()->load(host.url(QStringLiteral("/links")));
        QVERIFY(loaded.wait(10000));
        PopupMenuHelper menu;
        const bool offered = menu.run([&] { clickElement(frame.view(), QStringLiteral("#link")); }, choice);
        // A menu belongs to the site's music links alone; listening pages and foreign links must
        // act without one.
        QCOMPARE(offered, fromSite && link.startsWith("/music/"));
        const bool followed = effect == QLatin1String("followed");
        // Both waits come before "/end" is loaded, since a new load would cut off one still under
        // way.
        if (followed)
            QTRY_COMPARE_WITH_TIMEOUT(frame.view()->url(), host.url(link), 10000);
        if (followed)
            QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(host).size(), 2, 10000);
        // For a link that must not be followed, "/end" closes the log: a request for the link
        // would show up between "/links" and "/end".
        frame.view()->load(host.url(QStringLiteral("/end")));
        const QStringList targets = followed ? QStringList{"/links", link, "/end"} : QStringList{"/links", "/end"};
        QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(host).size(), targets.size(), 10000);
        QCOMPARE(receivedTargets(host), targets);
        // mid(8) drops the eight characters of "played: ". Rows with another effect expect an
        // empty list.
        QCOMPARE(m_window->playedSongs, (effect.startsWith("played: ") ? QStringList{effect.mid(8)} : QStringList()));
        const bool queued = effect.startsWith(QLatin1String("playlist: "));
        QCOMPARE(playlist()->tracks().size(), playlistEntries + (queued ? 1 : 0));
        if (queued)
            QCOMPARE(playlist()->tracks().last()->GetArtistTitle(false), effect.mid(10));
        if (effect.startsWith(QLatin1String("music: ")))
            QTRY_COMPARE(musicPane()->currentArtist(), effect.mid(7));
        if (effect.startsWith(QLatin1String("station: "))) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_radio.requestsTo("/radio/adjust.php").isEmpty(), 15000);
            // The station address travels as a query item and is compared decoded, so "AC/DC"
            // appears with its slash.
            const QUrlQuery query(QString::fromUtf8(m_radio.requestsTo("/radio/adjust.php").first().query()));
            QCOMPARE(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), effect.mid(9));
        } else {
            QVERIFY(m_radio.requestsTo("/radio/adjust.php").isEmpty());
        }
    }

private:
    TreeSearchBrowserFrame* websites() const
    {
        return qobject_cast<TreeSearchBrowserFrame*>(m_window->paneOfType(TreeTabsFrame::WebsitesPane));
    }
    TreeArtistPlaylistFrame* playlist() const
    {
        return qobject_cast<TreeArtistPlaylistFrame*>(m_window->paneOfType(TreeTabsFrame::PlaylistPane));
    }
    TreeArtistTracksFrame* musicPane() const
    {
        return qobject_cast<TreeArtistTracksFrame*>(m_window->paneOfType(TreeTabsFrame::MusicPane));
    }

    // The targets asked for since the test's start, and nothing more: a
    // last page ("/end") marks that the loads before it are all in.
    void verifyLoadedThenEnd(TreeLastFMBrowserFrame& frame, QStringList targets)
    {
        // A load that follows ends the one before, which may not have asked yet.
        QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(m_site).size(), targets.size(), 10000);
        frame.view()->load(m_site.url(QStringLiteral("/end")));
        targets << QStringLiteral("/end");
        QTRY_COMPARE_WITH_TIMEOUT(receivedTargets(m_site).size(), targets.size(), 10000);
        // Comparing the whole list also catches repeats and wrong order: for "/user/U" it must
        // read "/user/U", "/end". A failed check returns from this helper only, which is why
        // callers have it as their last statement.
        QCOMPARE(receivedTargets(m_site), targets);
    }

    std::unique_ptr<PlayingTesting::PlayingWorld> m_world;
    LastFMRadioServer m_radio;
    LocalHttpServer m_site;
    LocalHttpServer m_other;
    // Owned by the test and deleted in cleanupTestCase. It stays null if the setup stops early,
    // and deleting null does nothing.
    SongsWindow* m_window = nullptr;
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here as
// well.
VELMORA_TEST_MAIN(TestSaffrelLastFMPage)
#include "test_saffrel_lastfmpage.moc"
