/*
 * Loads tracks into a history view and checks the resulting HTML. Each test builds a FilledView,
 * acts on its page by a click or by a command link passed straight to the view, and reads back
 * elements, signals or the calls that a TrackWindow recorded. Clicks are answered through the
 * event loop, so their results are awaited. The history length is a setting shared by the whole
 * application, so it is put back before each test.
 */
#include "player/panes/trackhistoryview.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/trackviewtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace TrackViewTesting;
using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;
using Tracks = WishListTesting::Received<BASS::TrackInfo>;

namespace {

const uint kDefaultHistory = 20;

// A shown view filled with the tracks.
struct FilledView
{
    explicit FilledView(const QList<TrackPtr>& tracks)
        : tracks(tracks)
    {
        view.resize(600, 800);
        // A QVERIFY here would only leave the constructor and let the test run on, so the outcome
        // of the load is kept in filled and each test checks it before reading the page.
        filled = loadPage(view, [&] { view.setTracks(tracks); });
    }

    QString html() const { return view.page()->mainFrame()->toHtml(); }
    // A command link of the page, as its paging bar or a row writes it.
    void follow(LinkCommand command, const QString& argument)
    {
        bool accept = true;
        view.handleCommand(WebBrowserPage::commandLink(command, argument), &accept);
    }

    QList<TrackPtr> tracks;
    TrackHistoryView view;
    bool filled = false;
};

QString bookmarkSelector(const QString& key)
{
    // The key goes into the selector unescaped, which suits plain keys: t2 gives
    // a#urlAddToWishList_t2. A key with characters special to CSS would need escaping.
    return QStringLiteral("a#urlAddToWishList_") + key;
}

} // namespace

// The HTML list of tracks: pages, order, covers, the links of a row and
// text from the streams kept as text.
class TestTrackHistoryView : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each of its data rows, so a length set by
    // one row cannot leak into the next.
    void init() { AppSettings::instance().SetMaxTrackHistory(kDefaultHistory); }

    void pagesFollowTheHistoryLength_data()
    {
        QTest::addColumn<uint>("maxHistory");
        QTest::addColumn<int>("trackCount");
        QTest::addColumn<int>("rowsPerPage");
        QTest::addColumn<int>("pages");
        // The u suffix matters, as a value must have the exact type of its column. A history of 20
        // gives 10 rows a page, so 25 tracks fill pages of 10, 10 and 5.
        QTest::newRow("25 tracks") << 20u << 25 << 10 << 3;
        QTest::newRow("one page") << 20u << 10 << 10 << 1;
        QTest::newRow("history of one") << 1u << 3 << 1 << 3;
        // Even a history of zero leaves one row a page, so three tracks make three pages.
        QTest::newRow("history of none") << 0u << 3 << 1 << 3;
    }

    void pagesFollowTheHistoryLength()
    {
        QFETCH(uint, maxHistory);
        QFETCH(int, trackCount);
        QFETCH(int, rowsPerPage);
        QFETCH(int, pages);
        AppSettings::instance().SetMaxTrackHistory(maxHistory);
        FilledView shown(numberedTracks(trackCount));
        QVERIFY(shown.filled);
        QCOMPARE(shown.view.rowsPerPage(), rowsPerPage);
        QCOMPARE(rowKeys(shown.view).size(), rowsPerPage);
        // The bar has one link for each page, the current one included, and it is there even when
        // a single page holds everything.
        QCOMPARE(shown.view.page()->mainFrame()->findAllElements("table.page a").count(), pages);
    }

    void aLaterPageHoldsItsRowsAndPagesOutsideChangeNothing()
    {
        FilledView shown(numberedTracks(25));
        QVERIFY(shown.filled);
        QVERIFY(loadPage(shown.view, [&] { shown.follow(LinkCommand::Page, "3"); }));
        QCOMPARE(shown.view.currentPage(), 3);
        // Rows run from the newest down, ten a page: t25 to t16, t15 to t6, then the remaining
        // five on page 3.
        QCOMPARE(rowKeys(shown.view), QStringList({"t5", "t4", "t3", "t2", "t1"}));
        QCOMPARE(element(shown.view, "#idTrackName_t5").parent().attribute("class"), QStringLiteral("clsRowOdd"));
        QCOMPARE(element(shown.view, "#idTrackName_t4").parent().attribute("class"), QStringLiteral("clsRowEven"));
        // The paging bar closes the page, where its placeholder stood.
        QVERIFY(!shown.html().contains("{REFRESH}"));
        QCOMPARE(element(shown.view, "body").lastChild().attribute("class"), QStringLiteral("page"));

        const QString before = shown.html();
        // An unchanged document could also come from loading the same page again, so the spy makes
        // sure that no load even began.
        QSignalSpy started(shown.view.page(), &QWebPage::loadStarted);
        shown.follow(LinkCommand::Page, "0");
        shown.follow(LinkCommand::Page, "4");
        QCOMPARE(started.count(), 0);
        QCOMPARE(shown.html(), before);
        QCOMPARE(shown.view.currentPage(), 3);
    }

    void theNewestSongComesFirstAndSongsWithoutArtistHaveNoRow()
    {
        QList<TrackPtr> tracks = numberedTracks(3);
        // The list now runs t1, nameless, t2, t3. The track without a row sits in the middle, so
        // the rows on both sides must still come out in order.
        tracks.insert(1, track("nameless", QString(), "Untitled"));
        FilledView shown(tracks);
        QVERIFY(shown.filled);
        QCOMPARE(rowKeys(shown.view), QStringList({"t3", "t2", "t1"}));
        QCOMPARE(element(shown.view, "#idTrackName_t3").toPlainText(), QStringLiteral("Artist 3 - Song"));
        QCOMPARE(shown.view.tracks().size(), 4);

        QVERIFY(loadPage(shown.view, [&] { shown.view.setTracks({}); }));
        QVERIFY(rowKeys(shown.view).isEmpty());
        QVERIFY(shown.view.tracks().isEmpty());
        QVERIFY(element(shown.view, "table.page").isNull());
    }

    // Keys made in the same second, or one song from two stations, still
    // lead each row's links to its own track.
    void tracksSharingAKeyKeepTheirOwnRows()
    {
        TrackWindow window;
        const QList<TrackPtr> tracks {track(QString(), "First"), track(QString(), "Second"), track("same", "Third"),
                                      track("same", "Fourth")};
        FilledView shown(tracks);
        QVERIFY(shown.filled);
        const QStringList keys = rowKeys(shown.view);
        QCOMPARE(keys.size(), 4);
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 4);
        // The keys read from the page are percent-encoded, whereas follow takes the plain key, so
        // each is decoded first.
        for (const QString& key : keys)
            shown.follow(LinkCommand::SearchGoogle, QUrl::fromPercentEncoding(key.toUtf8()));
        // One call per row, newest first. Had two rows led to the same track, one title would
        // appear twice and another would be absent.
        QCOMPARE(window.calls, QStringList({"google Fourth - Song 1", "google Third - Song 1",
                                            "google Second - Song 1", "google First - Song 1"}));
    }

    void theCoverIsAWebAddressALocalFileOrThePlaceholder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("source");
        QTest::newRow("http") << "http://127.0.0.1:9/c.jpg"
                              << "http://127.0.0.1:9/c.jpg";
        QTest::newRow("https") << "https://127.0.0.1:9/c.jpg"
                               << "https://127.0.0.1:9/c.jpg";
        // An address in the middle of a path does not make a web cover, and a path with no file
        // behind it falls back to the placeholder.
        QTest::newRow("missing file") << "/no/such/folder/http://c.jpg"
                                      << "qrc:/Saffrel/Resources/nocover.png";
        QTest::newRow("no file") << QString() << "qrc:/Saffrel/Resources/nocover.png";
        // The space becomes %20 and the hash %23. Left as it is, the hash would start a URL
        // fragment and cut the file name short.
        QTest::newRow("local file") << "{FOLDER}/a b#1.jpg"
                                    << "{FOLDER}/a%20b%231.jpg";
    }

    void theCoverIsAWebAddressALocalFileOrThePlaceholder()
    {
        QFETCH(QString, file);
        QFETCH(QString, source);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        file.replace("{FOLDER}", folder.path());
        // The folder is known only at run time, so the data rows carry a marker. The input gets
        // the plain path, the expected value the encoded file URL.
        source.replace("{FOLDER}", QUrl::fromLocalFile(folder.path()).toString(QUrl::FullyEncoded));
        QFile picture(folder.filePath("a b#1.jpg"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        // These bytes are no picture, yet src must still name the file: its content does not
        // decide.
        picture.write("not checked");
        picture.close();
        FilledView shown({track("c", "Artist", "Song", file)});
        QVERIFY(shown.filled);
        QCOMPARE(element(shown.view, "img.clsCoverArt").attribute("src"), source);
    }

    void theBookmarkLinkTurnsInPlace()
    {
        TrackWindow window;
        FilledView shown(numberedTracks(3));
        QVERIFY(shown.filled);
        Tracks added(&shown.view, &TrackHistoryView::signal_addToWishList);
        Tracks removed(&shown.view, &TrackHistoryView::signal_removeFromWishList);
        // Stays at zero through both clicks, which shows that the link is changed inside the
        // loaded page and not by building the page again.
        QSignalSpy started(shown.view.page(), &QWebPage::loadStarted);
        const QString selector = bookmarkSelector("t2");
        const QString before = shown.html();
        const QString linkBefore = element(shown.view, selector).toOuterXml();
        QCOMPARE(element(shown.view, selector).toPlainText(), QStringLiteral("Bookmark"));

        clickLink(shown.view, selector);
        QTRY_COMPARE(added.count(), 1);
        // Index 1 is the track with key t2. Comparing pointers shows that the signal carries the
        // very track given to the view, not a copy.
        const BASS::TrackInfo* second = shown.tracks.at(1).data();
        QCOMPARE(added.records, Tracks::Records({second}));
        QVERIFY(second->IsWishList());
        const QWebElement link = element(shown.view, selector);
        QCOMPARE(link.toPlainText(), QStringLiteral("Remove from bookmarks"));
        QCOMPARE(link.attribute("href"), WebBrowserPage::commandLink(LinkCommand::RemoveFromWishList, "t2"));
        // Swapping the old link for the new one in the earlier snapshot must give the present
        // page, so a change anywhere else in the document fails here.
        QCOMPARE(shown.html(), QString(before).replace(linkBefore, link.toOuterXml()));
        QCOMPARE(started.count(), 0);

        clickLink(shown.view, selector);
        QTRY_COMPARE(removed.records, Tracks::Records({second}));
        QVERIFY(!second->IsWishList());
        QCOMPARE(element(shown.view, selector).toPlainText(), QStringLiteral("Bookmark"));
        QCOMPARE(element(shown.view, selector).attribute("href"),
                 WebBrowserPage::commandLink(LinkCommand::AddToWishList, "t2"));
        QCOMPARE(shown.html(), before);
        QCOMPARE(added.count(), 1);
        QCOMPARE(started.count(), 0);
        QVERIFY(window.calls.isEmpty());
    }

    void aSongTheWindowHasBookmarkedOffersItsRemoval()
    {
        TrackWindow window;
        QList<TrackPtr> tracks = numberedTracks(2);
        // Done before the view is filled, since the link texts are read from the first page built.
        window.addSongBookmark(tracks.at(0));
        FilledView shown(tracks);
        QVERIFY(shown.filled);
        QCOMPARE(element(shown.view, bookmarkSelector("t1")).toPlainText(), QStringLiteral("Remove from bookmarks"));
        QCOMPARE(element(shown.view, bookmarkSelector("t2")).toPlainText(), QStringLiteral("Bookmark"));
    }

    void searchLinksAskTheWindowWithTheRowsTrack_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("call");
        QTest::newRow("YouTube") << "img[src$=\"youtube.png\"]"
                                 << "youTube Artist 2 - Song 1";
        QTest::newRow("Google") << "img[src$=\"google.png\"]"
                                << "google Artist 2 - Song 1";
    }

    void searchLinksAskTheWindowWithTheRowsTrack()
    {
        QFETCH(QString, selector);
        QFETCH(QString, call);
        TrackWindow window;
        FilledView shown(numberedTracks(2));
        QVERIFY(shown.filled);
        clickLink(shown.view, "#divAddToWishList_t2 " + selector);
        QTRY_COMPARE(window.calls, QStringList({call}));
    }

    void thePlayPictureOffersTheTrackOrItsArtist()
    {
        TrackWindow window;
        FilledView shown({track("k", "Miles", "So What")});
        QVERIFY(shown.filled);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { shown.follow(LinkCommand::TrackPlayMenu, "k"); }));
        QCOMPARE(menu.texts(), QStringList({"Current track", "Artist tracks"}));
        QVERIFY(menu.run([&] { shown.follow(LinkCommand::TrackPlayMenu, "k"); }, QStringLiteral("Artist tracks")));
        ModalBoxHelper boxes;
        QVERIFY(menu.run([&] { shown.follow(LinkCommand::TrackPlayMenu, "k"); }, QStringLiteral("Current track")));
        QVERIFY(boxes.boxes().isEmpty());
        // From here the window reports that it has no such song. The call is still made, so
        // playSong is recorded twice, and a message box follows.
        window.playFound = false;
        QVERIFY(menu.run([&] { shown.follow(LinkCommand::TrackPlayMenu, "k"); }, QStringLiteral("Current track")));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QStringLiteral("Track not found."));
        QCOMPARE(window.calls, QStringList({"artistTracks Miles", "playSong Miles - So What 1",
                                            "playSong Miles - So What 1"}));
    }

    void unknownKeysAndCommandsDoNothingAndOutsideLinksOpenInTheBrowser()
    {
        TrackWindow window;
        TestSupport::UrlCatcher catcher {{"http", "https"}};
        FilledView shown(numberedTracks(2));
        QVERIFY(shown.filled);
        const QString before = shown.html();
        Tracks added(&shown.view, &TrackHistoryView::signal_addToWishList);
        PopupMenuHelper menu;
        QVERIFY(!menu.run([&] {
            shown.follow(LinkCommand::SearchGoogle, "nope");
            shown.follow(LinkCommand::AddToWishList, "nope");
            shown.follow(LinkCommand::TrackPlayMenu, "nope");
            // This key exists, so here it is the command that the view does not act on.
            shown.follow(LinkCommand::Streams, "t1");
        }));
        QVERIFY(window.calls.isEmpty());
        QCOMPARE(added.count(), 0);

        // Starts as true, so the false checked below must come from handleCommand: the page itself
        // is not to follow the link.
        bool accept = true;
        shown.view.handleCommand("http://example.test/page", &accept);
        QVERIFY(!accept);
        QCOMPARE(catcher.opened, QList<QUrl>({QUrl("http://example.test/page")}));
        QCOMPARE(shown.html(), before);
    }

    // A title from anyone's server: shown as typed, running nothing and
    // filling no placeholder.
    void streamTextsStayText()
    {
        // Joins a tag that would run script when its picture fails to load with two placeholders
        // in braces, so one text tests both escaping and filling.
        const QString hostile = QStringLiteral("<img src=x onerror=alert(1)>{HTML_PATH}{CMD_GOOGLE}");
        auto song = track("h", "Artist", hostile);
        song->SetStation(hostile);
        FilledView shown({song});
        QVERIFY(shown.filled);
        // Equality with the raw text covers both: parsed markup would vanish from the plain text,
        // and a filled placeholder would change it.
        QCOMPARE(element(shown.view, "#idTrackName_h").toPlainText(), QStringLiteral("Artist - ") + hostile);
        QCOMPARE(element(shown.view, "#idTrackName_h").parent().nextSibling().toPlainText(), hostile);
        QVERIFY(element(shown.view, "img[src=\"x\"]").isNull());
        // Plain text leaves out attributes, so the addresses of the page's own pictures and links
        // do not count here.
        QVERIFY(!shown.view.page()->mainFrame()->toPlainText().contains("qrc:"));
        QVERIFY(!shown.view.page()->mainFrame()->toPlainText().contains(kInternalLinkAddress));
    }
};

VELMORA_TEST_MAIN(TestTrackHistoryView)
#include "test_trackhistoryview.moc"
