#include "bassqt/lastfm.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/panelheader.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treebrowserinfo.h"
#include "player/panes/treebrowserview.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QWebFrame>

using TestSupport::HttpRoute;

namespace {

const QByteArray kBrowserWikiApi = "/api.php";

QByteArray browserWikiAnswer(const QByteArray& lyrics, const QByteArray& url)
{
    return "<?xml version=\"1.0\"?><LyricsResult><lyrics>" + lyrics + "</lyrics><url>" + url
           + "</url></LyricsResult>";
}

QString shownText(TreeBrowserView* view)
{
    return view->page()->mainFrame()->toPlainText();
}

// Answers the next track question with the text, or cancels it.
void answerTrackQuestion(const QString& text, bool ok)
{
    QTimer::singleShot(0, [text, ok] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Track"));
        dialog->setTextValue(text);
        ok ? dialog->accept() : dialog->reject();
    });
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
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        // The settings' first use sets the service addresses: the test's come after.
        AppSettings::instance();
        QVERIFY(m_web.start());
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/LyricsWiki"), m_web.url().toString());
        BASS::LastFM::setServiceUrls(BASS::LastFM::serviceUrl(), m_web.url().toString(QUrl::StripTrailingSlash));
    }

    void init()
    {
        m_web.clearRequests();
        m_web.route(kBrowserWikiApi, HttpRoute::text(browserWikiAnswer("Not found", ""), "text/xml"));
    }

    void theBarStandsLeftOfTheTitledPage()
    {
        TreeBrowserFrame frame;
        QCOMPARE(frame.objectName(), QString("TreeBrowserFrame"));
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
        QCOMPARE(info->splitter()->widget(1), static_cast<QWidget*>(info->coverLabel()));
        QCOMPARE(info->titleFrame()->centerWidget(), static_cast<QWidget*>(frame.infoLabel()));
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
        QVERIFY(!frame.findChild<TreeBrowserView*>());
        TreeBrowserView* view = frame.view();
        QCOMPARE(frame.view(), view);
        QCOMPARE(frame.pageFrame()->centerWidget(), static_cast<QWidget*>(view));
        view->showBody(QStringLiteral("<b>Searching...</b>"));
        QTRY_COMPARE(view->page()->mainFrame()->toPlainText(), QString("Searching..."));
    }

    void aTrackTextSetsArtistAndTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::newRow("artist and title") << "Miles Davis - So What" << "Miles Davis" << "So What";
        QTest::newRow("no separator keeps the title") << "Coltrane" << "Coltrane" << "Blue";
        QTest::newRow("a second separator") << "A - B - C" << "A" << "B";
        QTest::newRow("spaces trimmed") << " A  -  B " << "A" << "B";
        QTest::newRow("hyphen in a name") << "Jay-Z" << "Jay-Z" << "Blue";
    }

    void aTrackTextSetsArtistAndTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        TreeBrowserFrame frame;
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
        QCOMPARE(frame.pageFrame()->headerText(), QString("Daft Punk - One More Time"));
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(m_web.lastRequest().target,
                 QByteArray("/api.php?artist=Daft%20Punk&song=One%20More%20Time&fmt=xml"));
        QTRY_COMPARE(shownText(frame.view()), QString("Nothing found"));
    }

    void foundLyricsAreShownOnThePage()
    {
        const QByteArray page = "/wiki/Daft_Punk:One_More_Time";
        m_web.route(kBrowserWikiApi,
                    HttpRoute::text(browserWikiAnswer("One more", m_web.url().toString(QUrl::StripTrailingSlash).toUtf8() + page),
                                    "text/xml"));
        m_web.route(page, HttpRoute::text("<div class='lyricbox'><div></div>One more time<!-- end -->", "text/html"));
        TreeBrowserFrame frame;
        frame.setTrackText(QStringLiteral("Daft Punk - One More Time"));
        frame.info()->buttons().at(0)->click();
        QTRY_COMPARE(shownText(frame.view()), QString("One more time"));
    }

    // A lyrics or artist request would show its page in the view.
    void withoutATrackTheButtonsAskNothing()
    {
        TreeBrowserFrame frame;
        for (QPushButton* button : frame.info()->buttons())
            button->click();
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
        answerTrackQuestion(QStringLiteral("Air-Sexy Boy"), ok);
        frame.slot_Lyrics(QString(), QString());
        if (!ok) {
            QCOMPARE(frame.pageFrame()->headerText(), QString());
            return;
        }
        QCOMPARE(frame.pageFrame()->headerText(), QString("Air - Sexy Boy"));
        QVERIFY(m_web.waitForRequests(1));
        QCOMPARE(m_web.lastRequest().target, QByteArray("/api.php?artist=Air&song=Sexy%20Boy&fmt=xml"));
    }

    void artistInformationOpensTheArtistsWikiPage()
    {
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
        frame.setCurrentTrack(&stream, QPixmap());
        QCOMPARE(frame.info()->coverLabel()->text(), QString("Searching..."));
        QCOMPARE(frame.info()->titleFrame()->headerText(), QString("Air - La Femme d'Argent (Live)"));
        QCOMPARE(frame.info()->buttons().at(1)->text(), QString("Tracks for Air"));

        QPixmap cover(8, 8);
        cover.fill(Qt::red);
        frame.setCurrentTrack(&stream, cover);
        QVERIFY(frame.info()->coverLabel()->text().isEmpty());
        QCOMPARE(frame.info()->coverLabel()->pixmap(Qt::ReturnByValue).size(), QSize(8, 8));
    }

    void aCoverFileIsShown()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("cover.png");
        QPixmap picture(12, 10);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(path));
        TreeBrowserFrame frame;
        frame.setCoverImage(path);
        QTRY_VERIFY(!frame.info()->coverLabel()->pixmap(Qt::ReturnByValue).isNull());
    }

    void showingATracksLyricsAsksTheWiki()
    {
        TreeBrowserFrame frame;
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
        view->load(QUrl(m_web.url().toString(QUrl::StripTrailingSlash) + "/wiki/song"));
        QTRY_COMPARE(shownText(view), QString("Line <b>one</b>\nLine two\n"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void theWindowShowsThePaneAsCurrentlyPlaying()
    {
        Saffrel window;
        window.tabsFrame->openPanes();
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::CurrentlyPlayingPane);
        QVERIFY(qobject_cast<TreeBrowserFrame*>(pane));
        QCOMPARE(window.currentlyPlayingFrame(), pane);
        QCOMPARE(window.tabsFrame->paneTitle(TreeTabsFrame::CurrentlyPlayingPane), QString("Currently Playing"));
        window.toggleCurrentlyPlayingPane(false);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::CurrentlyPlayingPane));
    }

private:
    TestSupport::LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestTreeBrowserFrame)
#include "test_treebrowserframe.moc"
