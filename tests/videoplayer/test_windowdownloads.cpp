/*
 * Plays videos from a loopback site in the window and follows what comes of them: whether Download
 * is offered, which file is saved, what the status row says and what is sent to Velmora.
 * playVideo() announces a video, upon which the window reads its watch page and enables Download
 * if it finds formats; saveVideo() goes on through the two dialogs. The lyrics tests use the same
 * site for a wiki page. Routes are set once in initTestCase(), and the folder for saved files
 * lasts for the whole run, so tests that save use different titles.
 */
#include "tests/support/dialoganswers.h"
#include "tests/support/filecontents.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"
#include "tests/videoplayer/windowtesting.h"
#include "videoplayer/lyricspanel.h"
#include "videoplayer/videodownloadpanel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrlQuery>

using TestSupport::DialogAnswers;
using TestSupport::ModalBoxHelper;
using TestSupport::UrlCatcher;
using TestSupport::VideoSiteServer;

namespace {

// The longest wait for a save to finish; the checks go on as soon as it has.
const int kSaveTimeoutMs = 20000;

template<typename T>
T* part(MainWindow& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

QAction* downloadAction(MainWindow& window)
{
    return part<QAction>(window, "actionDownload");
}

// The title goes into the JSON unescaped, so it must hold no quote or backslash. Both values are
// filled in by one arg() call, so a "%1" inside a title would not be replaced in turn.
QString information(const QString& id, const QString& title)
{
    return QStringLiteral("{\"id\":\"%1\",\"title\":\"%2\",\"thumbnail\":\"http://127.0.0.1:9/%1.png\"}").arg(id, title);
}

// Picks the row of that text in the format dialog and presses Download.
std::function<void(QDialog*)> pickFormat(const QString& row)
{
    // The row's text is captured by value, because the function runs later, when the dialog is
    // open.
    return [row](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("lwFormats");
        // value(0) gives null instead of failing on an empty list, so a row that isn't there
        // leaves the dialog without a current item when Download is pressed.
        list->setCurrentItem(list->findItems(row, Qt::MatchExactly).value(0));
        dialog->findChild<QPushButton*>("btDownload")->click();
    };
}

} // namespace

// Saving the playing video from Corvane's window, and its lyrics page: the
// formats of a loopback video site, the status row, stop and close while
// a download runs, and what Velmora hears.
class TestWindowDownloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Comes first, since the program folder and the site used below belong to the fixture.
        m_fixture.setUp();
        QVERIFY(m_folder.isValid());
        // The services are written before any test asks for a window. The settings object goes out
        // of scope at the end of this function, which writes the file.
        QSettings settings(QDir(m_fixture.programFolder).filePath("Ondrel/Corvane.ini"), QSettings::IniFormat);
        settings.setValue("Services/Conversion", "http://127.0.0.1:9/");
        settings.setValue("Services/LyricsWiki", m_fixture.site.url("/wiki/").toString());
        m_fixture.site.route("/wiki/", TestSupport::HttpRoute::text("<html>wiki</html>", "text/html"));
        // The two streams differ in content, so a saved file tells which was taken: "MP4 720"
        // leads to "video 22".
        m_fixture.site.addFormatsPage("abc", VideoSiteServer::streamMap(
                                                 {m_fixture.site.addStream("abc18", "video 18") + "?itag=18&itag=18",
                                                  m_fixture.site.addStream("abc22", "video 22") + "?itag=22&itag=22"}));
        m_fixture.site.route("/watch?v=plain", TestSupport::HttpRoute::text("<html>no map</html>", "text/html"));
    }

    void cleanup() { m_fixture.reset(); }

    void downloadFollowsTheFormatsFound_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("formats") << "abc" << true;
        QTest::newRow("a page without them") << "plain" << false;
        // No route is set for this id, so the site has no page to give.
        QTest::newRow("a 404") << "missing" << false;
    }

    void downloadFollowsTheFormatsFound()
    {
        QFETCH(QString, id);
        QFETCH(bool, enabled);
        MainWindow& window = m_fixture.readyWindow();
        QVERIFY(!downloadAction(window)->isEnabled());
        playVideo(window, id, "Title");
        // Waits for the watch page to be asked for. Download is off from the start, so without
        // this the rows that expect it off would pass before anything had happened. The
        // "&feature=player" that playVideo() adds must not be in the request.
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.site.requests().last().target, ("/watch?v=" + id).toUtf8(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(downloadAction(window)->isEnabled(), enabled, 10000);
    }

    void downloadWithoutAVideoSaysSo()
    {
        MainWindow& window = m_fixture.readyWindow();
        ModalBoxHelper boxes;
        // Switched on by hand: without a video it is off, and a disabled Download does nothing
        // when triggered.
        downloadAction(window)->setEnabled(true);
        downloadAction(window)->trigger();
        QCOMPARE(boxes.texts(), QStringList{"No valid URL found"});
    }

    // The chosen format saved in the video folder; the status row follows
    // it and ends in a link to the folder.
    void aChosenFormatIsSavedAndTheStatusLinksToTheFolder()
    {
        MainWindow& window = m_fixture.readyWindow();
        // The format dialog comes first and the one for the name second; both have to be seen, in
        // this order.
        QCOMPARE(saveVideo(window, "abc", "A: B", "MP4 720"), (QStringList{"VideoFormatDlg", "InputDlg"}));
        auto* status = part<QLabel>(window, "lblStatus");
        // isHidden() tells whether the button itself is hidden, so it works although the window
        // isn't shown in this test.
        QVERIFY(!part<QPushButton>(window, "btStop")->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("Finished"), kSaveTimeoutMs);
        QCOMPARE(status->text(), QString("<a href=\"local://open_folder\">Finished</a>"));
        QCOMPARE(status->toolTip(), QString("Click to open folder"));
        QVERIFY(part<QPushButton>(window, "btStop")->isHidden());
        // The colon of the title becomes a dash in the file name: "A: B" is saved as "A- B.mp4".
        QCOMPARE(TestSupport::fileContents(m_folder.filePath("A- B.mp4")), QByteArray("video 22"));

        UrlCatcher catcher({"file"});
        // Stands in for a click on the link. The address is the window's own and has to be turned
        // into the folder's real one.
        emit status->linkActivated("local://open_folder");
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(m_folder.path())});
    }

    // The address up to its first "&" goes along, escaped.
    void theMp3RowOpensTheConversionPage_data()
    {
        QTest::addColumn<QString>("pageUrl");
        QTest::addColumn<QString>("address");
        QTest::newRow("address with &") << "http://v.test/watch?v=abc&feature=x" << "http://v.test/watch?v=abc";
        // As with Copy, an address without "&" gives nothing, so no page is opened.
        QTest::newRow("no &: nothing") << "http://v.test/watch?v=abc" << "";
    }

    void theMp3RowOpensTheConversionPage()
    {
        QFETCH(QString, pageUrl);
        QFETCH(QString, address);
        MainWindow& window = m_fixture.readyWindow();
        // This address names another host, yet the formats are found, as the watch page is looked
        // up by the video's id.
        window.slot_videoChangedUrl(pageUrl);
        window.slot_videoChanged(information("abc", "T"));
        QTRY_VERIFY_WITH_TIMEOUT(downloadAction(window)->isEnabled(), 10000);
        UrlCatcher catcher({"http", "https"});
        DialogAnswers dialogs;
        dialogs.acceptAfter(pickFormat("MP3"));
        downloadAction(window)->trigger();
        // For an empty address nothing may open, and there is no query left to check.
        if (address.isEmpty()) {
            QVERIFY(catcher.opened.isEmpty());
            return;
        }
        QCOMPARE(catcher.opened.size(), 1);
        const QUrl url = catcher.opened.first();
        // This is the service address from initTestCase() with the page's path added to it.
        QCOMPARE(url.toString(QUrl::RemoveQuery), QString("http://127.0.0.1:9/velmora/video2mp3.php"));
        // The address contains "?", "=" and ":" of its own, so it travels escaped and is compared
        // after full decoding.
        QCOMPARE(QUrlQuery(url).queryItemValue("url", QUrl::FullyDecoded), address);
    }

    // While a download runs: Download shows its page, Stop and closing ask.
    void aRunningDownloadIsAskedAboutBeforeItEnds()
    {
        MainWindow& window = m_fixture.readyWindow();
        // The body is 4 MiB long, handed over with a piece size of 16 KiB, because the download
        // has to be still running through all the steps below.
        const QString slow = m_fixture.site.addStream("slow", QByteArray(4 * 1024 * 1024, 'v'), 16 * 1024, 50);
        m_fixture.site.addFormatsPage("slow", VideoSiteServer::streamMap({slow + "?itag=18&itag=18"}));
        // Two dialogs mean that the save was started; if Download stayed off, the list has a
        // single entry.
        QCOMPARE(saveVideo(window, "slow", "Slow", "MP4 360").size(), 2);
        ModalBoxHelper boxes;
        auto* stack = part<QStackedWidget>(window, "stackedWidget");
        // Leaves the downloads page, so that Download can be seen to bring it back instead of
        // starting another save.
        stack->setCurrentWidget(window.playerPage());
        downloadAction(window)->trigger();
        QCOMPARE(stack->currentWidget()->objectName(), QString("VideoDownloadPanel"));

        // The answer is set before the click, because the box is modal and click() returns only
        // once it has been closed.
        boxes.answer(QMessageBox::No);
        part<QPushButton>(window, "btStop")->click();
        QCOMPARE(boxes.texts().last(), QString("Stop current download?"));

        boxes.answer(QMessageBox::No);
        // An event starts out accepted, so a refused one shows that the window turned the closing
        // down.
        QCloseEvent refused;
        QApplication::sendEvent(&window, &refused);
        QVERIFY(!refused.isAccepted());
        QCOMPARE(boxes.texts().last(), QString("You are currently download. Exit anyway?"));

        // Counted beforehand, so that the check holds whatever was received before this closing.
        const int closings = m_fixture.velmora->texts(2).size();
        boxes.answer(QMessageBox::Yes);
        QCloseEvent accepted;
        QApplication::sendEvent(&window, &accepted);
        QVERIFY(accepted.isAccepted());
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.velmora->texts(2).size(), closings + 1, 10000);
        QCOMPARE(m_fixture.velmora->texts(2).last(), QString());

        // The accepted closing has left the Stop button usable, so the download can now be ended,
        // this time with Yes.
        boxes.answer(QMessageBox::Yes);
        part<QPushButton>(window, "btStop")->click();
        QVERIFY(part<QPushButton>(window, "btStop")->isHidden());
        // A stopped download leaves no part of its file behind, under any name that begins with
        // "Slow".
        QCOMPARE(QDir(m_folder.path()).entryList({"Slow*"}, QDir::Files), QStringList());
    }

    // Ctrl and a double click hand the saved file to Velmora.
    void aSavedFileGoesToVelmoraWithControl()
    {
        MainWindow& window = m_fixture.readyWindow();
        QCOMPARE(saveVideo(window, "abc", "Saved", "MP4 360").size(), 2);
        auto* status = part<QLabel>(window, "lblStatus");
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("Finished"), kSaveTimeoutMs);

        // The list has to be laid out and visible before the place of its row can be worked out
        // and clicked.
        window.show();
        auto* downloads = part<VideoDownloadPanel>(window, "VideoDownloadPanel");
        part<QStackedWidget>(window, "stackedWidget")->setCurrentWidget(downloads);
        auto* files = part<QListWidget>(window, "lwFiles");
        const QPoint centre = files->visualItemRect(files->item(0)).center();
        // A double click by a user begins with a single one. The events go to the viewport, since
        // visualItemRect() gives its coordinates.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
        // The keys are in alphabetical order, and the url is the plain path of the file without a
        // scheme. The whole list is compared, so the file has to be sent just once.
        const QStringList expected{"{\"thumbnail\":\"http://127.0.0.1:9/abc.png\",\"title\":\"Saved\",\"url\":\""
                                   + m_folder.filePath("Saved.mp4") + "\"}"};
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.velmora->texts(12), expected, 10000);
    }

    void theLyricsSearchTextComesFromTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("search");
        // The part in brackets is dropped.
        QTest::newRow("live and brackets") << "Daft Punk - One More Time (Live)" << "Daft Punk - One More Time";
        // The colon becomes the dash between artist and song, and what follows the title's own
        // dash is dropped.
        QTest::newRow("colon") << "Artist: Song - x" << "Artist - Song";
        QTest::newRow("one word") << "Solo" << "Solo";
        // Tildes are removed, and the rest stays as it is.
        QTest::newRow("tilde") << "~A~ - B" << "A - B";
    }

    void theLyricsSearchTextComesFromTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, search);
        // Called without a window, as the result depends on the title alone.
        QCOMPARE(MainWindow::lyricsSearchText(title), search);
    }

    // The page shows the wiki once; the search row holds the search text.
    void theLyricsPageOpensTheWiki()
    {
        MainWindow& window = m_fixture.readyWindow();
        playVideo(window, "abc", "Daft Punk - One More Time (Live)");
        auto* lyrics = part<LyricsPanel>(window, "textLyrics");
        // The spy is connected before the page is opened, so a quick load can't be missed.
        QSignalSpy loaded(lyrics, &QWebView::loadFinished);
        // The site's record may already hold wiki requests, so only the difference counts.
        const int before = wikiRequests();
        part<QAction>(window, "actionLyrics")->trigger();
        auto* stack = part<QStackedWidget>(window, "stackedWidget");
        QCOMPARE(stack->currentWidget(), lyrics);
        QVERIFY(part<QLineEdit>(window, "teSearch")->isHidden());
        QVERIFY(part<QPushButton>(window, "btSearch")->isHidden());
        QVERIFY(part<QLabel>(window, "lblHeading")->isHidden());
        // The box is hidden on this page but is filled all the same, along with its tool tip.
        QCOMPARE(part<QLineEdit>(window, "teSearch")->text(), QString("Daft Punk - One More Time"));
        QCOMPARE(part<QLineEdit>(window, "teSearch")->toolTip(), QString("Daft Punk - One More Time"));
        // The first load has to be over before the page is opened again, or the count below could
        // be taken too early.
        QVERIFY(loaded.wait(10000));
        // A new video changes the search text while the lyrics page is shown, without a press of
        // the action.
        playVideo(window, "plain", "Other - Song");
        QCOMPARE(part<QLineEdit>(window, "teSearch")->text(), QString("Other - Song"));
        part<QAction>(window, "actionLyrics")->trigger();
        // Opening the page a second time must not load the wiki again, although the video is
        // another one.
        QCOMPARE(wikiRequests(), before + 1);
    }

    // History from the lyrics page leaves the lyrics search in the box,
    // whatever it held.
    void historyFromTheLyricsPageKeepsItsSearchText()
    {
        MainWindow& window = m_fixture.readyWindow();
        playVideo(window, "abc", "Daft Punk - One More Time (Live)");
        part<QAction>(window, "actionLyrics")->trigger();
        auto* box = part<QLineEdit>(window, "teSearch");
        // Typed over on purpose: the search text has to be restored, not merely left alone.
        box->setText(QStringLiteral("something else"));
        part<QAction>(window, "actionHistory")->trigger();
        QCOMPARE(box->text(), QString("Daft Punk - One More Time"));
        QVERIFY(!box->isEnabled());
    }

private:
    // The address goes first and the information second. The added "&feature=player" gives the
    // address the "&" that copying and converting need.
    void playVideo(MainWindow& window, const QString& id, const QString& title)
    {
        window.slot_videoChangedUrl(m_fixture.site.watchUrl(id.toUtf8()) + "&feature=player");
        window.slot_videoChanged(information(id, title));
    }

    // Plays the video with the test's folder as video folder and saves it
    // in the format of that row under the proposed name; the dialogs seen.
    QStringList saveVideo(MainWindow& window, const QString& id, const QString& title, const QString& row)
    {
        // Command 7 carries the video folder, so the file is saved in the test's own folder.
        window.slot_commandReceived(7, m_folder.path());
        playVideo(window, id, title);
        // QVERIFY can't be used in a function that returns a value. The text is returned instead,
        // and the caller's comparison fails on it.
        if (!TestSupport::waitFor([&] { return downloadAction(window)->isEnabled(); }, 10000))
            return {"Download stayed off"};
        // The answers are queued before the action, because the dialogs are modal and trigger()
        // returns only after both. The first answer picks the format, the second accepts the
        // proposed name.
        DialogAnswers dialogs;
        dialogs.acceptAfter(pickFormat(row));
        dialogs.accept();
        downloadAction(window)->trigger();
        return dialogs.seen();
    }

    int wikiRequests() const
    {
        int count = 0;
        // The full path is compared, so requests for anything below /wiki/ are not counted.
        for (const TestSupport::HttpRequest& request : m_fixture.site.requests())
            count += request.path() == "/wiki/" ? 1 : 0;
        return count;
    }

    WindowTesting::WindowFixture m_fixture;
    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir m_folder;
};

// As the class is declared in this source file, its generated code is included right after.
VELMORA_TEST_MAIN(TestWindowDownloads)
#include "test_windowdownloads.moc"
