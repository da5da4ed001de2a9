/*
 * Drives the Track History pane inside a whole window, with a local radio server announcing the
 * songs and a second local server answering for Last.fm. A test usually connects the window with
 * play(), lets the radio announce titles through hear(), brings the pane to the front with
 * showHistory() and picks a command from a row's menu. What the command did is read from the calls
 * HistoryWindow wrote down, the clipboard, the opened links or the requests the server got. The
 * servers, the settings and the bookmarks are shared by the tests, so init clears what a test
 * before may have left.
 */
#include "bassqt/lastfm.h"
#include "player/music/lastfm_api1.h"
#include "player/music/lastfmparser.h"
#include "player/music/lastfmtracks.h"
#include "player/panes/trackhistoryframe.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/panes/trackhistorytesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QSignalSpy>
#include <QUrlQuery>

#include <memory>

using namespace PlayingTesting;
using namespace TrackHistoryTesting;
using TestSupport::DialogAnswers;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LastFMRadioServer;
using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;
using TestSupport::UrlCatcher;

namespace {

// Used twice, for the route that answers and for counting the requests, so the two cannot drift
// apart.
const QByteArray kXmlRpcTarget = "/1.0/rw/xmlrpc.php";

// The window, with the song commands the panes ask of it written down.
class HistoryWindow : public Saffrel
{
public:
    // The main window is a single global pointer, so only one HistoryWindow should exist at a
    // time. The destructor takes the pointer back even when a failed check leaves the test early.
    HistoryWindow() { setMainWindow(this); }
    ~HistoryWindow() override { setMainWindow(nullptr); }
    // Written down but not passed on, so nothing starts to play; true tells the caller that the
    // song was played. The flag is written as a number, which gives "playSong A - B 0" for false.
    bool playSong(const QString& text, bool chooseFile) override
    {
        calls << QStringLiteral("playSong %1 %2").arg(text).arg(chooseFile);
        return true;
    }
    // Passed on after it is written down, because the tests also check that the window brings its
    // Websites pane to the front.
    void searchGoogle(const QString& text, bool flag) override
    {
        calls << QStringLiteral("searchGoogle %1 %2").arg(text).arg(flag);
        Saffrel::searchGoogle(text, flag);
    }
    // Stops here: the call is written down and the window's own search does not run.
    void searchYouTubeForTrack(const BASS::TrackInfo* track, bool useCompanion) override
    {
        calls << QStringLiteral("searchYouTubeForTrack %1 %2").arg(track->GetArtistTitle(false)).arg(useCompanion);
    }
    void showLastFMPage(const QString& text) override
    {
        calls << QStringLiteral("showLastFMPage ") + text;
        Saffrel::showLastFMPage(text);
    }
    QStringList calls;
};

// Gives null when the window has no such pane or the pane is of another class; showHistory passes
// that on.
TrackHistoryFrame* historyPane(Saffrel& window)
{
    return qobject_cast<TrackHistoryFrame*>(window.tabsFrame->paneByType(TreeTabsFrame::TrackHistoryPane));
}

} // namespace

// The Track History pane in the window: the songs its stations announce,
// newest on top, and the commands on a row's song.
class TestSaffrelTrackHistoryPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_services.startService());
        m_services.route(kXmlRpcTarget,
                         HttpRoute::text("<?xml version=\"1.0\"?><methodResponse><params><param><value><string>OK"
                                         "</string></value></param></params></methodResponse>",
                                         "text/xml"));
        // The server has to be running before its address is read. All Last.fm addresses below are
        // then set to this one server, so m_services sees the handshake, the station change and
        // the loved track alike.
        const QString base = m_services.url().toString();
        LastFMParser::setServiceUrls(base, base);
        LastFM_API1::setEndpoint(base);
        BASS::LastFM::setServiceUrls(base, base);
        LastFMTracks::setDiscoveryServices({QStringLiteral("key"), base, QStringLiteral("key")});
        AppSettings::instance().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret"));
    }
    void cleanupTestCase() { m_world.reset(); }

    void init()
    {
        // aRowWhoseSongLeftTheHistoryStillPlaysIt lowers the limit to 2, which would cut the 20
        // rows of another test short.
        AppSettings::instance().SetMaxTrackHistory(20);
        AppDatabase::instance().clearWishLists();
        m_services.clearRequests();
        // The rows of commands that copy nothing expect an empty clipboard, so text left by a
        // "Copy track name" row would fail them.
        QApplication::clipboard()->clear();
    }

    // The window keeps the newest songs up to the limit; the pane shows
    // what it keeps.
    void theNewestSongsFillTheRowsUpToTheLimit_data()
    {
        QTest::addColumn<int>("heard");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("none") << 0 << QStringList();
        // Counts down from 21 to 2, which gives 20 rows with "A|T21" on top and "A|T2" at the
        // bottom; T1 is the song that no longer fits.
        QStringList kept;
        for (int song = 21; song >= 2; --song)
            kept << QStringLiteral("A|T%1").arg(song);
        QTest::newRow("21 of 20") << 21 << kept;
    }

    void theNewestSongsFillTheRowsUpToTheLimit()
    {
        QFETCH(int, heard);
        QFETCH(QStringList, rows);
        HistoryWindow window;
        QVERIFY(play(window));
        // The songs go in through a second stream and not through the radio, since hear() waits
        // for a new second for each song and 21 of them would take that many seconds.
        AppStream stream;
        for (int song = 1; song <= heard; ++song) {
            BASS::TrackInfo track;
            track.SetArtist(QStringLiteral("A"));
            track.SetTitle(QStringLiteral("T%1").arg(song));
            track.SetStation(QStringLiteral("Radio H"));
            track.SetUniqueID(QStringLiteral("K%1").arg(song));
            stream.setTrackInfo(track);
            window.addToTrackHistory(&stream);
        }
        // The pane is shown only after the songs are in, so this checks the fill from an existing
        // history. With no songs the list still has to count as loaded.
        TreeTrackHistory* list = showHistory(window);
        QVERIFY(list->isListLoaded());
        QCOMPARE(artistSongRows(*list), rows);
        window.stopStreams(false, false);
    }

    // Checked at once when the window has the song, before any later
    // turn of the event loop.
    void aSongHeardWhileThePaneShowsIsAtOnceTheTopRow()
    {
        HistoryWindow window;
        QVERIFY(play(window));
        // Shown before the first song, so the rows can come only from the pane following the
        // history while it is in front.
        TreeTrackHistory* list = showHistory(window);
        QVERIFY(hear(window, QStringLiteral("A - B")));
        QCOMPARE(artistSongRows(*list), QStringList{"A|B"});
        QVERIFY(hear(window, QStringLiteral("C - D")));
        QCOMPARE(artistSongRows(*list), QStringList({"C|D", "A|B"}));
        window.stopStreams(false, false);
    }

    void aSongHeardBehindAnotherPaneShowsWhenThePaneComesBack()
    {
        HistoryWindow window;
        QVERIFY(play(window));
        TreeTrackHistory* list = showHistory(window);
        QVERIFY(hear(window, QStringLiteral("A - B")));
        window.showPane(TreeTabsFrame::MusicPane, false);
        // Each fill puts its new rows in at once.
        QSignalSpy fills(list->model(), &QAbstractItemModel::rowsInserted);
        QVERIFY(hear(window, QStringLiteral("C - D")));
        // Behind another pane the list is left as it was: no rows go in, and the old row is still
        // the only one.
        QCOMPARE(fills.count(), 0);
        QCOMPARE(artistSongRows(*list), QStringList{"A|B"});
        window.showPane(TreeTabsFrame::TrackHistoryPane, false);
        QCOMPARE(artistSongRows(*list), QStringList({"C|D", "A|B"}));
        // Counted since the spy was made, so coming back fills the list once, not once for the
        // showing and again for the missed song.
        QCOMPARE(fills.count(), 1);
        window.stopStreams(false, false);
    }

    // The older row is chosen while the newer one is selected.
    void aCommandActsOnTheRowUnderThePointer_data()
    {
        // The number at the end of a call is its flag, 0 for false and 1 for true. "calls" lists
        // everything HistoryWindow wrote down, so a command that asked for anything more would
        // fail too.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("Play") << "Play" << QStringList{"playSong A - B 0"} << QString();
        QTest::newRow("Copy") << "Copy track name" << QStringList() << "A - B";
        QTest::newRow("Google") << "Google" << QStringList{"searchGoogle A - B 1"} << QString();
        QTest::newRow("YouTube") << "YouTube" << QStringList{"searchYouTubeForTrack A - B 1"} << QString();
        QTest::newRow("Last.fm track") << "Last.fm track" << QStringList{"showLastFMPage A - B"} << QString();
    }

    void aCommandActsOnTheRowUnderThePointer()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, calls);
        QFETCH(QString, clipboard);
        HistoryWindow window;
        TreeTrackHistory* list = heardTwoSongs(window);
        QVERIFY(list);
        PopupMenuHelper menu;
        // Row 1 is "A - B", while heardTwoSongs left row 0 selected. A command that went by the
        // selection would give "C - D" in the calls or the clipboard.
        QVERIFY(menu.run([list] { rightClickRow(*list, 1); }, entry));
        QCOMPARE(window.calls, calls);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // Only these two commands are passed on to the real window by HistoryWindow, so only they
        // can change the pane in front.
        if (entry == QLatin1String("Google") || entry == QLatin1String("Last.fm track"))
            QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::WebsitesPane));
        window.stopStreams(false, false);
    }

    void artistTracksShowTheRowsArtistInTheMusicPane()
    {
        ModalBoxHelper boxes;
        HistoryWindow window;
        TreeTrackHistory* list = heardTwoSongs(window);
        QVERIFY(list);
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { rightClickRow(*list, 1); }, QStringLiteral("Artist tracks")));
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::MusicPane));
        auto* music = qobject_cast<TreeArtistTracksFrame*>(window.tabsFrame->currentPane());
        QVERIFY(music);
        // The artist of the selected row would be "C", so "A" shows that the row under the pointer
        // was used.
        QCOMPARE(music->currentArtist(), QStringLiteral("A"));
        window.stopStreams(false, false);
    }

    void bookmarkingStoresTheRowsSong()
    {
        HistoryWindow window;
        TreeTrackHistory* list = heardTwoSongs(window);
        QVERIFY(list);
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { rightClickRow(*list, 1); }, QStringLiteral("Bookmark Song")));
        AppDatabase::TrackMap stored;
        AppDatabase::instance().wishListTracks(stored);
        // init emptied the wish list, so the one track found is the one bookmarked here.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.begin().value()->GetArtistTitle(false), QStringLiteral("A - B"));
        window.stopStreams(false, false);
    }

    void theArtistPageNamesTheArtistEncoded()
    {
        UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        HistoryWindow window;
        QVERIFY(play(window));
        // The slash in the artist is the point of this song: unencoded it would split the name
        // into two parts of the path, so the page has to carry it as %2F.
        QVERIFY(hear(window, QStringLiteral("AC/DC - T.N.T.")));
        TreeTrackHistory* list = showHistory(window);
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { rightClickRow(*list, 0); }, QStringLiteral("Artist Information")));
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 BASS::LastFM::siteUrl() + QStringLiteral("/music/AC%2FDC/+wiki"));
        window.stopStreams(false, false);
    }

    void aSongWithoutTitleGoesByItsArtist_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Copy") << "Copy track name" << QStringList() << "Solo" << QString();
        QTest::newRow("Play") << "Play" << QStringList{"playSong Solo 0"} << QString() << QString();
        // The expected link is put together from the shop address in the settings, so the test
        // holds whichever shop is set there.
        QTest::newRow("Buy") << "Buy track" << QStringList() << QString()
                             << AppSettings::instance().musicShopSearchUrl() + QStringLiteral("Solo");
    }

    // "Buy track" is on the icon strip only; its action runs as the icon's.
    void aSongWithoutTitleGoesByItsArtist()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, calls);
        QFETCH(QString, clipboard);
        QFETCH(QString, opened);
        UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        HistoryWindow window;
        QVERIFY(play(window));
        QVERIFY(hear(window, QStringLiteral("Solo")));
        TreeTrackHistory* list = showHistory(window);
        // A title without " - " is all artist, which leaves the part after the bar empty. The
        // commands then use "Solo" alone, with no dangling separator.
        QCOMPARE(artistSongRows(*list), QStringList{"Solo|"});
        PopupMenuHelper menu;
        if (entry == QLatin1String("Buy track")) {
            // The menu is opened on the row without choosing an entry, and the action is triggered
            // afterwards, since its text is not found in the menu.
            QVERIFY(menu.run([list] { rightClickRow(*list, 0); }));
            list->action(TreeTrackHistory::BuyTrackAction)->trigger();
        } else {
            QVERIFY(menu.run([list] { rightClickRow(*list, 0); }, entry));
        }
        QCOMPARE(window.calls, calls);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(browser.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded), opened);
        window.stopStreams(false, false);
    }

    void theArtistsLastFMStationPlaysOnlyWhenTheUserAgrees_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void theArtistsLastFMStationPlaysOnlyWhenTheUserAgrees()
    {
        QFETCH(bool, agreed);
        ModalBoxHelper boxes;
        // The answer is set before the menu runs, because the question comes up while the command
        // is still being carried out.
        boxes.answer(agreed ? QMessageBox::Yes : QMessageBox::No);
        HistoryWindow window;
        TreeTrackHistory* list = heardTwoSongs(window);
        QVERIFY(list);
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { rightClickRow(*list, 1); }, QStringLiteral("Last.fm artist")));
        QCOMPARE(boxes.texts(),
                 QStringList{"This will stop any streams you have currently playing. Do you wish to continue?"});
        if (agreed) {
            // The station change is requested some time after the command returns, so the test
            // waits for it. The wanted station travels in the "url" item, which is decoded before
            // it is compared.
            QTRY_VERIFY_WITH_TIMEOUT(!m_services.requestsTo("/radio/adjust.php").isEmpty(), 15000);
            const QUrlQuery query(QString::fromUtf8(m_services.requestsTo("/radio/adjust.php").first().query()));
            QCOMPARE(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), QStringLiteral("lastfm://artist/A"));
        } else {
            // After a "no" neither the login nor the station change may have been asked for, and
            // the radio station stays the current stream.
            QVERIFY(m_services.requestsTo("/radio/handshake.php").isEmpty());
            QVERIFY(m_services.requestsTo("/radio/adjust.php").isEmpty());
            QVERIFY(window.currentStream() && !window.currentStream()->isLastFMStation());
        }
        window.stopStreams(false, false);
    }

    void lovingTheSongConfirmsItsTextThenSendsIt()
    {
        ModalBoxHelper boxes;
        DialogAnswers answers;
        QString offered;
        // The text is read while the dialog is still open, just before it is accepted, so
        // "offered" holds what the user would have seen and not what was sent.
        answers.acceptAfter([&offered](QDialog* dialog) {
            offered = qobject_cast<QInputDialog*>(dialog)->textValue();
        });
        HistoryWindow window;
        TreeTrackHistory* list = heardTwoSongs(window);
        QVERIFY(list);
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { rightClickRow(*list, 1); }, QStringLiteral("Love track")));
        QCOMPARE(answers.seen(), QStringList{"QInputDialog: Love track | Track"});
        QCOMPARE(offered, QStringLiteral("A - B"));
        // Accepting the dialog only starts the sending, so the request is waited for; exactly one
        // has to arrive.
        QTRY_COMPARE_WITH_TIMEOUT(m_services.requestsTo(kXmlRpcTarget).size(), 1, 10000);
        const TestSupport::HttpRequest request = m_services.requestsTo(kXmlRpcTarget).first();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.body.contains("<methodName>loveTrack</methodName>"));
        window.stopStreams(false, false);
    }

    // The window drops the row's song while its menu is open.
    void aRowWhoseSongLeftTheHistoryStillPlaysIt()
    {
        // With room for two songs, the third one pushes out "A - B", the very song whose menu is
        // open.
        AppSettings::instance().SetMaxTrackHistory(2);
        HistoryWindow window;
        TreeTrackHistory* list = heardTwoSongs(window);
        QVERIFY(list);
        AppStream newer;
        BASS::TrackInfo song;
        song.SetArtist(QStringLiteral("E"));
        song.SetTitle(QStringLiteral("F"));
        song.SetStation(QStringLiteral("Elsewhere"));
        newer.setTrackInfo(song);
        MenuShown shown([&window, &newer] { window.addToTrackHistory(&newer); });
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { rightClickRow(*list, 1); }, QStringLiteral("Play")));
        QVERIFY(shown.ran);
        // By now row 1 shows "C - D", yet the call below names "A - B". The command has to keep
        // the song it was opened on; looking the row up again when the entry is chosen would play
        // the wrong one.
        QCOMPARE(artistSongRows(*list), QStringList({"E|F", "C|D"}));
        QCOMPARE(window.calls, QStringList{"playSong A - B 0"});
        window.stopStreams(false, false);
    }

private:
    // Runs the action once, when the first menu shows.
    class MenuShown : public QObject
    {
    public:
        // A filter on the application sees the events of all its widgets, so the menu need not be
        // known beforehand. Qt removes the filter when this object is destroyed, so it has to live
        // until the menu has closed.
        explicit MenuShown(std::function<void()> action)
            : m_action(std::move(action))
        {
            qApp->installEventFilter(this);
        }
        bool ran = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!ran && event->type() == QEvent::Show && qobject_cast<QMenu*>(watched)) {
                // Set before the action runs, so that a menu shown by the action itself cannot
                // start it a second time.
                ran = true;
                m_action();
            }
            // The event is passed on in every case, so the menu still opens as usual.
            return QObject::eventFilter(watched, event);
        }

    private:
        std::function<void()> m_action;
    };

    // The window's start-up run to its end (offline: no directory answers),
    // and the station playing. Left to its timer, the start-up would open
    // the panes again halfway through a test and put the first in front.
    bool play(Saffrel& window)
    {
        window.slot_selectFavs();
        if (!TestSupport::waitFor([&window] { return window.isOffline(); }, 10000))
            return false;
        // The radio keeps its last title from test to test. Emptied before the connection, it
        // cannot put an old song into the new window's history.
        m_radio.setTitle(QByteArray());
        AppStream* stream =
            window.connectStation(station(QStringLiteral("Radio H"), {m_radio.url(QStringLiteral("/")).toString()}),
                                  asGiven());
        return stream && waitForPlaying(stream);
    }

    // The station announces the title; true once the window's history has
    // it as its newest song. A song's id is its second, so a song waits for
    // the second after the last one's.
    bool hear(Saffrel& window, const QString& title)
    {
        const qint64 last = m_lastSongSecond;
        // The comparison is strict: after a song in second 100 this waits until the clock shows
        // 101, which takes at most about a second. On the first call the stored second is 0 and
        // nothing is waited for.
        TestSupport::waitFor([last] { return QDateTime::currentSecsSinceEpoch() > last; }, 2000);
        m_radio.setTitle(title.toUtf8());
        // Looks at the newest entry only. Announcing the title that is already newest would
        // therefore give true at once, without a new entry, so successive titles in a test have to
        // differ.
        const bool heard = TestSupport::waitFor(
            [&window, title] {
                const Saffrel::TrackHistory& history = window.trackHistory();
                return !history.isEmpty() && history.last()->GetArtistTitle(false) == title;
            },
            15000);
        // Taken after the song was seen in the history, so it is not earlier than the second in
        // the song's id.
        m_lastSongSecond = QDateTime::currentSecsSinceEpoch();
        return heard;
    }

    TreeTrackHistory* showHistory(Saffrel& window)
    {
        window.show();
        window.showPane(TreeTabsFrame::TrackHistoryPane, false);
        TrackHistoryFrame* pane = historyPane(window);
        return pane ? pane->trackList() : nullptr;
    }

    // "C - D" on top and selected, "A - B" below it.
    TreeTrackHistory* heardTwoSongs(Saffrel& window)
    {
        // The steps run from left to right and stop at the first failure. Null then lets the
        // test's own QVERIFY(list) end it.
        if (!play(window) || !hear(window, QStringLiteral("A - B")) || !hear(window, QStringLiteral("C - D")))
            return nullptr;
        TreeTrackHistory* list = showHistory(window);
        list->setCurrentIndex(list->model()->index(0, 0));
        return list;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    // Kept over the whole run and not cleared by init, so the first song of a test also waits for
    // a second after the last song of the test before.
    qint64 m_lastSongSecond = 0;
    LastFMRadioServer m_services;
};

// The moc file has to come after the class, as it refers to its full definition.
VELMORA_TEST_MAIN(TestSaffrelTrackHistoryPane)
#include "test_saffrel_trackhistorypane.moc"
