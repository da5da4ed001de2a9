/*
 * Sends drag-enter and drop events with made-up data to the main window and checks how it handles
 * them. A drop may play at once, be kept in droppedName() or droppedText() for a later step, fill
 * the Playlist pane, add favourites, put a station on a tool bar, or be refused. Checks made
 * straight after drop() concern work done inside the event, while waiting checks concern work that
 * follows it. Favourites, tool bar presets and the settings file are shared between windows, so
 * tests clean up after themselves or use station ids of their own.
 */
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "player/storage/serviceaddresses.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QDataStream>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <memory>

using namespace PlayingTesting;
using TestSupport::DialogAnswers;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

// The data of a drop: "file:" a shell file name (UTF-16 with its zero),
// "file8:" the 8-bit one, each with the file's address as a shell adds, "urls:" links split at blanks, "text:" plain text.
QMimeData* dropData(const QString& what)
{
    // The caller owns the returned object; drop() takes it over and deletes it.
    auto* data = new QMimeData;
    // Only the first colon separates the kind from the value. In "urls:spotify:track:6rqh" the
    // value is therefore "spotify:track:6rqh" with its own colons intact.
    const QString kind = what.section(QLatin1Char(':'), 0, 0);
    const QString value = what.mid(kind.size() + 1);
    if (kind == QLatin1String("file")) {
        // The zero is part of the string, so it is counted in the size: "/tmp/list.txt" has 13
        // characters and gives 14 units, or 28 bytes.
        const QString name = value + QChar(0);
        data->setData(QStringLiteral("FileNameW"),
                      QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2));
        data->setUrls({QUrl::fromLocalFile(value)});
    } else if (kind == QLatin1String("file8")) {
        // The zero has to be appended as a byte, since the size of a QByteArray does not include
        // its hidden terminator.
        data->setData(QStringLiteral("FileName"), value.toLatin1() + '\0');
        data->setUrls({QUrl::fromLocalFile(value)});
    } else if (kind == QLatin1String("urls")) {
        QList<QUrl> urls;
        for (const QString& url : value.split(QLatin1Char(' ')))
            urls << QUrl(url);
        data->setUrls(urls);
    } else {
        data->setText(value);
    }
    return data;
}

// As a drag ends over the window: the drop reaches only a window that
// took the drag when it entered.
bool drop(Saffrel& window, QMimeData* data)
{
    // The events hold only a pointer to the data. Both are delivered synchronously, so the data
    // can be freed when this function returns.
    std::unique_ptr<QMimeData> owned(data);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
    // False can mean that the drag was refused on entering or that the drop itself was not
    // accepted; callers cannot tell the two apart.
    return event.isAccepted();
}

// Base for links that only have to be recognised or turned into a stream. No test waits for one of
// them to play.
const QString kClosed = QStringLiteral("http://127.0.0.1:9/");

// The station lists' drag data: the ids as one streamed text.
QMimeData* stationIdData(const QString& ids)
{
    // QDataStream writes a QString with its length in front, not as bare characters, so the reader
    // has to stream it back as a QString.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << ids;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/station_id"), bytes);
    return data;
}

// Puts a station into the cache under the given id, because the drag data carries ids alone and
// the window has to find the station by them.
Preset::PresetPtr cachedStation(const QString& id)
{
    Preset::PresetPtr preset(new Preset(station(QStringLiteral("Station ") + id, {kClosed + id})));
    preset->setStationId(id);
    PresetCache::insert(preset);
    return preset;
}

// The window with the tool bar a drop lands on chosen by the test.
class ToolBarWindow : public Saffrel
{
public:
    // Ignores the drop's position, so the tests need not know where the tool bars are laid out. A
    // null target stands for a drop beside them.
    QToolBar* stationDropToolBar(QDropEvent*) override { return target; }
    QToolBar* target = nullptr;
};

// The tool bar presets belong to the class, not to one window, and outlive it. That is why the
// tests use different ids, tb1 to tb4.
bool toolbarHolds(const QString& id)
{
    return !Saffrel::toolbarPresets().find(id).isNull();
}

} // namespace

// What the window makes of drops: which ones play, which are kept for a
// slot that runs after the drop, and which it leaves.
class TestSaffrelDrops : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
    }
    void cleanupTestCase() { m_world.reset(); }
    void init() { WishListTesting::forgetKeptPlaylist(); }

    void theDropDecidesWhatIsKeptForLater_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The expected name and text show where a drop is kept: files and stream links as the
        // name, station lists as the text. A video link is accepted but leaves both empty. Of
        // several links, the picture "x.jpg" is passed over and "y.pls" is kept.
        QTest::newRow("mp3 in capitals is no stream") << "file:/tmp/SONG.MP3" << false << "" << "";
        QTest::newRow("8-bit database name") << "file8:/tmp/old.sqlite" << true << "/tmp/old.sqlite" << "";
        QTest::newRow("playlist text file") << "file:/tmp/list.txt" << true << "/tmp/list.txt" << "";
        QTest::newRow("picture link skipped") << "urls:" + kClosed + "x.jpg " + kClosed + "y.pls" << true
                                              << kClosed + "y.pls" << "";
        QTest::newRow("video link") << QStringLiteral("urls:https://www.youtube.com/watch?v=abc") << true << ""
                                    << "";
        QTest::newRow("station list") << "text:{1|A|B|C|D|E}" << true << "" << "{1|A|B|C|D|E}";
        // One blank before the brace is enough for the text not to count as a station list.
        QTest::newRow("station list after a blank") << "text: {1|A|B|C|D|E}" << false << "" << "";
        QTest::newRow("stream text") << "text:" + kClosed + "live.m3u" << true << kClosed + "live.m3u" << "";
        QTest::newRow("plain text") << "text:nothing to do" << false << "" << "";
    }
    void theDropDecidesWhatIsKeptForLater()
    {
        QFETCH(QString, what);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QFETCH(QString, text);
        ModalBoxHelper boxes;
        Saffrel window;
        QCOMPARE(drop(window, dropData(what)), accepted);
        QCOMPARE(window.droppedName(), name);
        QCOMPARE(window.droppedText(), text);
        // Whatever was kept is handled after the drop, so no stream may exist yet, not even for
        // the accepted rows.
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void aPlaylistAddressAmongTheFilesPlaysAtOnce()
    {
        Saffrel window;
        // The ending is in capitals here as well, but a playlist address is recognised all the
        // same. The stream is expected without any waiting, so it is created inside the drop.
        QVERIFY(drop(window, dropData(QStringLiteral("file:/tmp/List.M3U"))));
        QCOMPARE(window.streamManager().streams().size(), 1);
        window.streamManager().stopAll(false);
    }

    void aLocalMp3FromAFileManagerPlays()
    {
        Saffrel window;
        const QString path = MediaFixtures::path(MediaFixtures::Mp3);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // Only the address is set, without the shell file name that dropData() adds for its
        // "file:" kind. In that form the mp3 is played.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(drop(window, data));
        QTRY_VERIFY(window.currentStream());
        QVERIFY(waitForPlaying(window.currentStream()));
        window.streamManager().stopAll(false);
    }

    // Through the search dialog, which shows the link and plays it on Play.
    void aDroppedLinkConnectsAfterTheDropHasEnded()
    {
        Saffrel window;
        DialogAnswers answers;
        // The handler clicks the dialog's button, and the dialog is accepted after it. It is
        // registered before the drop so that it is there when the dialog opens.
        answers.acceptAfter([](QDialog* dialog) { dialog->findChild<QPushButton*>("btURL")->click(); });
        QVERIFY(drop(window, dropData("urls:" + kClosed + "x.jpg " + kClosed + "y.pls")));
        // No stream may exist when the drop returns. The wait below then lets the event loop open
        // the dialog and connect the link.
        QVERIFY(window.streamManager().streams().isEmpty());
        QTRY_COMPARE(window.streamManager().streams().size(), 1);
        QCOMPARE(answers.seen(), QStringList({"SearchDlg"}));
        window.streamManager().stopAll(false);
    }

    void aDroppedDatabaseIsOfferedHalfASecondLater()
    {
        ModalBoxHelper boxes;
        // The answer No lets the test check the question without opening the file: no stream may
        // follow.
        boxes.answer(QMessageBox::No);
        Saffrel window;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(drop(window, dropData(QStringLiteral("file:/tmp/stations.sqlite"))));
        QVERIFY(boxes.waitForBoxes(1));
        // The limit is a little under half a second because Qt's coarse timers may fire up to five
        // percent early, which is 475 ms for a delay of 500 ms.
        QVERIFY(clock.elapsed() >= 450);
        QCOMPARE(boxes.texts().first(), QStringLiteral("Do you wish to play /tmp/stations.sqlite?"));
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    // A spotify link carries its colons to the look-up encoded, on the
    // look-up host of the settings.
    void aMusicServiceLinkIsLookedUpEncoded_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("lookup");
        // An empty setting must fall back to the built-in address; the second row must use the
        // stored one in its place.
        QTest::newRow("built in") << QString() << kSpotifyLookupUrl;
        QTest::newRow("set") << "http://127.0.0.1:9/lookup?uri=" << "http://127.0.0.1:9/lookup?uri=";
    }

    void aMusicServiceLinkIsLookedUpEncoded()
    {
        QFETCH(QString, host);
        QFETCH(QString, lookup);
        const QString shared = AppSettings::instance().settingsFilePath();
        StorageTest::writeIni(shared, QStringLiteral("Services/SpotifyLookup"), host);
        Saffrel window;
        QVERIFY(drop(window, dropData(QStringLiteral("urls:spotify:track:6rqh"))));
        // The colons of "spotify:track:6rqh" must arrive as %3A, since the address is passed as a
        // query value. It is compared straight after the drop, so no reply from the host is
        // needed.
        QCOMPARE(window.spotifyLookupUrl(), lookup + QStringLiteral("spotify%3Atrack%3A6rqh"));
        StorageTest::editIni(shared, [](QSettings& file) { file.remove(QStringLiteral("Services/SpotifyLookup")); });
    }

    // The reply names the title first, then the artist.
    void aLookedUpMusicServiceLinkReachesThePlaylistPane()
    {
        TestSupport::LocalHttpServer lookup;
        lookup.route("/lookup", TestSupport::HttpRoute::text("<track><name>T</name><artists><artist><name>A</name>"
                                                             "</artist></artists></track>",
                                                             "text/xml"));
        QVERIFY(lookup.start());
        const QString shared = AppSettings::instance().settingsFilePath();
        StorageTest::writeIni(shared, QStringLiteral("Services/SpotifyLookup"),
                              lookup.url(QStringLiteral("/lookup?uri=")).toString());
        // A failing check returns from the test early. The guard removes the setting in that case
        // too, so later tests do not ask a server that is gone.
        const auto restore = qScopeGuard([&shared] {
            StorageTest::editIni(shared, [](QSettings& file) { file.remove(QStringLiteral("Services/SpotifyLookup")); });
        });
        Saffrel window;
        WindowTesting::openPanes(window);

        QVERIFY(drop(window, dropData(QStringLiteral("urls:spotify:track:6rqh"))));

        TreeArtistPlaylistFrame* pane = window.playlistFrame();
        QTRY_COMPARE_WITH_TIMEOUT(pane->tracks().size(), 1, 10000);
        // The reply has the title "T" before the artist "A", while the pane must show the artist
        // first.
        QCOMPARE(pane->tracks().first()->GetArtistTitle(false), QStringLiteral("A - T"));
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::PlaylistPane));
    }

    void aDroppedPlaylistFileFillsThePlaylistPane()
    {
        // Removes the folder and the file in it when the test ends, which is after the window has
        // read it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Mix.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A - 1\nB - 2|V\n");
        // Closed before the drop, so that the lines are on disk when the window opens the file.
        file.close();
        Saffrel window;
        WindowTesting::openPanes(window);

        QVERIFY(drop(window, dropData(QStringLiteral("file:") + path)));

        TreeArtistPlaylistFrame* pane = window.playlistFrame();
        QTRY_COMPARE(pane->tracks().size(), 2);
        // The playlist takes its name from the file, without the ending: "Mix.txt" gives "Mix".
        QCOMPARE(pane->playlistName(), QStringLiteral("Mix"));
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::PlaylistPane));
    }

    // Rows: the drop's HTML and text (a browser gives both), the playlist's
    // entries after it and whether the drop was taken. Lines of text alone
    // fill the pane but leave the drop unanswered.
    void chartsAndSongLinesReachThePlaylistPane_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("accepted");
        // The cells marked artistCol and songCol are paired in order, giving two entries. The text
        // of the same drop is one run of words that could not be split this way, so the entries
        // have to come from the HTML.
        QTest::newRow("a chart's cells")
            << "<table class=chart><tr><td class=artistCol><a href=\"x\">Air</a></td><td class=songCol>Sexy Boy</td>"
               "<td class=artistCol><a href=\"y\">Moby</a></td><td class=songCol>Porcelain</td></tr></table>"
            << "Air Sexy Boy Moby Porcelain" << QStringList{"Air - Sexy Boy", "Moby - Porcelain"} << true;
        // This table has no such cells, so the text is used: number, title and artist separated by
        // tabs become "Air - Sexy Boy".
        QTest::newRow("a page's table, read as text") << "<table class=list><tr><td>1</td></tr></table>"
                                                      << "1\tSexy Boy\tAir\n" << QStringList{"Air - Sexy Boy"} << true;
        // The first line holds column headings and must not become an entry.
        QTest::newRow("lines of a table") << "" << "Title\tArtist\nSexy Boy\tAir\n" << QStringList{"Air - Sexy Boy"}
                                          << false;
        QTest::newRow("a page without songs") << "<p class=x>none</p>" << "none" << QStringList() << false;
    }

    void chartsAndSongLinesReachThePlaylistPane()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QFETCH(bool, accepted);
        ModalBoxHelper boxes;
        Saffrel window;
        WindowTesting::openPanes(window);
        // Starts on another pane, so that the switch to the Playlist pane can be seen, as can its
        // absence when the drop has no songs.
        window.tabsFrame->setCurrentPane(TreeTabsFrame::RecordingsPane);
        auto* data = new QMimeData;
        // An empty column leaves its format out of the data altogether, as a source without that
        // format would.
        if (!html.isEmpty())
            data->setHtml(html);
        if (!text.isEmpty())
            data->setText(text);
        QCOMPARE(drop(window, data), accepted);
        QStringList shown;
        for (const auto& track : window.playlistFrame()->tracks())
            shown << track->GetArtistTitle(false);
        // The comparison leaves the pane's order out of account; the expected entries in the rows
        // are written in sorted order.
        shown.sort();
        QCOMPARE(shown, entries);
        const int pane = entries.isEmpty() ? TreeTabsFrame::RecordingsPane : TreeTabsFrame::PlaylistPane;
        QCOMPARE(window.currentPaneType(), pane);
        QVERIFY(boxes.texts().isEmpty());
    }

    void aDroppedStationListBecomesFavourites()
    {
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        Saffrel window;
        Saffrel::favoriteStations().stations().clear();
        // The first station has six fields, the last holding two stream addresses; arg() fills
        // both %1. The second has only five fields and is left out, hence "1 stations added" for
        // two dropped lines.
        const QString list = QStringLiteral("{drop1|Dropped FM|Peru|Jazz|http://site|%1a,%1b}\n"
                                            "{drop2|Short|Peru|Jazz|http://site}")
                                 .arg(kClosed);
        QVERIFY(drop(window, dropData(QStringLiteral("text:") + list)));
        // Two boxes are expected: the question, answered with Yes, and then the report of how many
        // were added.
        QVERIFY(boxes.waitForBoxes(2));
        QCOMPARE(boxes.texts(), (QStringList {"Add Stations?", "1 stations added"}));
        const Preset::PresetPtr added = Saffrel::favoriteStations().findStation(QStringLiteral("drop1"));
        QVERIFY(added);
        QCOMPARE(added->stationName(), QStringLiteral("Dropped FM"));
        QCOMPARE(added->streamCount(), 2);
        // Of the two addresses, the first one listed is the current stream.
        QCOMPARE(added->currentStream()->url(), kClosed + QStringLiteral("a"));
        QVERIFY(window.isFavorite(QStringLiteral("drop1")));
        QVERIFY(!window.isFavorite(QStringLiteral("drop2")));
        // The favourites are shared by all windows, so the added station is taken out again for
        // the tests that follow.
        Saffrel::favoriteStations().stations().clear();
    }

    // Of two stations only the first, without the duplicate check and
    // without the tool bar's name.
    void aStationDroppedOnAToolBarGetsAButton_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("named");
        // The id list is split at "|". One id gives a button and stores the tool bar's name in the
        // station; for "tb2|tb3" only tb2 gets a button, and its tool bar name stays different.
        QTest::newRow("one station") << "tb1" << "tb1" << true;
        QTest::newRow("two stations") << "tb2|tb3" << "tb2" << false;
    }
    void aStationDroppedOnAToolBarGetsAButton()
    {
        QFETCH(QString, ids);
        QFETCH(QString, added);
        QFETCH(bool, named);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        ToolBarWindow window;
        window.target = window.mainToolBar;
        // Both stations are cached, so the missing button for the second one cannot come from an
        // unknown id.
        for (const QString& id : ids.split(QLatin1Char('|')))
            cachedStation(id);
        QVERIFY(drop(window, stationIdData(ids)));
        QVERIFY(toolbarHolds(added));
        for (const QString& id : ids.split(QLatin1Char('|')))
            QCOMPARE(toolbarHolds(id), id == added);
        // With an empty object name, a station without a tool bar name would compare equal to it
        // and the check below would mean nothing.
        QVERIFY(!window.mainToolBar->objectName().isEmpty());
        QCOMPARE(PresetCache::find(added)->toolbar() == window.mainToolBar->objectName(), named);
    }

    void anUnknownStationOnAToolBarIsReportedAndTheDropEnds()
    {
        ModalBoxHelper boxes;
        ToolBarWindow window;
        window.target = window.mainToolBar;
        // The drop counts as taken although the station is unknown: the tool bar was hit, and the
        // user gets a message instead of a refused drop.
        QVERIFY(drop(window, stationIdData(QStringLiteral("no such station"))));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts().first(), QStringLiteral("Station not found"));
    }

    void aStationDroppedBesideTheToolBarsGoesOn()
    {
        ToolBarWindow window;
        // The station is known, so the refusal below can only come from the missing tool bar;
        // target keeps its null default here.
        cachedStation(QStringLiteral("tb4"));
        QVERIFY(!drop(window, stationIdData(QStringLiteral("tb4"))));
        QVERIFY(!toolbarHolds(QStringLiteral("tb4")));
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
};

VELMORA_TEST_MAIN(TestSaffrelDrops)
#include "test_saffrel_drops.moc"
