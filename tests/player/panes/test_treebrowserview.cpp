/*
 * Checks how the web view treats what a page sends it, by driving its slots and its mouse and key
 * events and comparing what reaches the window, the desktop browser, the clipboard or the page. A
 * local server, started once for the class, answers the links that are followed. Most link tests
 * go through clickedLink(), run inside a helper that answers the menu the click may raise, so the
 * answer has to be arranged before the click. Tests that need a real page load it first with
 * showLinkPage(), and those that watch the main window create it before the view.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treebrowserview.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QAction>
#include <QClipboard>
#include <QInputDialog>
#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>

#include <memory>

using TestSupport::HttpRoute;

namespace {

// Written by the link test from its data row and emptied again in cleanup(), so a site set for one
// row does not decide the links of the next.
const QString kPlaylistSiteKey = QStringLiteral("Services/PlaylistSite");

// A shown view holding the page; false when it did not load.
bool showLinkPage(TreeBrowserView& view, const QString& html, const QUrl& base)
{
    view.resize(400, 300);
    view.show();
    // The spy is connected before setHtml(), so a loadFinished sent during that call is counted
    // too. The check for an existing signal then skips the wait, which would otherwise run its
    // full ten seconds for a signal already gone.
    QSignalSpy finished(&view, &QWebView::loadFinished);
    view.setHtml(html, base);
    return !finished.isEmpty() || finished.wait(10000);
}

// The page reports a click on the link; true when the view follows it.
bool clickedLink(TreeBrowserView& view, const QString& link)
{
    // Starts as true, so a false result can only have been written by the slot.
    bool accept = true;
    // The slot is called directly with a request made here, so no page has to be loaded and the
    // result is the view's decision alone. Whether a followed link really loads is tested with a
    // true mouse click further down.
    view.slot_acceptNavigationRequest(view.page()->mainFrame(), QNetworkRequest(QUrl(link)),
                                      QWebPage::NavigationTypeLinkClicked, accept);
    return accept;
}

void answerElementQuestion(TestSupport::DialogAnswers& answers, const QString& selector)
{
    // A null selector means the question is cancelled. An empty but non-null string would not take
    // this branch and would be typed in as the answer.
    if (selector.isNull()) {
        answers.reject();
        return;
    }
    // The selector is captured by value because the function runs when the dialog is up, after
    // answerElementQuestion() has returned.
    answers.acceptAfter([selector](QDialog* dialog) {
        if (auto* input = qobject_cast<QInputDialog*>(dialog))
            input->setTextValue(selector);
    });
}

} // namespace

// The web view of the Currently Playing and Websites panes: what a clicked
// link does, the track list pages, the busy cursor and the status texts.
class TestTreeBrowserView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Takes the session bus address out of this process's environment before anything else is
        // set up. The program folder is likewise set before the settings object is first asked for
        // here.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        AppSettings::instance();
        QVERIFY(m_web.start());
        m_web.route("/p", HttpRoute::text("<p>Followed</p>", "text/html"));
    }

    // The server lives as long as the class, so requests of an earlier test would satisfy
    // waitForRequests(1) at once if they were not cleared.
    void init()
    {
        m_web.clearRequests();
        WishListTesting::forgetKeptPlaylist();
    }
    // Qt Test runs this after every data row, also when a check failed and left the test function
    // early, so the setting is reset in that case too.
    void cleanup() { StorageTest::writeIni(StorageTest::sharedFile(), kPlaylistSiteKey, QString()); }

    void theLinkMenuOffersThreeWaysToOpen()
    {
        TreeBrowserView view;
        QStringList texts;
        // A separator has no text to compare, so it is turned into "-" and its place in the order
        // is checked along with the entries.
        for (const QAction* action : view.linkActions())
            texts << (action->isSeparator() ? QString("-") : action->text());
        QCOMPARE(texts, (QStringList{"Open as link", "Open link in external browser", "-", "Open as radio station"}));
    }

    // Only web links open here or in the desktop browser: a page's "file:"
    // or "javascript:" link never reaches the files or runs.
    void aLinkOpensAsTheMenuChoiceSays_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("playlistSite");
        // "menu" tells whether a popup menu must appear, "followed" what the accept flag must be,
        // "opened" what goes to the desktop browser and "calls" what the main window is asked to
        // do.
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::addColumn<QStringList>("calls");
        // The test function replaces {WEB} with the server's address without its trailing slash,
        // so "{WEB}/p" keeps a single slash before the path.
        const QString web = "{WEB}/p";
        QTest::newRow("as link") << web << "Open as link" << "" << true << true << QList<QUrl>() << QStringList();
        QTest::newRow("dismissed") << web << "" << "" << true << true << QList<QUrl>() << QStringList();
        QTest::newRow("desktop browser") << "http://h/p" << "Open link in external browser" << "" << true << false
                                         << QList<QUrl>{QUrl("http://h/p")} << QStringList();
        QTest::newRow("radio station") << web << "Open as radio station" << "" << true << false << QList<QUrl>()
                                       << QStringList{"connect {WEB}/p"};
        // A link on the playlist site is followed without asking. The choice is given although no
        // menu is expected: it would send the link to the desktop browser if a menu did appear.
        QTest::newRow("playlist site") << web << "Open link in external browser" << "127.0.0.1" << false << true
                                       << QList<QUrl>() << QStringList();
        QTest::newRow("playlist subdomain") << "http://www.lists.example/p" << "" << "lists.example" << false
                                            << true << QList<QUrl>() << QStringList();
        QTest::newRow("another site's name inside") << "http://lists.example.evil/p" << "" << "lists.example"
                                                    << true << true << QList<QUrl>() << QStringList();
        // Six rows, two addresses with three choices each. No menu may appear, so the refusal must
        // be the same whichever entry stands ready to be chosen.
        for (const char* choice : {"Open as link", "Open link in external browser", "Open as radio station"}) {
            QTest::addRow("script, %s", choice)
                << "javascript:x" << choice << "" << false << false << QList<QUrl>() << QStringList();
            QTest::addRow("file, %s", choice)
                << "file:///etc/passwd" << choice << "" << false << false << QList<QUrl>() << QStringList();
        }
    }

    void aLinkOpensAsTheMenuChoiceSays()
    {
        QFETCH(QString, link);
        QFETCH(QString, choice);
        QFETCH(QString, playlistSite);
        QFETCH(bool, menu);
        QFETCH(bool, followed);
        QFETCH(QList<QUrl>, opened);
        QFETCH(QStringList, calls);
        const QString web = m_web.url().toString(QUrl::StripTrailingSlash);
        link.replace("{WEB}", web);
        calls.replaceInStrings("{WEB}", web);
        StorageTest::writeIni(StorageTest::sharedFile(), kPlaylistSiteKey, playlistSite);
        RecordingWindow window;
        // The catcher is also given "file" and "javascript", so an attempt to open such a link is
        // recorded and fails the comparison with the empty list.
        TestSupport::UrlCatcher catcher({"http", "https", "file", "javascript"});
        TreeBrowserView view;
        QSignalSpy saved(&view, &TreeBrowserView::signal_saveLink);
        TestSupport::PopupMenuHelper menuHelper;
        bool accept = false;

        // The click runs inside run(), which picks the named entry and reports whether a menu came
        // up. The lambda has set accept by the time run() returns.
        QCOMPARE(menuHelper.run([&] { accept = clickedLink(view, link); }, choice), menu);

        QCOMPARE(accept, followed);
        QCOMPARE(catcher.opened, opened);
        QCOMPARE(window.calls, calls);
        // The radio station row has one call and the others none, so this asks for exactly one
        // signal there and for silence everywhere else.
        QCOMPARE(saved.size(), calls.size());
        if (!calls.isEmpty())
            QCOMPARE(saved.first().first().toUrl(), QUrl(link));
    }

    // The click comes from the page; the followed link loads in the view.
    void aClickedLinkWhoseMenuIsDismissedLoads()
    {
        RecordingWindow window;
        TreeBrowserView view;
        const QString link = m_web.url().toString(QUrl::StripTrailingSlash) + "/p";
        // The large font gives the link a box that is easy to hit. Its centre is taken from the
        // laid out page, which is why the page must be loaded before the geometry is read.
        QVERIFY(showLinkPage(view, QString("<a id='l' href='%1' style='font-size:40px'>Link</a>").arg(link),
                             m_web.url()));
        const QPoint centre = view.page()->mainFrame()->findFirstElement("#l").geometry().center();
        TestSupport::PopupMenuHelper menuHelper;
        QVERIFY(menuHelper.run([&] { QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre); }));
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(m_web.lastRequest().path(), QByteArray("/p"));
        // The request reaches the server before the answer is laid out in the view, so the text is
        // polled for and not compared at once.
        QTRY_COMPARE(view.page()->mainFrame()->toPlainText(), QString("Followed"));
    }

    // The page lists the songs after its heading and "#", as a table.
    void aTrackListLinkHandsThePagesSongsToThePlaylist_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("songs");
        QTest::addColumn<QStringList>("boxes");
        // The fields are separated by tabs. The expected name joins the third and the second:
        // "Air", "Sexy Boy", "Moon Safari" gives "Moon Safari - Sexy Boy".
        QTest::newRow("track list") << "Track (click for lyrics)#Air\tSexy Boy\tMoon Safari\n"
                                    << QStringList{"Moon Safari - Sexy Boy"} << QStringList();
        QTest::newRow("no track list") << "Air\tSexy Boy\tMoon Safari\n" << QStringList()
                                       << QStringList{"Click view first"};
    }

    void aTrackListLinkHandsThePagesSongsToThePlaylist()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, songs);
        QFETCH(QStringList, boxes);
        // A real window with its panes is used here, because the songs have to arrive in an actual
        // playlist pane and the current pane has to change.
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        auto* playlist = qobject_cast<TreeArtistPlaylistFrame*>(window.playlistPane());
        QVERIFY(playlist);
        // Starting on another pane makes the switch to the playlist visible, and a known clipboard
        // text shows whether the click replaced it. Without a track list both must stay as set
        // here.
        window.showPane(TreeTabsFrame::CurrentlyPlayingPane, false);
        QApplication::clipboard()->setText("before");
        TreeBrowserView view;
        // Inside "pre" the tabs and line ends survive. Elsewhere HTML would fold them into spaces
        // and the fields could no longer be told apart.
        QVERIFY(showLinkPage(view, "<pre>" + page.toHtmlEscaped() + "</pre>", QUrl()));
        // Read before the click, since this whole text is what the clipboard must hold after a
        // successful one.
        const QString shown = view.page()->mainFrame()->toPlainText();
        TestSupport::ModalBoxHelper boxHelper;

        QVERIFY(!clickedLink(view, "spotify:track:6rqhFgbbKwnb9MLmUQDhG6"));

        QCOMPARE(boxHelper.texts(), boxes);
        QStringList added;
        for (const auto& track : playlist->tracks())
            added << track->GetArtistTitle(false);
        QCOMPARE(added, songs);
        QCOMPARE(window.currentPaneType(),
                 int(songs.isEmpty() ? TreeTabsFrame::CurrentlyPlayingPane : TreeTabsFrame::PlaylistPane));
        QCOMPARE(QApplication::clipboard()->text(), songs.isEmpty() ? QString("before") : shown);
    }

    // The element's text comes from the page: shown as it is.
    void ctrlOnALinkShowsAnElementOfThePage_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("menu");
        // Once an element was asked for, found or not, the link menu stays away. Cancelling the
        // question leads on to the menu, as for a click without Ctrl.
        QTest::newRow("found") << "h1" << QStringList{"Head <b>bold</b>"} << false;
        QTest::newRow("not found") << "nope" << QStringList{"nope not found"} << false;
        QTest::newRow("cancelled") << QString() << QStringList() << true;
    }

    void ctrlOnALinkShowsAnElementOfThePage()
    {
        QFETCH(QString, selector);
        QFETCH(QStringList, boxes);
        QFETCH(bool, menu);
        RecordingWindow window;
        TreeBrowserView view;
        QVERIFY(showLinkPage(view, "<h1>Head &lt;b&gt;bold&lt;/b&gt;</h1><a href='http://h/p'>Link</a>", QUrl()));
        TestSupport::DialogAnswers answers;
        answerElementQuestion(answers, selector);
        TestSupport::ModalBoxHelper boxHelper;
        TestSupport::PopupMenuHelper menuHelper;
        bool accept = false;

        // The navigation request carries no modifiers, so Ctrl has to be pressed beforehand and
        // held until the click is done. A full key click would have released it too early.
        QTest::keyPress(&view, Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(menuHelper.run([&] { accept = clickedLink(view, "http://h/p"); }), menu);
        QTest::keyRelease(&view, Qt::Key_Control, Qt::NoModifier);

        QCOMPARE(answers.seen(), QStringList{"QInputDialog: Element | Text"});
        QCOMPARE(boxHelper.texts(), boxes);
        QVERIFY(accept);
    }

    // The words as the wiki page showed them, on the program's own page.
    void aLyricsPageShowsItsWordsAsThePageDid_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        // Line ends and indents of the source count as spaces, and the break comes from the tag
        // alone. Two such tags in a row give the empty line of the verse gap below.
        QTest::newRow("source lines and indents") << "\n  One\n  <br>\n  Two <i>in</i> italics \n" << "One\nTwo in italics";
        QTest::newRow("a verse gap") << "A<br><br/>B" << "A\n\nB";
        QTest::newRow("blocks") << "<p>A</p><p>B</p><div><div>C</div></div>" << "A\nB\nC";
        QTest::newRow("markup spelt out") << "&lt;script&gt; &amp; more" << "<script> & more";
        // The "<" and ">" inside the script, the style and the comment must not be taken for tags:
        // all three go as a whole and "A" and "B" meet.
        QTest::newRow("scripts, styles, comments")
            << "A<script>if (a<b) x('<i>');</script><style>p>b{}</style><!-- <b> -->B" << "AB";
        // The words of the inner block are dropped, but the line break before it stays, hence the
        // final "\n".
        QTest::newRow("ring-tone offer") << "La<br>Lu<div class='rtMatcher'>Ring me</div>" << "La\nLu\n";
    }

    void aLyricsPageShowsItsWordsAsThePageDid()
    {
        QFETCH(QString, box);
        QFETCH(QString, shown);
        TreeBrowserView view;
        view.setHtml("<p>Menu</p><div class='lyricbox'>" + box + "</div><p>Footer</p>", QUrl("http://127.0.0.1:9/"));
        // The wiki page is replaced by one without this block, so its absence shows that the
        // exchange is done. The menu and footer around the block must be gone as well.
        QTRY_VERIFY(view.page()->mainFrame()->findFirstElement("div.lyricbox").isNull());
        QCOMPARE(view.page()->mainFrame()->toPlainText(), shown);
    }

    // One busy cursor however the loads overlap, none once they ended.
    void theBusyCursorLastsWhileAPageLoads_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("start, end") << QStringList{"start", "end"};
        // Qt stacks override cursors. Were one pushed for each start, the single end would leave
        // one behind and the last check would fail.
        QTest::newRow("start, start, end") << QStringList{"start", "start", "end"};
        QTest::newRow("start, end, end") << QStringList{"start", "end", "end"};
        QTest::newRow("start, deleted") << QStringList{"start", "delete"};
    }

    void theBusyCursorLastsWhileAPageLoads()
    {
        QFETCH(QStringList, steps);
        // Held by pointer so that the "delete" step can destroy the view in the middle of a load,
        // where its destructor has to take the cursor back.
        auto view = std::make_unique<TreeBrowserView>();
        for (const QString& step : steps) {
            if (step == "start") {
                view->slot_LoadStarted();
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            } else if (step == "end") {
                view->slot_LoadFinished(true);
            } else {
                view.reset();
            }
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void theLoadTextsReachTheStatusBar_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a text") << QStringList{"Done"} << QStringList{"Done"};
        // An empty text is not passed on, so the window still has the one entry "Done" and is not
        // blanked.
        QTest::newRow("then an empty one") << QStringList{"Done", ""} << QStringList{"Done"};
        QTest::newRow("only an empty one") << QStringList{""} << QStringList();
    }

    void theLoadTextsReachTheStatusBar()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, shown);
        RecordingWindow window;
        TreeBrowserView view;
        for (const QString& text : texts)
            view.slot_StatusBarMessage(text);
        QCOMPARE(window.statusTexts, shown);
        // Builds one zero for each text shown: every message must be sent with timeout 0, which in
        // a Qt status bar means it stays until replaced.
        QCOMPARE(window.statusTimeouts, QVector<int>(shown.size(), 0).toList());
        // Adds the entry that last() reads. In the row with only an empty text the list has had
        // none until now.
        view.slot_loadProgress(40);
        QCOMPARE(window.statusTexts.last(), QString("Loading (40%)"));
    }

private:
    TestSupport::LocalHttpServer m_web;
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it, or
// its meta-object would be missing when linking.
VELMORA_TEST_MAIN(TestTreeBrowserView)
#include "test_treebrowserview.moc"
