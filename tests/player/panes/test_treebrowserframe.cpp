/*
 * Checks the pane that shows the playing track in a bar beside a web page, from the track text
 * down to the requests it causes and the page that results. A text given to the bar is split into
 * artist and title; its buttons then lead to the lyrics wiki, the artist's wiki page, the Music
 * pane or a Google search. The services are replaced by one local server, whose addresses are set
 * once before the first test and whose request list is emptied before every test. Results that
 * arrive over the network or through the web view are awaited, while headers and button texts are
 * checked at once.
 */
#include "bassqt/lastfm.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/panelheader.h"
#include "player/music/lastfmtracks.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treebrowserinfo.h"
#include "player/panes/treebrowserview.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTimer>
#include <QUrlQuery>
#include <QWebFrame>

using TestSupport::HttpRoute;

namespace {

// Path of the lyrics query on the local server. init() gives it a "Not found" answer, and a test
// that needs lyrics replaces that route.
const QByteArray kBrowserWikiApi = "/api.php";

// Builds the wiki's XML answer. Both values go in as they are, so a caller must pass text that is
// already valid inside XML.
QByteArray browserWikiAnswer(const QByteArray& lyrics, const QByteArray& url)
{
    return "<?xml version=\"1.0\"?><LyricsResult><lyrics>" + lyrics + "</lyrics><url>" + url
           + "</url></LyricsResult>";
}

// Returns the page's visible text without markup. Calling it with frame.view() makes the view if
// there is none yet, so it cannot be used to prove that no page was asked for.
QString shownText(TreeBrowserView* view)
{
    return view->page()->mainFrame()->toPlainText();
}

// Answers the next track question with the text, or cancels it.
void answerTrackQuestion(const QString& text, bool ok)
{
    // The question is modal and blocks its caller, so this has to be called beforehand. The zero
    // timer then fires inside the dialog's own event loop. The text is captured by value because
    // the caller's string may be gone by then.
    QTimer::singleShot(0, [text, ok] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Track"));
        dialog->setTextValue(text);
        // Both branches close the dialog; left open, it would keep the blocked caller from
        // returning.
        ok ? dialog->accept() : dialog->reject();
    });
}

// The artist lists of the Music pane, empty for the artist named.
HttpRoute browserArtistLists()
{
    HttpRoute route;
    // The answer is picked by the method name in the query, since both lists are asked for on the
    // same path. Other methods get a 404.
    route.handler = [](const TestSupport::HttpRequest& request) {
        const QByteArray query = request.query();
        if (query.contains("artist.gettoptracks"))
            return HttpRoute::text("<lfm status=\"ok\"><toptracks artist=\"Air\"></toptracks></lfm>", "text/xml");
        if (query.contains("artist.gettopalbums"))
            return HttpRoute::text("<lfm status=\"ok\"><topalbums artist=\"Air\"></topalbums></lfm>", "text/xml");
        return HttpRoute::withStatus(404);
    };
    return route;
}

// The artists each Last.fm method was asked for, as "method artist".
QStringList browserArtistRequests(const TestSupport::LocalHttpServer& server)
{
    QStringList asked;
    for (const TestSupport::HttpRequest& request : server.requests()) {
        const QUrlQuery query(QString::fromUtf8(request.query()));
        // Requests without a method, such as those to the lyrics wiki, are left out. A query with
        // method=artist.gettoptracks and artist=Name%20Two becomes "artist.gettoptracks Name Two".
        if (query.hasQueryItem("method"))
            asked << query.queryItemValue("method") + " " + query.queryItemValue("artist", QUrl::FullyDecoded);
    }
    return asked;
}

// "artist|song" of a request to the lyrics wiki.
QString wikiSong(const TestSupport::HttpRequest& request)
{
    // Full decoding turns "Daft%20Punk" back into "Daft Punk", so tests can compare plain names.
    // The bar between the parts keeps an empty artist or song visible.
    const QUrlQuery query(QString::fromUtf8(request.query()));
    return query.queryItemValue("artist", QUrl::FullyDecoded) + "|" + query.queryItemValue("song", QUrl::FullyDecoded);
}

QStringList browserButtonTexts(const TreeBrowserInfo& info)
{
    QStringList texts;
    for (const QPushButton* button : info.buttons())
        texts << button->text();
    return texts;
}

} // namespace

// The Currently Playing pane: its bar of the playing track beside the page
// that shows what the bar asks for.
class TestTreeBrowserFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without this variable the tests do not find the desktop's session bus through their
        // environment.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The program folder is set before the settings are first used, so that they start from
        // the portable test folder.
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        // The settings' first use sets the service addresses: the test's come after.
        AppSettings::instance();
        // The server has to run before its address is read; the lines below hand that address to
        // the settings and the services.
        QVERIFY(m_web.start());
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/LyricsWiki"), m_web.url().toString());
        // The trailing slash is dropped because the paths joined to this base begin with one.
        const QString base = m_web.url().toString(QUrl::StripTrailingSlash);
        BASS::LastFM::setServiceUrls(base, base);
        LastFMTracks::setDiscoveryServices({QStringLiteral("key"), base, QStringLiteral("key")});
        m_web.route("/2.0/", browserArtistLists());
    }

    // Qt Test calls this before every test and every data row. Emptying the request list lets
    // waitForRequests(1) and lastRequest() see only the current row's traffic, and setting the
    // wiki route again undoes the answer a former test put there.
    void init()
    {
        m_web.clearRequests();
        m_web.route(kBrowserWikiApi, HttpRoute::text(browserWikiAnswer("Not found", ""), "text/xml"));
    }

    void theBarStandsLeftOfTheTitledPage()
    {
        TreeBrowserFrame frame;
        QCOMPARE(frame.objectName(), QString("TreeBrowserFrame"));
        // The outer frame has no header of its own; the title belongs to the page frame on the
        // right, whose header the lyrics and artist tests read.
        QVERIFY(!frame.header());
        QSplitter* splitter = frame.splitter();
        QVERIFY(splitter);
        QCOMPARE(splitter->objectName(), QString("TreeBrowserFrameSplitter"));
        QCOMPARE(splitter->orientation(), Qt::Horizontal);
        QCOMPARE(splitter->widget(0), frame.info());
        QCOMPARE(splitter->widget(1), frame.pageFrame());
        QCOMPARE(frame.pageFrame()->objectName(), QString("TreeBaseBrowserFrame"));
        QVERIFY(frame.pageFrame()->header());

        TreeBrowserInfo* info = frame.info();
        QCOMPARE(info->objectName(), QString("TreeBrowserInfo"));
        QCOMPARE(info->splitter()->orientation(), Qt::Vertical);
        QCOMPARE(info->splitter()->widget(0), info->titleFrame());
        // The casts to QWidget* are needed because QCOMPARE wants both sides to have the same
        // type.
        QCOMPARE(info->splitter()->widget(1), static_cast<QWidget*>(info->coverLabel()));
        QCOMPARE(info->titleFrame()->centerWidget(), static_cast<QWidget*>(frame.infoLabel()));
        // Without a track the buttons carry only their bare names. Their order matters to the
        // other tests, which pick them by position: 0 lyrics, 1 tracks, 2 albums, 3 artist
        // information, 4 Google.
        QCOMPARE(browserButtonTexts(*info),
                 QStringList({"Lyrics", "Tracks", "Albums", "Artist Information", "Google"}));
        for (QPushButton* button : info->buttons()) {
            QCOMPARE(button->parentWidget(), static_cast<QWidget*>(frame.infoLabel()));
            QVERIFY(!button->icon().isNull());
        }
    }

    // The first web view starts the web engine: the window's start makes
    // every pane, so the view waits until something shows a page.
    void theViewIsMadeOnFirstUseAsThePagesContent()
    {
        TreeBrowserFrame frame;
        // The view is looked up as a child here because calling view() would create it. The second
        // view() call below must return the same object, not a new one.
        QVERIFY(!frame.findChild<TreeBrowserView*>());
        TreeBrowserView* view = frame.view();
        QCOMPARE(frame.view(), view);
        QCOMPARE(frame.pageFrame()->centerWidget(), static_cast<QWidget*>(view));
        view->showBody(QStringLiteral("<b>Searching...</b>"));
        // The body is rendered after showBody returns, so the text is polled for.
        QTRY_COMPARE(view->page()->mainFrame()->toPlainText(), QString("Searching..."));
    }

    void aTrackTextSetsArtistAndTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::newRow("artist and title") << "Miles Davis - So What" << "Miles Davis" << "So What";
        // The test sets "Someone - Blue" before each row's text, which is where "Blue" comes from:
        // a text without " - " replaces the artist and leaves the former title alone.
        QTest::newRow("no separator keeps the title") << "Coltrane" << "Coltrane" << "Blue";
        // Only the first " - " separates, so "A - B - C" gives artist "A" and title "B - C". A
        // hyphen without spaces, as in "Jay-Z", does not separate at all.
        QTest::newRow("the rest is the title") << "A - B - C" << "A" << "B - C";
        QTest::newRow("spaces trimmed") << " A  -  B " << "A" << "B";
        QTest::newRow("hyphen in a name") << "Jay-Z" << "Jay-Z" << "Blue";
    }

    void aTrackTextSetsArtistAndTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        TreeBrowserFrame frame;
        // Gives the bar an old artist and title, so that the row's text shows which of the two it
        // replaces.
        frame.setTrackText(QStringLiteral("Someone - Blue"));
        frame.setTrackText(text);
        QCOMPARE(frame.info()->artist(), artist);
        QCOMPARE(frame.info()->title(), title);
        QCOMPARE(frame.info()->titleFrame()->headerText(), artist + " - " + title);
    }

    void theButtonsNameTheTrackWithTheirAmpersandsShown()
    {
        TreeBrowserFrame frame;
        frame.setTrackText(QStringLiteral("Simon & Garfunkel - Cecilia & Me"));
        const QList<QPushButton*>& buttons = frame.info()->buttons();
        // In a button's text Qt reads a single & as the mark of a shortcut letter and does not
        // draw it, so the names are put in with it doubled. The header of the title frame takes
        // the text unchanged.
        QCOMPARE(buttons.at(0)->text(), QString("Lyrics for Simon && Garfunkel - Cecilia && Me"));
        QCOMPARE(buttons.at(3)->text(), QString("Artist Information for Simon && Garfunkel"));
        QCOMPARE(buttons.at(4)->toolTip(), QString("Google for Simon && Garfunkel"));
        QCOMPARE(frame.info()->titleFrame()->headerText(), QString("Simon & Garfunkel - Cecilia & Me"));
    }

    void lyricsAreAskedForOnlyWithArtistAndTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("request");
        QTest::addColumn<bool>("asked");
        // Three things have to hold for a request: the flag is set, and neither artist nor title
        // is empty. " - B" has a title but an empty artist, so nothing is sent.
        QTest::newRow("requested") << "A - B" << true << true;
        QTest::newRow("not requested") << "A - B" << false << false;
        QTest::newRow("no title") << "A" << true << false;
        QTest::newRow("empty artist") << " - B" << true << false;
    }

    void lyricsAreAskedForOnlyWithArtistAndTitle()
    {
        QFETCH(QString, text);
        QFETCH(bool, request);
        QFETCH(bool, asked);
        // The bar is tested alone, without the frame, so the signal can be counted without a wiki
        // request following it.
        TreeBrowserInfo info;
        QSignalSpy lyrics(&info, &TreeBrowserInfo::signal_Lyrics);
        info.setTrackText(text, request);
        QCOMPARE(lyrics.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(lyrics.first(), QVariantList({"A", "B"}));
    }

    // Bracketed parts such as "(Live)" would make the wiki miss the song.
    void theLyricsButtonAsksTheWikiForTheTrack()
    {
        TreeBrowserFrame frame;
        frame.setTrackText(QStringLiteral("Daft Punk (Live) - One More Time (Remix)"));
        frame.info()->buttons().at(0)->click();
        // The header already shows the shortened names, "Daft Punk (Live)" as "Daft Punk" and "One
        // More Time (Remix)" as "One More Time", before an answer has come.
        QCOMPARE(frame.pageFrame()->headerText(), QString("Daft Punk - One More Time"));
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(m_web.lastRequest().target,
                 QByteArray("/api.php?artist=Daft%20Punk&song=One%20More%20Time&fmt=xml"));
        // The "Not found" answer that init() set for the wiki appears on the page as "Nothing
        // found".
        QTRY_COMPARE(shownText(frame.view()), QString("Nothing found"));
    }

    void foundLyricsAreShownOnThePage()
    {
        const QByteArray page = "/wiki/Daft_Punk:One_More_Time";
        // Lyrics take two steps: the wiki's answer holds only an extract and the address of the
        // full page, which is then fetched. The extract is "One more" and the page says "One more
        // time", so the text checked below can only come from the second step.
        m_web.route(kBrowserWikiApi,
                    HttpRoute::text(browserWikiAnswer("One more", m_web.url().toString(QUrl::StripTrailingSlash).toUtf8() + page),
                                    "text/xml"));
        // The words stand in the lyric box between an empty inner div and a comment; neither of
        // these leaves a trace in the shown text.
        m_web.route(page, HttpRoute::text("<div class='lyricbox'><div></div>One more time<!-- end -->", "text/html"));
        TreeBrowserFrame frame;
        frame.setTrackText(QStringLiteral("Daft Punk - One More Time"));
        frame.info()->buttons().at(0)->click();
        QTRY_COMPARE(shownText(frame.view()), QString("One more time"));
    }

    // Bracketed suffixes would make the service miss the artist; a name
    // that starts with a bracket is left whole.
    void theMusicButtonsShowTheArtistInTheMusicPane_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("boxes");
        // The button column is a position in the bar, 1 for tracks and 2 for albums. An empty
        // "asked" means that no artist request may be sent; the last column lists the message
        // boxes expected.
        QTest::newRow("tracks") << "Air" << "La Femme" << 1 << "artist.gettoptracks Air" << QStringList();
        QTest::newRow("albums") << "Air" << "La Femme" << 2 << "artist.gettopalbums Air" << QStringList();
        QTest::newRow("suffix cut") << "Name (Live)" << "" << 1 << "artist.gettoptracks Name" << QStringList();
        QTest::newRow("leading bracket kept")
            << "(Live) Name" << "" << 1 << "artist.gettoptracks (Live) Name" << QStringList();
        QTest::newRow("tracks without artist") << "" << "T" << 1 << "" << QStringList{"Nothing found"};
        QTest::newRow("albums without artist") << "" << "T" << 2 << "" << QStringList{"Nothing found"};
        // With neither artist nor title the click does nothing, not even show the box that a title
        // without an artist brings up.
        QTest::newRow("no track") << "" << "" << 1 << "" << QStringList();
    }

    void theMusicButtonsShowTheArtistInTheMusicPane()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(int, button);
        QFETCH(QString, asked);
        QFETCH(QStringList, boxes);
        // A real main window is needed here because the click has to switch from one of its panes
        // to another.
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        auto* pane = qobject_cast<TreeBrowserFrame*>(window.currentlyPlayingFrame());
        auto* music = qobject_cast<TreeArtistTracksFrame*>(window.musicPane());
        QVERIFY(pane && music);
        // Brings the playing pane to the front, so that a later change of the current pane can
        // only come from the click.
        window.showPane(TreeTabsFrame::CurrentlyPlayingPane, false);
        // The false keeps the bar from asking for lyrics, so the click is what causes the requests
        // under test.
        pane->info()->setTrackText(artist + " - " + title, false);
        TestSupport::ModalBoxHelper boxHelper;

        pane->info()->buttons().at(button)->click();

        // Comparing with the row's list also covers the successful rows, where no box may have
        // appeared.
        QCOMPARE(boxHelper.texts(), boxes);
        if (asked.isEmpty()) {
            QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::CurrentlyPlayingPane));
            QCOMPARE(browserArtistRequests(m_web), QStringList());
            return;
        }
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::MusicPane));
        QTRY_VERIFY(browserArtistRequests(m_web).contains(asked));
        // Everything after the first space is the artist: "artist.gettoptracks (Live) Name" gives
        // "(Live) Name".
        QCOMPARE(music->currentArtist(), asked.section(' ', 1, -1));
        // Lets the downloads end before the window and its panes go out of scope.
        QTRY_VERIFY(!music->isDownloading());
    }

    void theGoogleButtonSearchesTheArtist_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QStringList>("calls");
        // The bar's own artist wins over the playing one, so "Air - " searches for Air while Moby
        // plays.
        QTest::newRow("artist") << "Air - " << "Moby" << QStringList{"searchGoogle Air 1"};
        QTest::newRow("suffix cut") << "Air (Live) - T" << "" << QStringList{"searchGoogle Air 1"};
        // A title without an artist falls back on the playing artist. With neither artist nor
        // title nothing is searched, even though Moby plays.
        QTest::newRow("the playing artist") << " - T" << "Moby" << QStringList{"searchGoogle Moby 1"};
        QTest::newRow("no artist at all") << " - T" << "" << QStringList();
        QTest::newRow("no track") << " - " << "Moby" << QStringList();
    }

    void theGoogleButtonSearchesTheArtist()
    {
        QFETCH(QString, text);
        QFETCH(QString, playing);
        QFETCH(QStringList, calls);
        RecordingWindow window;
        // The playing artist is set apart from the track text, so the call shows which of the two
        // was used.
        window.playing = playing;
        TreeBrowserFrame frame;
        frame.setTrackText(text);
        frame.info()->buttons().at(4)->click();
        QCOMPARE(window.calls, calls);
    }

    void artistInformationWithoutAnArtistOpensThePlayingArtistsPage()
    {
        RecordingWindow window;
        window.playing = QStringLiteral("Moby");
        // Only the playing artist's page is given a route, so its text can appear only if the
        // missing artist was filled in with "Moby".
        m_web.route("/music/Moby/+wiki", HttpRoute::text("<p>About Moby</p>", "text/html"));
        TreeBrowserFrame frame;
        frame.setTrackText(QStringLiteral(" - Porcelain"));
        frame.info()->buttons().at(3)->click();
        QCOMPARE(frame.pageFrame()->headerText(), QString("Moby"));
        QTRY_COMPARE(shownText(frame.view()), QString("About Moby"));
    }

    // A lyrics or artist request would show its page in the view.
    void withoutATrackTheButtonsAskNothing()
    {
        TreeBrowserFrame frame;
        for (QPushButton* button : frame.info()->buttons())
            button->click();
        // findChild is used because frame.view() would itself make the view whose absence is
        // checked.
        QVERIFY(!frame.findChild<TreeBrowserView*>());
        QCOMPARE(frame.pageFrame()->headerText(), QString());
    }

    void lyricsWithoutASongAskForOne_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("answered") << true;
        QTest::newRow("cancelled") << false;
    }

    void lyricsWithoutASongAskForOne()
    {
        QFETCH(bool, ok);
        TreeBrowserFrame frame;
        // Queued before the slot is called, since the slot does not return until the question is
        // closed. The answer is split at the first " - ", so the artist is "Jay-Z" and the song
        // "Big Pimpin - Live".
        answerTrackQuestion(QStringLiteral("Jay-Z - Big Pimpin - Live"), ok);
        frame.slot_Lyrics(QString(), QString());
        // Cancelling ends the lookup at once: the header stays empty and no song is taken over.
        if (!ok) {
            QCOMPARE(frame.pageFrame()->headerText(), QString());
            return;
        }
        QCOMPARE(frame.pageFrame()->headerText(), QString("Jay-Z - Big Pimpin - Live"));
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(m_web.lastRequest().target,
                 QByteArray("/api.php?artist=Jay-Z&song=Big%20Pimpin%20-%20Live&fmt=xml"));
    }

    // Rows: the request's artist and title; the song that plays; the
    // header and the artist and song the wiki is asked for.
    void lyricsTakeWhatIsMissingFromThePlayingSong_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("asked");
        // A playing title is used whole, with its "(Live)", unlike the texts behind the lyrics
        // button, whose brackets are cut.
        QTest::newRow("nothing given") << "" << "" << "Air|Sexy Boy (Live)" << "Air - Sexy Boy (Live)"
                                       << "Air|Sexy Boy (Live)";
        // Only the missing half is filled in: the artist "Air" comes from the playing song, while
        // the given title "Playground Love" replaces "Sexy Boy".
        QTest::newRow("a title given") << "" << "Playground Love" << "Air|Sexy Boy" << "Air - Playground Love"
                                       << "Air|Playground Love";
        QTest::newRow("both given") << "Moby" << "Porcelain" << "Air|Sexy Boy" << "Moby - Porcelain"
                                    << "Moby|Porcelain";
    }

    void lyricsTakeWhatIsMissingFromThePlayingSong()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, playing);
        QFETCH(QString, header);
        QFETCH(QString, asked);
        RecordingWindow window;
        // Tells the pane that a song is playing; the artist and title below are the two halves of
        // the row's "Air|Sexy Boy".
        window.streamCurrent = true;
        window.playing = playing.section('|', 0, 0);
        window.playingTitle = playing.section('|', 1);
        TreeBrowserFrame frame;
        // No question is asked; one asked all the same is cancelled.
        bool questioned = false;
        // If a question did open, this timer would fire in its event loop and close it, so the
        // test fails instead of hanging. Without a question it finds no dialog and does nothing.
        QTimer::singleShot(0, &frame, [&questioned] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                questioned = true;
                dialog->reject();
            }
        });
        frame.slot_Lyrics(artist, title);
        QVERIFY(!questioned);
        QCOMPARE(frame.pageFrame()->headerText(), header);
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(wikiSong(m_web.lastRequest()), asked);
    }

    // With Ctrl held the question offers the playing song, whatever was asked.
    void lyricsWithCtrlHeldAskWithThePlayingSong_data()
    {
        QTest::addColumn<bool>("streamCurrent");
        QTest::addColumn<QString>("offered");
        QTest::newRow("a song plays") << true << "Air - Sexy Boy";
        // The window still names Air and "Sexy Boy" in this row, but with streamCurrent false the
        // question must start out empty.
        QTest::newRow("nothing plays") << false << "";
    }

    void lyricsWithCtrlHeldAskWithThePlayingSong()
    {
        QFETCH(bool, streamCurrent);
        QFETCH(QString, offered);
        RecordingWindow window;
        window.streamCurrent = streamCurrent;
        window.playing = "Air";
        window.playingTitle = "Sexy Boy";
        TreeBrowserFrame frame;
        QString shown;
        QTimer::singleShot(0, &frame, [&shown] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The offered text is read before it is overwritten, as the dialog is gone once the
            // slot has returned.
            shown = dialog->textValue();
            dialog->setTextValue(QStringLiteral("Moby - Porcelain"));
            dialog->accept();
        });
        // The simulated press makes Ctrl count as held while the slot runs. It is released right
        // after, so the modifier does not carry over into later tests.
        QTest::keyPress(&frame, Qt::Key_Control, Qt::ControlModifier);
        frame.slot_Lyrics(QStringLiteral("Daft Punk"), QStringLiteral("One More Time"));
        QTest::keyRelease(&frame, Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(shown, offered);
        // The answer typed into the question wins over both the arguments of the slot and the
        // playing song.
        QCOMPARE(frame.pageFrame()->headerText(), QString("Moby - Porcelain"));
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(wikiSong(m_web.lastRequest()), QString("Moby|Porcelain"));
    }

    void artistInformationOpensTheArtistsWikiPage()
    {
        // The route uses the encoded name without "(Live)", so the text appears only if the
        // bracket was cut before the address was built.
        m_web.route("/music/Daft%20Punk/+wiki", HttpRoute::text("<p>About them</p>", "text/html"));
        TreeBrowserFrame frame;
        frame.setTrackText(QStringLiteral("Daft Punk (Live) - One More Time"));
        frame.info()->buttons().at(3)->click();
        QCOMPARE(frame.pageFrame()->headerText(), QString("Daft Punk"));
        QTRY_COMPARE(shownText(frame.view()), QString("About them"));
    }

    // Titles are taken whole: "(Live)" is cut only for the requests.
    void thePlayingSongNamesTheButtonsAndItsCoverShows()
    {
        AppStream stream;
        BASS::Song song;
        song.SetArtist(QStringLiteral("Air"));
        song.SetTitle(QStringLiteral("La Femme d'Argent (Live)"));
        stream.SetSong(song);
        TreeBrowserFrame frame;
        // A null pixmap means that the cover is not known yet, and the label shows "Searching..."
        // in its place.
        frame.setCurrentTrack(&stream, QPixmap());
        QCOMPARE(frame.info()->coverLabel()->text(), QString("Searching..."));
        QCOMPARE(frame.info()->titleFrame()->headerText(), QString("Air - La Femme d'Argent (Live)"));
        QCOMPARE(frame.info()->buttons().at(1)->text(), QString("Tracks for Air"));

        QPixmap cover(8, 8);
        cover.fill(Qt::red);
        // The same stream given again with a cover replaces the waiting text. The picture keeps
        // its size of 8 by 8.
        frame.setCurrentTrack(&stream, cover);
        QVERIFY(frame.info()->coverLabel()->text().isEmpty());
        QCOMPARE(frame.info()->coverLabel()->pixmap(Qt::ReturnByValue).size(), QSize(8, 8));
    }

    void aCoverFileIsShown()
    {
        // The folder deletes its files when it goes. It is declared before the frame and so
        // outlives it, which keeps the picture in place while it is being loaded.
        QTemporaryDir folder;
        const QString path = folder.filePath("cover.png");
        QPixmap picture(12, 10);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(path));
        TreeBrowserFrame frame;
        frame.setCoverImage(path);
        // The cover may arrive after setCoverImage has returned, so the label is polled.
        QTRY_VERIFY(!frame.info()->coverLabel()->pixmap(Qt::ReturnByValue).isNull());
    }

    void showingATracksLyricsAsksTheWiki()
    {
        TreeBrowserFrame frame;
        // One call both fills the bar and asks the wiki, without a click on the lyrics button.
        frame.showTrackLyrics(QStringLiteral("Air - Playground Love"));
        QCOMPARE(frame.info()->artist(), QString("Air"));
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(m_web.lastRequest().target, QByteArray("/api.php?artist=Air&song=Playground%20Love&fmt=xml"));
    }

    // The words' own text may spell markup; the replaced page has no lyric
    // box, so it is not replaced again.
    void aLyricsPageIsReplacedByItsWordsAlone()
    {
        m_web.route("/wiki/song", HttpRoute::text("<p>Menu</p><div class='lyricbox'>Line &lt;b&gt;one&lt;/b&gt;<br>"
                                                  "Line two<div class='rtMatcher'>Ringtone</div></div>",
                                                  "text/html"));
        TreeBrowserFrame frame;
        TreeBrowserView* view = frame.view();
        // The page is loaded straight into the view, as when a link is followed, so the
        // replacement has to come from the view itself and not from a lyrics request.
        view->load(QUrl(m_web.url().toString(QUrl::StripTrailingSlash) + "/wiki/song"));
        // The menu before the box and the ringtone block inside it are gone, and <br> has become a
        // line break. The escaped "&lt;b&gt;" stays visible as "<b>" and is not turned into bold
        // type.
        QTRY_COMPARE(shownText(view), QString("Line <b>one</b>\nLine two\n"));
        // A busy cursor set during the load must be taken back by the time the words are shown.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void theWindowShowsThePaneAsCurrentlyPlaying()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        // The pane is found by its type and must be the same object that currentlyPlayingFrame()
        // returns, as other code reaches it by either way.
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::CurrentlyPlayingPane);
        QVERIFY(qobject_cast<TreeBrowserFrame*>(pane));
        QCOMPARE(window.currentlyPlayingFrame(), pane);
        QCOMPARE(window.tabsFrame->paneTitle(TreeTabsFrame::CurrentlyPlayingPane), QString("Currently Playing"));
        window.toggleCurrentlyPlayingPane(false);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::CurrentlyPlayingPane));
    }

private:
    // Plays the lyrics wiki as well as the Last.fm pages and lists; the path of a request decides
    // which answer it gets.
    TestSupport::LocalHttpServer m_web;
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
VELMORA_TEST_MAIN(TestTreeBrowserFrame)
#include "test_treebrowserframe.moc"
