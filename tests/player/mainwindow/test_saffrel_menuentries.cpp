/*
 * Opens the window's popup menus, chooses entries by their text and checks that each has its
 * effect. A data row gives the path of entries and a list of effects written as "kind: text";
 * runMenu() chooses the path, and verifyEffects() polls holds() until the window, the clipboard, a
 * catcher or a server's request log shows the effect. Web services are pointed at local servers
 * once, in initTestCase(), while init() empties the logs and renews the catchers before each row,
 * so that no effect is left over from the row before. One more test walks the menus without
 * choosing and reports entries that nothing is connected to.
 */
#include "bassqt/albuminfo.h"
#include "bassqt/albumtrack.h"
#include "bassqt/coverart.h"
#include "bassqt/disc.h"
#include "bassqt/lastfm.h"
#include "platform/win/programfolder.h"
#include "player/dialogs/logolabel.h"
#include "player/music/lastfmparser.h"
#include "player/music/lastfmtracks.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treestations.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "qtextlib/googleimages.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/companionserver.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRequest;
using TestSupport::HttpRoute;
using TestSupport::PopupMenuHelper;

namespace {

const QPoint kMenuAt(40, 40);
// The radio sends this as its stream title; playSong() waits until it has been split into the
// artist Nina and the title Sinnerman, the names used in the replies and effects below.
const QByteArray kMenuSongTitle = "Nina - Sinnerman";
const QString kMenuRowStation = QStringLiteral("R1");
const QString kMenuRowWebsite = QStringLiteral("http://127.0.0.1:9/site");
// A type that makes no pane of its own: the test's station list takes it.
const int kMenuListPane = TreeTabsFrame::OwnStationsPane;
// The quick slots are lettered, so A to Z makes 26 and the entry "C Preset" is slot 2, counted
// from 0.
const int kMenuQuickSlots = 26;

// Puts address and body into one text, so an effect matches whether the fields were sent in the
// query or posted.
QString menuRequestFields(const HttpRequest& request)
{
    return QString::fromUtf8(request.target + ' ' + request.body);
}

// The Last.fm web service: the song's album (a cover, no tracks), the
// artist's top tracks and albums.
HttpRoute menuLastFMService(const QString& base)
{
    HttpRoute route;
    // Takes base by value, since the handler is called long after this function has returned.
    route.handler = [base](const HttpRequest& request) {
        const QString fields = QUrl::fromPercentEncoding(request.query() + '&' + request.body);
        // The album must come without tracks: one that has them makes the cover art sources offer
        // a track menu instead of a new look-up. The cover address leads back to the same local
        // server.
        if (fields.contains(QLatin1String("method=track.getinfo")))
            return HttpRoute::text(QStringLiteral("<lfm status=\"ok\"><track><name>Sinnerman</name><artist><name>Nina"
                                                  "</name></artist><album position=\"1\"><artist>Nina</artist><title>"
                                                  "Pastel Blues</title><image size=\"large\">%1/cover.png</image>"
                                                  "</album></track></lfm>")
                                       .arg(base)
                                       .toUtf8(),
                                   "text/xml");
        if (fields.contains(QLatin1String("method=artist.gettoptracks")))
            return HttpRoute::text("<lfm status=\"ok\"><toptracks artist=\"Nina\"><track rank=\"1\"><name>Sinnerman"
                                   "</name><artist><name>Nina</name></artist></track></toptracks></lfm>",
                                   "text/xml");
        if (fields.contains(QLatin1String("method=artist.gettopalbums")))
            return HttpRoute::text("<lfm status=\"ok\"><topalbums artist=\"Nina\"><album rank=\"1\"><name>Pastel "
                                   "Blues</name><artist><name>Nina</name></artist></album></topalbums></lfm>",
                                   "text/xml");
        // Methods not listed here get a 404, so a look-up that needs one must be added above.
        return HttpRoute::withStatus(404);
    };
    return route;
}

} // namespace

// Every entry of the now-playing menus, the cover art menu with its
// sources and a station list's row menu, chosen as a user chooses it, has
// its effect; no menu shows an entry that nothing acts on.
class TestSaffrelMenuEntries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        // The video player the song menu's search starts.
        CompanionPrograms::installArgumentWriter(Win::programFolder(), QStringLiteral("corvane"));
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_services.start());
        QVERIFY(m_radioService.startService());
        QVERIFY(m_directory.start());
        QVERIFY(m_folder.isValid());
        // Read after start() and used as the one address of several services; the request path
        // tells them apart.
        const QString base = m_services.url(QString()).toString();
        // Only paths whose answer matters get a route. For the web searches and track pages the
        // tests look at the request alone.
        m_services.route("/2.0/", menuLastFMService(base));
        m_services.route("/cover.png", HttpRoute::text(TestSupport::MediaFixtures::png(QSize(60, 60)), "image/png"));
        m_services.route("/api.php", HttpRoute::text("<LyricsResult><lyrics>Not found</lyrics></LyricsResult>"));
        m_directory.route(DirectoryTest::kListPath, HttpRoute::text("<status>ok</status>", "text/xml"));
        AppSettings& settings = AppSettings::instance();
        // A window whose deferred start-up finds the directory goes on
        // with this account instead of asking for one.
        settings.setAccount(QStringLiteral("u7"), QStringLiteral("user"));
        BASS::LastFM::setServiceUrls(base, base);
        LastFMTracks::setDiscoveryServices({QStringLiteral("key"), base, QStringLiteral("key")});
        LastFMParser::setServiceUrls(m_radioService.url().toString(), m_radioService.url().toString());
        // The service addresses are static and outlive the windows, so the old ones are kept for
        // cleanupTestCase() to put back.
        m_coverServices = BASS::CoverArt::services();
        BASS::CoverArt::setServices({base, QStringLiteral("key")});
        m_imageSearchUrl = QT_EXT::GoogleImages::serviceUrl();
        QT_EXT::GoogleImages::setServiceUrl(m_services.url().toString(QUrl::RemovePath));
        // The shared file of the data folder the program folder above chose.
        const QString shared = settings.dataFolder() + QStringLiteral("/Ondrel/Velmora.ini");
        // Four settings get the same address. The rows can still tell them apart by what the
        // player appends, such as /api.php for lyrics or /results for the video search.
        for (const char* key :
             {"Services/LyricsWiki", "Services/LyricsSearch", "Services/AllInOneSearch", "Services/YouTube"})
            StorageTest::writeIni(shared, QLatin1String(key), base);
        // The first look-up goes to Last.fm, whose reply above names the cover that waitForCover()
        // waits for.
        settings.SetCoverArtProvider(BASS::CoverArt::SOURCE_LASTFM);
        settings.SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret"));
        settings.SetLastFMSessionKey(QStringLiteral("stored"));
        settings.SetMusicRecordingsFolder(m_folder.path());
        WindowTesting::useDirectory(m_directory.url().toString());
        // Set before a station connects, as playSong() gives up if this title does not arrive.
        m_radio.setTitle(kMenuSongTitle);
    }
    void cleanupTestCase()
    {
        BASS::CoverArt::setServices(m_coverServices);
        QT_EXT::GoogleImages::setServiceUrl(m_imageSearchUrl);
        m_world.reset();
    }
    // Runs before each data row, not just each test function.
    void init()
    {
        WishListTesting::forgetKeptPlaylist();
        // A "request" effect searches the whole log, so a request left from an earlier row would
        // satisfy it wrongly.
        m_services.clearRequests();
        m_radioService.clearRequests();
        m_directory.clearRequests();
        // For the same reason: two rows copying the same text could not be told apart.
        QApplication::clipboard()->clear();
        DirectoryTest::signIn(QStringLiteral("u7"), QStringLiteral("user"));
        // New helpers start with nothing seen, so the boxes, dialogs and addresses they hold
        // belong to this row.
        m_boxes.reset(new TestSupport::ModalBoxHelper);
        m_answers.reset(new TestSupport::DialogAnswers);
        m_browser.reset(new TestSupport::UrlCatcher({QStringLiteral("http"), QStringLiteral("https")}));
    }
    // Takes the helpers down in the reverse order of init(), then ends the sign-in made there.
    void cleanup()
    {
        m_browser.reset();
        m_answers.reset();
        m_boxes.reset();
        DirectoryTest::signOut();
    }

    // Checks the checker itself: unconnected() is only worth relying on in the other tests if it
    // finds idle entries and passes over the rest.
    void theWalkFindsAnEntryThatNothingActsOn()
    {
        QMenu menu;
        connect(menu.addAction(QStringLiteral("Acting")), &QAction::triggered, &menu, [] {});
        menu.addAction(QStringLiteral("Idle"));
        // A disabled entry cannot be chosen, so it is not reported although nothing is connected
        // to it.
        menu.addAction(QStringLiteral("Greyed"))->setEnabled(false);
        QMenu* sub = menu.addMenu(QStringLiteral("Sub"));
        sub->addAction(QStringLiteral("Idle too"));
        QMenu dispatched(QStringLiteral("Dispatched"));
        dispatched.addAction(QStringLiteral("By the menu"));
        // A connection to the menu's own triggered() signal serves all its entries, so "By the
        // menu" counts as acted on.
        connect(&dispatched, &QMenu::triggered, &menu, [] {});
        menu.addMenu(&dispatched);
        PopupMenuHelper walk;
        // exec() returns only when the menu closes, so it is handed over as a function for the
        // helper to run and end.
        QVERIFY(walk.run([&] { menu.exec(kMenuAt); }));
        QCOMPARE(walk.unconnected(), (QStringList{"Idle", "Sub > Idle too"}));
    }

    void songMenuEntriesDoWhatTheySay_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("effects");
        // Read as three checks: the pane type is 13, the music pane shows Nina, and a request
        // asked for her top tracks.
        QTest::newRow("artist tracks") << QStringList{"Artist tracks"}
                                       << QStringList{"pane: 13", "music artist: Nina",
                                                      "request: method=artist.gettoptracks&artist=Nina"};
        QTest::newRow("lyrics") << QStringList{"Lyrics"}
                                << QStringList{"pane: 11", "request: /api.php?artist=Nina&song=Sinnerman"};
        QTest::newRow("video to the playlist") << QStringList{"Add to playlist as video"}
                                               << QStringList{"pane: 14", "playlist: Nina (video)"};
        QTest::newRow("bookmark") << QStringList{"Bookmark Song"} << QStringList{"bookmark: Nina - Sinnerman"};
        // The expected request is in decoded form, with plain spaces, because requestsText()
        // decodes what it collects.
        QTest::newRow("web search") << QStringList{"Google"}
                                    << QStringList{"pane: 12", "request: /ajax/services/search/web?v=1.0&rsz=small"
                                                               "&q=Nina - Sinnerman"};
        QTest::newRow("video search") << QStringList{"YouTube"}
                                      << QStringList{"pane: 12", "request: /results?search_query=Nina - Sinnerman"};
        QTest::newRow("Last.fm track page") << QStringList{"Last.fm track"}
                                            << QStringList{"pane: 12", "request: /music/Nina/_/Sinnerman"};
        // Only the end of the address is given; holds() leaves the host out of the comparison.
        QTest::newRow("artist page") << QStringList{"Artist Information"}
                                     << QStringList{"browser: /music/Nina/+wiki"};
        QTest::newRow("copy track") << QStringList{"Copy track name"} << QStringList{"clipboard: Nina - Sinnerman"};
        QTest::newRow("Last.fm playlist") << QStringList{"Add to playlist"} << QStringList{"dialog: AddToPlaylist"};
        QTest::newRow("artist station") << QStringList{"Nina - Station"}
                                        << QStringList{"request: lastfm://artist/Nina"};
        // Not the song playing but the one playSong() plants as heard before it.
        QTest::newRow("copy last track") << QStringList{"Copy last track name"}
                                         << QStringList{"clipboard: Earlier - Song"};
        // Two texts make a path: the submenu first, then the entry in it. The station's id is
        // computed from its name, as the row never sees the station itself.
        QTest::newRow("quick preset") << QStringList{"Quick Presets", "Preset Radio"}
                                      << QStringList{"open: " + makeStationId(QStringLiteral("Preset Radio"))};
    }
    void songMenuEntriesDoWhatTheySay()
    {
        QFETCH(QStringList, path);
        QFETCH(QStringList, effects);
        Saffrel window;
        setMainWindow(&window);
        // A failed check returns from the test early, so a guard clears the global pointer on
        // every way out. Being declared after the window, it runs before the window is destroyed.
        const auto unset = qScopeGuard([] { setMainWindow(nullptr); });
        WindowTesting::openPanes(window);
        Saffrel::presets().createEmpty(kMenuQuickSlots);
        // setAt() returns the slot it used, here 0. The window is told afterwards, so that its
        // menu is built with the new preset.
        QCOMPARE(Saffrel::presets().setAt(0, station(QStringLiteral("Preset Radio"), {radioUrl("/preset")})), 0);
        window.notifyPresetChanged(nullptr);
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("x"), true));
        AppStream* stream = playSong(window);
        QVERIFY(stream);
        runMenu(path, [&] { window.showNowPlayingMenu(nullptr, kMenuAt); });
        verifyEffects(window, effects);
        window.slot_stopAll();
    }

    // Not among the menus' entries, but their command all the same.
    void theAlbumsCommandShowsTheArtistsAlbums()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        QVERIFY(playSong(window));
        // The action is triggered directly, with no menu opened.
        window.albumsAction->trigger();
        verifyEffects(window, {"pane: 13", "albums artist: Nina", "request: method=artist.gettopalbums&artist=Nina"});
        // Asked only once the album request has been seen. Pane 13 is also where "Artist tracks"
        // leads, so this shows that the two commands load different things.
        QVERIFY(!requestsText().contains(QLatin1String("artist.gettoptracks")));
        window.slot_stopAll();
    }

    void coverArtMenuEntriesDoWhatTheySay_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("effects");
        // An "address" must equal the request target in full and undecoded. A mere search would
        // not do: this text is also the beginning of the address with "&imgsz=small", so the two
        // sizes would look alike.
        const QString anySize =
            QStringLiteral("address: /ajax/services/search/images?v=1.0&q=Nina+-+Sinnerman&start=1&filter=0&rsz=8");
        QTest::newRow("copy") << QStringList{"Copy to clipboard"} << QStringList{"clipboard picture: shown"};
        QTest::newRow("save") << QStringList{"Save as..."} << QStringList{"file: cover.png"};
        // mid(9) cuts off the nine characters of "address: ", leaving the target to extend.
        QTest::newRow("refresh") << QStringList{"Refresh"} << QStringList{"address: " + anySize.mid(9) + "&imgsz=small"};
        for (const char* source : {"LastFM", "Amazon", "Google Small", "Google Any Size"})
            QTest::newRow(source) << QStringList{"Download cover art", QLatin1String(source)} << QStringList{anySize};
    }
    void coverArtMenuEntriesDoWhatTheySay()
    {
        QFETCH(QStringList, path);
        QFETCH(QStringList, effects);
        Saffrel window;
        // The answer is prepared before the menu opens, because the file dialog comes up while the
        // entry is being carried out. The "file" effect then looks for the same name in m_folder.
        m_boxes->answerFileDialog(m_folder.filePath(QStringLiteral("cover.png")));
        AppStream* stream = playSong(window);
        QVERIFY(stream);
        // The copy and save entries need a picture on show, and the copied one is compared with
        // it.
        QVERIFY(waitForCover(window, stream));
        // Drops the requests of the first look-up, so that the address found below comes from the
        // chosen entry.
        m_services.clearRequests();
        runMenu(path, [&] { window.slot_lblCoverArtMouseRightButton(window.lblCoverArt, kMenuAt); });
        verifyEffects(window, effects);
        window.slot_stopAll();
    }

    // An album found with its tracks offers them instead of a new look-up;
    // the one chosen is searched on the web.
    void aCoverArtSourceOffersTheAlbumsTracksForAWebSearch()
    {
        Saffrel window;
        setMainWindow(&window);
        const auto unset = qScopeGuard([] { setMainWindow(nullptr); });
        WindowTesting::openPanes(window);
        AppStream* stream = playSong(window);
        QVERIFY(stream);
        QVERIFY(waitForCover(window, stream));
        // The look-up's own album, which the stream goes on using, so tracks added here are there
        // when the menu is built.
        const QSharedPointer<BASS::AlbumInfo> album = stream->GetCoverArt()->GetAlbumInfo();
        album->SetArtist(QStringLiteral("Nina"));
        for (const QString& name : {QStringLiteral("Be My Husband"), QStringLiteral("Ain't No Use")}) {
            auto track = QSharedPointer<BASS::AlbumTrack>::create();
            track->SetName(name);
            // Counts from what is already there: the first track gets 1, the second 2.
            track->SetNumber(album->GetDisc(0)->GetTracks().size() + 1);
            album->GetDisc(0)->GetTracks().append(track);
        }
        m_services.clearRequests();
        PopupMenuHelper menu;
        // The menu opens inside the emit, so the emit is what the helper runs. The second entry is
        // chosen, as taking the first by default would otherwise go unnoticed.
        QVERIFY(menu.run([&] { emit window.lblCoverArt->signal_DownloadCoverArt(8); }, "Nina - Ain't No Use"));
        QCOMPARE(menu.texts(), (QStringList{"Nina - Be My Husband", "Nina - Ain't No Use"}));
        verifyEffects(window, {"pane: 12", "request: /ajax/services/search/web?v=1.0&rsz=small&q=Nina - Ain't No Use"});
        // The page's own image area may ask too; a new cover look-up asks with "filter=0".
        const QRegularExpression coverLookUp(QStringLiteral("/ajax/services/search/images\\?[^\n]*filter=0"));
        // Requests are one to a line, and the pattern cannot cross a line end, so "filter=0" has
        // to belong to the image request itself. It runs after the web search has been seen.
        QVERIFY2(!requestsText().contains(coverLookUp), qPrintable(requestsText()));
        window.slot_stopAll();
    }

    // "playing" tells whether the row's station is started before the menu opens; "Stop" is the
    // one entry here that needs it.
    void rowMenuEntriesDoWhatTheySay_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QStringList>("effects");
        QTest::newRow("play") << QStringList{"Play"} << false << QStringList{"open: " + kMenuRowStation};
        QTest::newRow("stop") << QStringList{"Stop"} << true << QStringList{"closed: " + kMenuRowStation};
        // The text of the station's second stream, made of the type and bit rate that
        // stationList() gives it.
        QTest::newRow("stream") << QStringList{"AAC 64"} << false << QStringList{"box: AAC 64"};
        QTest::newRow("favourite") << QStringList{"Add to Favorites"} << false
                                   << QStringList{"request: action=add_favorite&station_id=R1&user_id=u7"};
        QTest::newRow("presets") << QStringList{"Add to presets"} << false << QStringList{"preset: R1"};
        QTest::newRow("preset slot") << QStringList{"Set quick preset", "C Preset"} << false
                                     << QStringList{"slot 2: R1"};
        QTest::newRow("toolbar") << QStringList{"Add to toolbar"} << false << QStringList{"toolbar: R1"};
        QTest::newRow("website") << QStringList{"Open website"} << false << QStringList{"browser: " + kMenuRowWebsite};
        QTest::newRow("schedule") << QStringList{"Schedule recording..."} << false
                                  << QStringList{"dialog: ScheduleDlg"};
        QTest::newRow("copy name") << QStringList{"Copy station name"} << false
                                   << QStringList{"clipboard: Row Radio"};
    }
    void rowMenuEntriesDoWhatTheySay()
    {
        QFETCH(QStringList, path);
        QFETCH(bool, playing);
        QFETCH(QStringList, effects);
        Saffrel window;
        setMainWindow(&window);
        const auto unset = qScopeGuard([] { setMainWindow(nullptr); });
        // With all slots empty, R1 can only get into the presets through the chosen entry.
        Saffrel::presets().createEmpty(kMenuQuickSlots);
        window.notifyPresetChanged(nullptr);
        TreeBaseStations* list = stationList(window);
        if (playing) {
            list->playItem(list->topLevelItem(0));
            // The station has to be open first: "closed: R1" is also true of a station that never
            // started, and the row would then pass without Stop doing anything.
            QTRY_VERIFY_WITH_TIMEOUT(window.isStationOpen(kMenuRowStation), 20000);
        }
        // No mouse click picks the row here, so it is named before the menu is opened.
        list->setContextItem(list->topLevelItem(0));
        runMenu(path, [&] { list->showContextMenu(kMenuAt); });
        // The flag must be down again once the menu has closed.
        QVERIFY(!window.isTreeMenuActive());
        verifyEffects(window, effects);
        window.slot_stopAll();
    }

    // Walks menus in the states that give them their entries: a song with cover and login, a
    // Last.fm stream, a station row, a category row and a list without a window. Nothing is
    // chosen, so one window serves for several menus.
    void noMenuShowsAnEntryThatNothingActsOn()
    {
        Saffrel window;
        setMainWindow(&window);
        const auto unset = qScopeGuard([] { setMainWindow(nullptr); });
        WindowTesting::openPanes(window);
        Saffrel::presets().createEmpty(kMenuQuickSlots);
        window.notifyPresetChanged(nullptr);
        AppStream* stream = playSong(window);
        QVERIFY(stream);
        window.rememberLastTrack(stream);
        window.hasLastFMLogin = true;
        QVERIFY(waitForCover(window, stream));
        walk(QStringLiteral("station menu"), [&] { window.showStationMenu(nullptr, kMenuAt, true); });
        walk(QStringLiteral("cover art menu"),
             [&] { window.slot_lblCoverArtMouseRightButton(window.lblCoverArt, kMenuAt); });
        window.slot_stopAll();

        // Made by hand and never connected: the menu needs only the stream's address and song,
        // which are filled in below.
        AppStream* lastFM = window.streamManager().createStream(QStringLiteral("lastfm://artist/Nina"));
        *lastFM = station(QStringLiteral("Last.fm Nina"), {QStringLiteral("lastfm://artist/Nina")});
        lastFM->lastFM().slot(0)->SetArtist(QStringLiteral("Nina"));
        lastFM->lastFM().slot(0)->SetTitle(QStringLiteral("Feeling Good"));
        lastFM->setArtistTitle(QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        // The menu call is given no stream, so this one has to be the current one by then.
        window.streamManager().setCurrentStream(lastFM);
        walk(QStringLiteral("Last.fm song menu"), [&] { window.showNowPlayingMenu(nullptr, kMenuAt); });

        TreeBaseStations* list = stationList(window);
        list->setContextItem(list->topLevelItem(0));
        walk(QStringLiteral("row menu"), [&] { list->showContextMenu(kMenuAt); });
        // The same list again, but with a node in place of a station as its context, which brings
        // up a different menu.
        QTreeWidgetItem* node = list->createItem(11);
        list->addTopLevelItem(node);
        list->setContextItem(node);
        walk(QStringLiteral("category row menu"), [&] { list->showContextMenu(kMenuAt); });

        // This list stands outside any window, and grouping is switched off before initTree()
        // builds it.
        TreeStations model;
        model.setGroupingAllowed(false);
        model.initTree();
        Preset modelStation = station(QStringLiteral("Model Radio"), {radioUrl("/m1"), radioUrl("/m2")});
        // Gives the second stream a type of its own, so that the station's two streams differ.
        modelStation.streams().at(1)->setStreamTypeCode(3);
        walk(QStringLiteral("model list menu"), [&] { model.stationMenu(&modelStation, kMenuAt); });
    }

private:
    QString radioUrl(const QString& path) const { return m_radio.url(path).toString(); }

    // A station whose song is "Nina - Sinnerman", current; the last track
    // heard before it was "Earlier - Song".
    AppStream* playSong(Saffrel& window)
    {
        // Returns null if the station does not connect, play or send its title in time, so callers
        // check the result before going on.
        AppStream* stream = window.connectStation(station(QStringLiteral("Song Radio"), {radioUrl("/song")}));
        if (!stream || !waitForPlaying(stream))
            return nullptr;
        // Playing is not enough: the title comes with the stream and may follow the sound.
        if (!TestSupport::waitFor([stream] { return stream->GetSong().GetTitle() == QLatin1String("Sinnerman"); }, 20000))
            return nullptr;
        BASS::Song earlier;
        earlier.SetArtist(QStringLiteral("Earlier"));
        earlier.SetTitle(QStringLiteral("Song"));
        // A copy, not a reference. rememberLastTrack() works from the stream's song, so that song
        // is swapped for "Earlier - Song", remembered, and put back; a reference would have been
        // overwritten by the swap.
        const BASS::Song now(stream->GetSong());
        stream->GetSong() = earlier;
        window.rememberLastTrack(stream);
        stream->GetSong() = now;
        window.hasLastFMLogin = true;
        return stream;
    }

    // The look-up found the song's album and shows its cover.
    static bool waitForCover(Saffrel& window, AppStream* stream)
    {
        // Holds when there is a look-up, it has found an album and the label shows a picture. The
        // order matters, as the stream may not have a look-up yet.
        return TestSupport::waitFor(
            [&] {
                const BASS::CoverArt* lookUp = stream->GetCoverArt();
                return lookUp && lookUp->GetAlbumInfo() && !window.lblCoverArt->pixmap(Qt::ReturnByValue).isNull();
            },
            20000);
    }

    // The window's list page holding one station of the user's: two
    // streams, a website, playing from the test radio.
    TreeBaseStations* stationList(Saffrel& window)
    {
        auto* list = new TreeBaseStations;
        window.tabsFrame->addStationList(list, kMenuListPane, QStringLiteral("Rows"));
        window.tabsFrame->setCurrentPane(kMenuListPane);
        const QString url = radioUrl("/row");
        // Stored under the same id as the row below, which carries no website or second stream of
        // its own; the menu's entries for those rest on this station.
        Preset::PresetPtr kept =
            StationListTesting::keep(kMenuRowStation, QStringLiteral("Row Radio"), {"128", "64"}, {"MP3", "AAC"});
        // The first stream gets the radio's address, so that Play and Stop have something real to
        // connect to.
        kept->streams().first()->setUrl(url);
        kept->setWebsite(kMenuRowWebsite);
        BASS::Station row;
        StationListTesting::fill(row, {kMenuRowStation, QStringLiteral("Row Radio"), 1, QString(), QString(), QString(),
                                       128, url});
        // Offers the row as if the directory had just found it. The pointer is to a local, so it
        // is good only while the signal is being delivered.
        emit list->directory()->signal_stationFound(&row);
        return list;
    }

    // Each menu a row opens is also checked for idle entries. A failed QVERIFY leaves only this
    // helper: the failure is recorded, but the calling test carries on to verifyEffects().
    void runMenu(const QStringList& path, const std::function<void()>& open)
    {
        PopupMenuHelper menu;
        QVERIFY(menu.run(open, path));
        QVERIFY2(menu.unconnected().isEmpty(), qPrintable(menu.unconnected().join(QStringLiteral(", "))));
    }

    // Without a path nothing is chosen. The name goes into the failure message, since one test
    // walks several menus.
    void walk(const QString& name, const std::function<void()>& open)
    {
        PopupMenuHelper menu;
        QVERIFY2(menu.run(open), qPrintable(name));
        QVERIFY2(menu.unconnected().isEmpty(),
                 qPrintable(name + QStringLiteral(": ") + menu.unconnected().join(QStringLiteral(", "))));
    }

    QString requestsText() const
    {
        QStringList lines;
        // The cast gives the list one element type: the radio service is of a derived class, and a
        // braced list of mixed pointers would not compile.
        for (const TestSupport::LocalHttpServer* server : {&m_services, &m_directory,
                                                           static_cast<const TestSupport::LocalHttpServer*>(&m_radioService)})
            for (const HttpRequest& request : server->requests())
                lines << QUrl::fromPercentEncoding(menuRequestFields(request).toUtf8());
        return lines.join(QLatin1Char('\n'));
    }

    // Left encoded and without bodies, from the web services' server only, for the exact
    // comparison of an "address".
    QStringList requestTargets() const
    {
        QStringList targets;
        for (const HttpRequest& request : m_services.requests())
            targets << QString::fromUtf8(request.target);
        return targets;
    }

    // What the window shows of one kind of effect, to compare with the
    // text after the kind.
    bool holds(Saffrel& window, const QString& kind, const QString& text)
    {
        // The kinds differ in how strictly they compare: "request" looks for a part of the log,
        // "address" for a whole target, and "browser" for the end of the last address opened.
        if (kind == QLatin1String("pane"))
            return window.tabsFrame->currentPaneType() == text.toInt();
        if (kind == QLatin1String("request"))
            return requestsText().contains(text);
        if (kind == QLatin1String("address"))
            return requestTargets().contains(text);
        if (kind == QLatin1String("clipboard"))
            return QApplication::clipboard()->text() == text;
        if (kind == QLatin1String("clipboard picture"))
            return QApplication::clipboard()->image() == window.lblCoverArt->pixmap(Qt::ReturnByValue).toImage();
        if (kind == QLatin1String("browser"))
            return !m_browser->opened.isEmpty() && m_browser->opened.last().toString(QUrl::FullyDecoded).endsWith(text);
        if (kind == QLatin1String("corvane"))
            return m_player.messages().contains(text);
        if (kind == QLatin1String("dialog"))
            return m_answers->seen().contains(text);
        if (kind == QLatin1String("box"))
            return m_boxes->texts().contains(text);
        if (kind == QLatin1String("file"))
            return QFile::exists(m_folder.filePath(text));
        // A kind not known here is passed on, and holdsInLists() has the last word.
        return holdsInLists(window, kind, text);
    }

    bool holdsInLists(Saffrel& window, const QString& kind, const QString& text)
    {
        if (kind == QLatin1String("open"))
            return window.isStationOpen(text);
        if (kind == QLatin1String("closed"))
            return !window.isStationOpen(text);
        if (kind == QLatin1String("preset"))
            return Saffrel::presets().contains(text);
        // The number is part of the kind: "slot 2: R1" splits into "slot 2" and "R1". An empty
        // slot gives null, which counts as not yet set.
        if (kind == QLatin1String("slot 2")) {
            const Preset::PresetPtr slot = Saffrel::presets().presetAt(2);
            return slot && slot->stationId() == text;
        }
        if (kind == QLatin1String("toolbar"))
            return window.isStationOnToolbar(text);
        if (kind == QLatin1String("bookmark")) {
            for (const auto& track : window.songBookmarks())
                if (track->GetArtistTitle(false) == text)
                    return true;
            return false;
        }
        if (kind == QLatin1String("playlist")) {
            const TreeArtistPlaylistFrame* pane = window.playlistFrame();
            // The suffix is added here to tell a video from a song: "Nina (video)" matches a video
            // entry whose own text is "Nina", but not a plain track of that name.
            for (const TreeArtistPlaylistFrame::TrackPtr& track : pane->tracks())
                if (track->GetArtistTitle(false) + (track->IsVideo() ? QStringLiteral(" (video)") : QString()) == text)
                    return true;
            return false;
        }
        // The two kinds below need the music pane, so a test that uses them calls
        // WindowTesting::openPanes() first.
        const auto* music = qobject_cast<TreeArtistTracksFrame*>(window.musicPane());
        if (kind == QLatin1String("music artist"))
            return music->currentArtist() == text;
        if (kind == QLatin1String("albums artist"))
            return music->albumsArtist() == text;
        // A misspelt kind ends here: it is warned about at each poll, and the check fails when its
        // time is up.
        qWarning() << "no such effect" << kind;
        return false;
    }

    void verifyEffects(Saffrel& window, const QStringList& effects)
    {
        for (const QString& effect : effects) {
            const QString kind = effect.section(QStringLiteral(": "), 0, 0);
            const QString text = effect.section(QStringLiteral(": "), 1);
            // Each effect has its own 20 seconds, and the first to fail ends the loop. The message
            // lists the requests that did arrive, which usually shows what was asked for instead.
            QTRY_VERIFY2_WITH_TIMEOUT(holds(window, kind, text),
                                      qPrintable(effect + QStringLiteral("\nrequests:\n") + requestsText()), 20000);
        }
    }

    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
    TestSupport::LocalHttpServer m_services;
    TestSupport::LocalHttpServer m_directory;
    TestSupport::LastFMRadioServer m_radioService;
    TestSupport::CompanionServer m_player{QStringLiteral("Corvane")};
    // Receives the saved cover and serves as the recordings folder; it is deleted with the test
    // object.
    QTemporaryDir m_folder;
    // Held by pointer so that init() can make them anew for each row and cleanup() can end them at
    // a fixed point.
    std::unique_ptr<TestSupport::ModalBoxHelper> m_boxes;
    std::unique_ptr<TestSupport::DialogAnswers> m_answers;
    std::unique_ptr<TestSupport::UrlCatcher> m_browser;
    // The addresses in force before initTestCase() replaced them.
    BASS::CoverArt::Services m_coverServices;
    QString m_imageSearchUrl;
};

VELMORA_TEST_MAIN(TestSaffrelMenuEntries)
#include "test_saffrel_menuentries.moc"
