/*
 * Drives the window as a user would, with actions, clicks, keys, resizes and drops, then checks
 * the page shown, the labels, the clipboard, the message boxes and the calls made to the player
 * page. A test takes its window from the shared fixture, gives it a state through its slots or the
 * settings, acts once or more and compares. Widgets and actions are looked up by object name, so
 * those names are part of what is tested. Catchers for boxes, signals and opened addresses have to
 * exist before the action they watch. State that outlives a test is put back in cleanup().
 */
#include "qtextlib/json.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"
#include "tests/videoplayer/windowtesting.h"
#include "videoplayer/videolistbrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWebFrame>
#include <QWebView>

using TestSupport::ModalBoxHelper;
using TestSupport::UrlCatcher;
using WindowTesting::callsUpToNow;
using WindowTesting::forgetCalls;
using WindowTesting::holdControl;

namespace {

// The video that plays in several tests. Its id comes back as loadPlayer('abc') and watch?v=abc,
// its title as the clipboard text "T", so a change here has to be followed in those expectations.
const QString kVideoA = QStringLiteral("{\"id\":\"abc\",\"title\":\"T\"}");

// Searches all descendants of the window for an object of that type and object name. findChild
// gives null if either differs, and the callers use the result at once.
template<typename T>
T* child(MainWindow& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

QStackedWidget* pages(MainWindow& window)
{
    return child<QStackedWidget>(window, "stackedWidget");
}

// A name that matches no branch gives the player page. "player" therefore needs no branch of its
// own, but a misspelt page in a data row would test the player page without a word.
QWidget* pageNamed(MainWindow& window, const QString& name)
{
    if (name == QLatin1String("related"))
        return window.relatedPage();
    if (name == QLatin1String("search"))
        return window.searchPage();
    if (name == QLatin1String("history"))
        return window.historyPage();
    return window.playerPage();
}

QAction* action(MainWindow& window, const char* name)
{
    return child<QAction>(window, name);
}

// What a tool tip shows of its text.
QString shownText(const QString& toolTip)
{
    // Qt applies the same guess when it shows a tool tip: text that doesn't look like markup is
    // drawn as it stands. Otherwise the HTML is laid out and read back, so an escaped "&lt;b&gt;"
    // comes out as "<b>".
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument shown;
    shown.setHtml(toolTip);
    return shown.toPlainText();
}

// The Copy button's menu entry of that text.
QAction* copyEntry(MainWindow& window, const QString& text)
{
    // The menu hangs on the button that the tool bar made for the action, not on the action found
    // by name, so the way to it leads through widgetForAction().
    auto* button = qobject_cast<QToolButton*>(
        child<QToolBar>(window, "mainToolBar")->widgetForAction(action(window, "actionCopy")));
    const QList<QAction*> entries = button->menu()->actions();
    for (QAction* entry : entries) {
        // The whole text has to match, so "URL" doesn't find a longer entry that contains it.
        // Without a match the result is null, which the callers don't expect.
        if (entry->text() == text)
            return entry;
    }
    return nullptr;
}

// As a drag ends over the middle of a page: Qt hands it to the first
// widget from the one under the point up that takes drops.
void dropOn(MainWindow& window, QWidget* page, QMimeData* data)
{
    // childAt() takes window coordinates and finds only visible children, so the window has to be
    // shown with this page current before a drop.
    const QPoint point = page->mapTo(&window, page->rect().center());
    QWidget* target = window.childAt(point);
    // Climbs from the innermost widget until one takes drops, and goes no further than the window
    // itself. The check after the loop covers both ends: nothing under the point, or a window that
    // takes no drops either.
    while (target && target != &window && !target->acceptDrops())
        target = target->parentWidget();
    if (!target || !target->acceptDrops())
        return;
    // A drag event carries its position in the receiver's own coordinates, not the window's.
    const QPoint local = target->mapFrom(&window, point);
    QDragEnterEvent enter(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, the drop follows only if the widget accepted the enter. A refused enter
    // ends here, and the test then sees a window on which nothing was dropped.
    if (!enter.isAccepted())
        return;
    QDropEvent drop(QPointF(local), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// A text with the site's address for its %1.
QString onSite(const QString& text, const QString& siteUrl)
{
    return text.contains(QLatin1String("%1")) ? text.arg(siteUrl) : text;
}

} // namespace

// The user's side of Corvane's window: its pages and the search row on
// each, F4, resizing, dropped links, Copy, Browser, Player and Minimize
// (the tray's own cases need a notification area and run under X).
class TestWindowActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_fixture.setUp(); }
    // Runs after each test function, and after each data row as well.
    void cleanup()
    {
        m_fixture.reset();
        QApplication::clipboard()->clear();
        // The browser test stores another site. It is put back here rather than at the end of that
        // test, because a failed QCOMPARE returns early and would leave the wrong site to the
        // tests that follow.
        AppSettings().setValue(AppSettings::kVideoSiteKey, m_fixture.site.siteUrl());
    }

    void thePagesAreInTheirPlaces()
    {
        MainWindow& window = m_fixture.readyWindow();
        QStackedWidget* stack = pages(window);
        // Count and positions are both fixed: a page added or moved in the stack has to be entered
        // here too.
        QCOMPARE(stack->count(), 6);
        QCOMPARE(stack->widget(0), window.playerPage());
        QCOMPARE(stack->widget(1)->objectName(), QString("textLyrics"));
        QCOMPARE(stack->indexOf(window.relatedPage()), 2);
        QCOMPARE(stack->indexOf(window.searchPage()), 3);
        QCOMPARE(stack->indexOf(window.historyPage()), 4);
        QCOMPARE(stack->widget(5)->objectName(), QString("VideoDownloadPanel"));
        QCOMPARE(stack->currentWidget(), window.playerPage());
        QVERIFY(child<QLabel>(window, "lblHeading")->text().isEmpty());
        // The window isn't shown here, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the button would appear if the window were shown.
        QVERIFY(!child<QPushButton>(window, "btStop")->isVisibleTo(&window));
    }

    // The search row by the page that becomes current.
    void theSearchRowFollowsThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("boxShown");
        QTest::addColumn<bool>("boxEnabled");
        QTest::addColumn<bool>("buttonShown");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<QString>("heading");
        QTest::newRow("player") << "player" << false << false << false << false << "";
        QTest::newRow("history") << "history" << false << false << false << false << "";
        // The related page shows the box but keeps it disabled while the button works, and it is
        // the one row with a heading. The search page enables both and has no heading.
        QTest::newRow("related") << "related" << true << false << true << true << "Click search button to start";
        QTest::newRow("search") << "search" << true << true << true << true << "";
    }

    void theSearchRowFollowsThePage()
    {
        QFETCH(QString, page);
        QFETCH(bool, boxShown);
        QFETCH(bool, boxEnabled);
        QFETCH(bool, buttonShown);
        QFETCH(bool, buttonEnabled);
        QFETCH(QString, heading);
        MainWindow& window = m_fixture.readyWindow();
        // isVisible() is false for the children of a hidden window, and hasFocus() needs an active
        // one, so both have to be reached before the checks.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // From a page that shows everything, so that each row changes something.
        pages(window)->setCurrentWidget(window.searchPage());
        pages(window)->setCurrentWidget(pageNamed(window, page));
        auto* box = child<QLineEdit>(window, "teSearch");
        auto* button = child<QPushButton>(window, "btSearch");
        auto* label = child<QLabel>(window, "lblHeading");
        QCOMPARE(box->isVisible(), boxShown);
        QCOMPARE(box->isEnabled(), boxEnabled);
        QCOMPARE(button->isVisible(), buttonShown);
        QCOMPARE(button->isEnabled(), buttonEnabled);
        // An empty heading in the row means that the label is hidden. Its text isn't compared
        // then, as nobody can see it.
        QCOMPARE(label->isVisible(), !heading.isEmpty());
        if (!heading.isEmpty())
            QCOMPARE(label->text(), heading);
        // The focus may arrive only once events have been handled, so this check is repeated until
        // it holds or times out.
        if (boxEnabled)
            QTRY_VERIFY(box->hasFocus());
    }

    void aListsVideoPlaysOnThePlayerPage()
    {
        MainWindow& window = m_fixture.readyWindow();
        pages(window)->setCurrentWidget(window.historyPage());
        // Calls the slot directly, in place of a click on a video in the list.
        window.historyPage()->slot_videoClicked(QStringLiteral("xyz"));
        QCOMPARE(pages(window)->currentWidget(), window.playerPage());
        // The whole list is compared, so a second load or any other call to the player would fail
        // the test as well.
        QCOMPARE(callsUpToNow(window), QStringList{"loadPlayer('xyz')"});
    }

    // The key goes to the page shown, as it has the focus, and on to the window.
    void f4GoesToThePlayerAndBack()
    {
        MainWindow& window = m_fixture.readyWindow();
        // No other page has been shown yet, so there is none to go back to and F4 stays on the
        // player page.
        QTest::keyClick(window.playerPage(), Qt::Key_F4);
        QCOMPARE(pages(window)->currentWidget(), window.playerPage());

        pages(window)->setCurrentWidget(window.searchPage());
        // Starting on the search page, the three presses lead to the player, back to search and to
        // the player again. The third shows that the page to return to is remembered anew.
        QList<QWidget*> shown;
        for (int i = 0; i < 3; ++i) {
            // The current page is asked for on each pass, since the press before has changed it.
            QTest::keyClick(pages(window)->currentWidget(), Qt::Key_F4);
            shown << pages(window)->currentWidget();
        }
        QCOMPARE(shown, (QList<QWidget*>{window.playerPage(), window.searchPage(), window.playerPage()}));
    }

    // A drag of the window's edge resizes the player once, when it is over.
    void manyResizesResizeThePlayerOnce()
    {
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        // Showing the window leads to a resize call of its own. It is waited for and forgotten, or
        // it would be taken for the result of the resizes below.
        QTRY_VERIFY_WITH_TIMEOUT(!callsUpToNow(window).filter("resizePlayer").isEmpty(), 5000);
        forgetCalls(window);
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= 10; ++i) {
            // The sizes run from 610 by 425 to 700 by 470. No two are alike, so each step is a
            // real change, and processEvents() lets the window handle it before the next.
            window.resize(600 + 10 * i, 420 + 5 * i);
            QCoreApplication::processEvents();
        }
        QStringList resizes;
        QVERIFY(TestSupport::waitFor(
            [&] {
                resizes = TestPage::calls(window.playerPage()).filter("resizePlayer");
                return !resizes.isEmpty();
            },
            5000));
        // The clock started before the first resize. The lower bound shows that the call is held
        // back, where one sent with the first resize would arrive far too early.
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
        // The call has to carry the size of the player page, not that of the window around it.
        const QSize size = window.playerPage()->size();
        QCOMPARE(resizes, QStringList{QStringLiteral("resizePlayer(%1,%2)").arg(size.width()).arg(size.height())});
        // Leaves time for a second, late call to turn up, then counts again.
        QTest::qWait(500);
        QCOMPARE(callsUpToNow(window).filter("resizePlayer").size(), 1);
    }

    // Dropped on a page: a URL (with %1 for the site) or, when the text is
    // not one, plain text. The page stays the program's own: a video plays
    // on the player page, anything else is refused in the status row.
    void aDroppedLinkPlaysItsVideo_data()
    {
        // A row fills either url or text. An empty url makes the test drop plain text instead.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("refused");
        // Only the value of v counts: "&t=3" is cut off and the id is "abc".
        QTest::newRow("watch page") << "player" << "%1/watch?v=abc&t=3" << "" << QStringList{"loadPlayer('abc')"}
                                    << false;
        // The parameter's name is matched without regard to case.
        QTest::newRow("upper-case name") << "player" << "%1/watch?V=abc" << "" << QStringList{"loadPlayer('abc')"}
                                         << false;
        QTest::newRow("on a list page") << "search" << "%1/watch?v=abc" << "" << QStringList{"loadPlayer('abc')"}
                                        << false;
        QTest::newRow("no v=") << "player" << "%1/watch?x&y" << "" << QStringList() << true;
        QTest::newRow("a site on a list page") << "related" << "%1/about" << "" << QStringList() << true;
        // Has no %1, so it is dropped as it stands, without a site before it.
        QTest::newRow("begins with &") << "player" << "&x" << "" << QStringList() << true;
        // The id is placed between single quotes in loadPlayer('...'), where a quote of its own
        // would end the string early. Such an id is refused.
        QTest::newRow("a quote in the id") << "player" << "%1/watch?v=a'b" << "" << QStringList() << true;
        // Text that is no link is neither played nor refused: no call, and the status row stays
        // empty.
        QTest::newRow("text") << "player" << "" << "some text" << QStringList() << false;
    }

    void aDroppedLinkPlaysItsVideo()
    {
        QFETCH(QString, page);
        QFETCH(QString, url);
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        QFETCH(bool, refused);
        // Made before the window acts, so that the check at the end can prove that a refusal stays
        // in the status row and opens no box.
        ModalBoxHelper boxHelper;
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* target = pageNamed(window, page);
        pages(window)->setCurrentWidget(target);
        auto* view = qobject_cast<QWebView*>(target);
        // The address before the drop. A web view could follow a dropped link by itself, and the
        // page has to stay where it is.
        const QUrl pageUrl = view->url();
        const QUrl link(onSite(url, m_fixture.site.siteUrl()));
        QMimeData data;
        if (url.isEmpty())
            data.setText(text);
        else
            data.setUrls({link});
        dropOn(window, target, &data);
        QCOMPARE(callsUpToNow(window), calls);
        // The status row gets the link escaped: for "watch?x&y" the label's text ends in
        // "watch?x&amp;y".
        const QString status = refused ? "Not a video link: " + link.toString().toHtmlEscaped() : QString();
        QCOMPARE(child<QLabel>(window, "lblStatus")->text(), status);
        QCOMPARE(view->url(), pageUrl);
        // url() may still give the old address while a new load is under way; requestedUrl() would
        // already name it. "about" is the page dropped on the related page.
        QVERIFY(!view->page()->mainFrame()->requestedUrl().toString().contains(QLatin1String("about")));
        if (!calls.isEmpty())
            QCOMPARE(pages(window)->currentWidget(), window.playerPage());
        QVERIFY(boxHelper.texts().isEmpty());
    }

    void copyTakesTheAddressOrTheTitle_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pageUrl");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("boxes");
        // The address is copied up to its first "&", so "&feature=x" is left out, and the box
        // repeats what was copied.
        QTest::newRow("URL") << "URL" << "http://v.test/watch?v=abc&feature=x" << "http://v.test/watch?v=abc"
                             << QStringList{"http://v.test/watch?v=abc\nURL copied to clipboard"};
        // An address without "&" copies nothing and shows no box.
        QTest::newRow("URL without &") << "URL" << "http://v.test/watch?v=abc" << "" << QStringList();
        QTest::newRow("Title") << "Title" << "http://v.test/watch?v=abc&feature=x" << "T"
                               << QStringList{"T\nTitle copied to clipboard"};
    }

    void copyTakesTheAddressOrTheTitle()
    {
        QFETCH(QString, entry);
        QFETCH(QString, pageUrl);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, boxes);
        ModalBoxHelper boxHelper;
        MainWindow& window = m_fixture.readyWindow();
        // The title and the address reach the window through separate slots, and each menu entry
        // uses one of them.
        window.slot_videoChanged(kVideoA);
        window.slot_videoChangedUrl(pageUrl);
        // Without Ctrl, Copy must not set off Download. copyWithControlDownloads() tests the
        // opposite case.
        QSignalSpy download(action(window, "actionDownload"), &QAction::triggered);
        copyEntry(window, entry)->trigger();
        // The row that expects an empty clipboard relies on cleanup() having cleared what the row
        // before it copied.
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(boxHelper.texts(), boxes);
        QVERIFY(download.isEmpty());
    }

    // A title from the site that is markup (a picture of a file, bold text)
    // shows as it came: in Copy's box, the heading, its tool tip and the
    // search box's.
    void theSitesTitleShowsAsItCame()
    {
        const QString title = QStringLiteral("<img src=\"missing.png\"><b>T</b>");
        ModalBoxHelper boxHelper;
        MainWindow& window = m_fixture.readyWindow();
        // The title contains double quotes, so the JSON is serialized rather than pasted together,
        // which would end the string at the first of them.
        window.slot_videoChanged(QT_EXT::serializeJson(QVariantMap{{"id", "abc"}, {"title", title}}));
        copyEntry(window, QStringLiteral("Title"))->trigger();
        QCOMPARE(boxHelper.texts(), QStringList{title + "\nTitle copied to clipboard"});
        // The same text could still be drawn as bold or as a picture, so the box is also asked how
        // it reads it.
        QVERIFY(!boxHelper.boxes().first().readsAsMarkup);

        // The heading gets the title when the search button is pressed on the related page.
        pages(window)->setCurrentWidget(window.relatedPage());
        child<QPushButton>(window, "btSearch")->click();
        auto* heading = child<QLabel>(window, "lblHeading");
        QCOMPARE(heading->text(), title);
        QCOMPARE(heading->textFormat(), Qt::PlainText);
        // A label can be set to plain text but a tool tip can't, so what counts is the text it
        // shows, not the string that is stored.
        QCOMPARE(shownText(heading->toolTip()), title);
        action(window, "actionSearch")->trigger();
        QCOMPARE(shownText(child<QLineEdit>(window, "teSearch")->toolTip()), title);
    }

    // Download runs only while it is offered: a disabled one does nothing
    // however it is triggered.
    void copyWithControlDownloads_data()
    {
        QTest::addColumn<bool>("enabled");
        // Both rows trigger Download; the boxes tell whether it then ran.
        QTest::addColumn<QStringList>("boxes");
        // No video has played: Download has nothing to save.
        QTest::newRow("Download offered") << true << QStringList{"No valid URL found"};
        QTest::newRow("Download disabled") << false << QStringList();
    }

    void copyWithControlDownloads()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, boxes);
        ModalBoxHelper boxHelper;
        MainWindow& window = m_fixture.readyWindow();
        // Only an address is given and no video information, which is why Download answers that it
        // has no valid URL.
        window.slot_videoChangedUrl(QStringLiteral("http://v.test/watch?v=abc&feature=x"));
        // Set in both rows, so that the outcome doesn't depend on whether formats were found.
        action(window, "actionDownload")->setEnabled(enabled);
        QSignalSpy download(action(window, "actionDownload"), &QAction::triggered);
        holdControl(window, true);
        copyEntry(window, QStringLiteral("URL"))->trigger();
        // Released before the checks: a failing one returns at once and would leave Ctrl held for
        // later tests.
        holdControl(window, false);
        // Both rows expect one signal, because trigger() emits it for a disabled action too. The
        // difference between the rows lies in the box alone.
        QCOMPARE(download.size(), 1);
        // With Ctrl held the entry downloads instead of copying, so the clipboard stays empty.
        QVERIFY(QApplication::clipboard()->text().isEmpty());
        QCOMPARE(boxHelper.texts(), boxes);
    }

    // The site as set (%1: the test's site), the video that plays, what opens.
    void browserOpensTheVideosPage_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("opened");
        QTest::newRow("a video") << "%1" << kVideoA << "%1/watch?v=abc";
        QTest::newRow("no video") << "%1" << "" << "";
        // The video is valid here and only the site's scheme is not, so nothing may open.
        QTest::newRow("a site that is no web address") << "file:///tmp" << kVideoA << "";
    }

    void browserOpensTheVideosPage()
    {
        QFETCH(QString, site);
        QFETCH(QString, video);
        QFETCH(QString, opened);
        const QString siteUrl = m_fixture.site.siteUrl();
        UrlCatcher catcher({"http", "https", "file"});
        MainWindow& window = m_fixture.readyWindow();
        // Stored after the window is ready: a site read just once at the start would fail the last
        // row.
        AppSettings().setValue(AppSettings::kVideoSiteKey, onSite(site, siteUrl));
        if (!video.isEmpty())
            window.slot_videoChanged(video);
        // Starts away from the player page, so that the switch back to it can be seen.
        pages(window)->setCurrentWidget(window.relatedPage());
        action(window, "actionBrowser")->trigger();
        // The player is paused in all three rows, even when nothing is opened. The filter drops
        // calls without "Player" in their name.
        QCOMPARE(callsUpToNow(window).filter("Player"), QStringList{"pausePlayer()"});
        QCOMPARE(pages(window)->currentWidget(), window.playerPage());
        QCOMPARE(catcher.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(onSite(opened, siteUrl))});
    }

    void playerShowsThePlayerAndReloadsWithControl_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("plain") << false << QStringList();
        QTest::newRow("Ctrl") << true << QStringList{"loadPlayer('abc')"};
    }

    void playerShowsThePlayerAndReloadsWithControl()
    {
        QFETCH(bool, control);
        QFETCH(QStringList, calls);
        MainWindow& window = m_fixture.readyWindow();
        window.slot_videoChanged(kVideoA);
        // Calls that came from announcing the video are dropped, so that only those made by the
        // Player action are compared.
        forgetCalls(window);
        pages(window)->setCurrentWidget(window.searchPage());
        holdControl(window, control);
        action(window, "actionPlayer")->trigger();
        holdControl(window, false);
        QCOMPARE(pages(window)->currentWidget(), window.playerPage());
        QCOMPARE(callsUpToNow(window).filter("Player"), calls);
    }

    // The only way back from a hidden window would be a second start.
    void withoutATrayMinimizeMinimizes()
    {
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        action(window, "actionMinimize_to_tray")->trigger();
        QVERIFY(window.isMinimized());
        // A minimized window still counts as visible in Qt, while one hidden in the tray does not,
        // so the two checks together tell the cases apart.
        QVERIFY(window.isVisible());
        QVERIFY(!window.isHiddenInTray());
    }

    void theToolBarHoldsItsActions()
    {
        MainWindow& window = m_fixture.readyWindow();
        QStringList texts;
        for (QAction* entry : child<QToolBar>(window, "mainToolBar")->actions())
            texts << entry->text();
        // Compares the order along with the texts, so moving a button fails the test too.
        QCOMPARE(texts, QStringList({"Player", "Related", "History", "Search", "Bookmark", "Copy", "Browser",
                                     "Download", "Minimize"}));
        for (const char* name : {"actionPlayer", "actionLyrics", "actionRelated", "actionHistory", "actionSearch"})
            QVERIFY2(!action(window, name)->isCheckable(), name);
        QCOMPARE(action(window, "actionCopy")->toolTip(), QStringLiteral("Copy current video URL to clipboard"));
        // The pattern is matched against object names and so leaves out actions that are not named
        // this way.
        for (QAction* entry : window.findChildren<QAction*>(QRegularExpression("^action")))
            QVERIFY2(!entry->icon().isNull(), qPrintable(entry->objectName()));
    }

private:
    // Shared by all tests of the class; cleanup() resets it, while setUp() runs just once.
    WindowTesting::WindowFixture m_fixture;
};

// The class with Q_OBJECT is declared in a source file, so its generated code has to be included
// below, after the full declaration.
VELMORA_TEST_MAIN(TestWindowActions)
#include "test_windowactions.moc"
