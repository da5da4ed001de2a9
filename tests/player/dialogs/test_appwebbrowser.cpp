/*
 * Checks the program's web view against pages from a local server: which navigations its hook and
 * its listeners see and may stop, where status texts are shown, how the wheel zooms, and what the
 * context menu offers. Content that the view cannot show must be logged and not saved. Pages load
 * through the event loop, so a test waits for the first load before it acts, then counts only the
 * signals that its own action causes. The last test replaces the shared network manager and checks
 * its cookie jar.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/appwebbrowserpage.h"
#include "qtextlib/cookiejar.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/services/websitetest.h"
#include "tests/support/logcapture.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/wheelcatcher.h"

#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWebFrame>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

using TestSupport::HttpRoute;

namespace {

const QString kPage = QStringLiteral("<html><body><a id='link' href='http://127.0.0.1:9/next'>next</a></body></html>");
const QByteArray kShortPage = "<html><body>short</body></html>";
// Unusual enough that a file with this content can only come from the test's own answer.
const QByteArray kUnsupportedBody = "unsupported-content-7f3a";

// The click runs as a script in the page, so the page must have loaded first, or the link is not
// found.
void clickLink(AppWebBrowser& view)
{
    view.page()->mainFrame()->evaluateJavaScript("document.getElementById('link').click()");
}

// A page with one link and one form, both to the same address.
QByteArray linkAndFormPage(const QString& target)
{
    // The one arg() call fills both places, so link and form cannot differ in their target.
    return QStringLiteral("<html><body><a id='link' href='%1'>go</a>"
                          "<form id='form' method='post' action='%1'><input name='a' value='1'></form>"
                          "</body></html>")
        .arg(target)
        .toUtf8();
}

// Writes down every address the view's hook sees.
class HookedBrowser : public AppWebBrowser
{
public:
    using AppWebBrowser::AppWebBrowser;
    QList<QUrl> hooked;

protected:
    void handleNavigation(const QUrl& url, bool& accept) override
    {
        // Noted before the base class decides, so a refused address is recorded as well.
        hooked << url;
        AppWebBrowser::handleNavigation(url, accept);
    }
};

// Spontaneous, as from the window system: only those travel on to the parent.
void sendWheel(QWidget* widget, int delta)
{
    const QPoint pos(20, 20);
    // The modifiers come from the application's current state, so a test that wants Ctrl must
    // press the key before it calls this.
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      QApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
    // The mark is set by hand and the event goes through notify(), because sendEvent() would clear
    // the mark again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

// Searches by content, as a saved file could have any name, and includes hidden files. Comparing
// the sizes first avoids reading every file in the folder.
QStringList filesHolding(const QString& folder, const QByteArray& content)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.size() == content.size() && file.open(QIODevice::ReadOnly) && file.readAll() == content)
            found << file.fileName();
    }
    return found;
}

// A message box is a dialog too, so any visible top-level dialog counts.
bool aBoxIsShown()
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->isVisible() && (qobject_cast<const QMessageBox*>(window) || qobject_cast<const QDialog*>(window)))
            return true;
    }
    return false;
}

} // namespace

// The program's web view: which navigations it sees first, where its
// status texts go, what the wheel does, what it offers on a right click,
// and that nothing a page offers for download is saved.
class TestAppWebBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without this the signal spy could not record the reply that unsupportedContent carries.
        qRegisterMetaType<QNetworkReply*>();
        QVERIFY(WebSiteTest::startWebSite(m_server));
        m_server.route("/next", HttpRoute::text(kShortPage, "text/html"));
        m_server.route("/", HttpRoute::text(kShortPage, "text/html"));
        m_server.route("/other", HttpRoute::text(kShortPage, "text/html"));
        m_server.route("/short", HttpRoute::text(kShortPage, "text/html"));
        // A type that the web view has no way to display, so the answer ends up as unsupported
        // content.
        m_server.route("/foo", HttpRoute::text(kUnsupportedBody, "application/x-foo"));
    }

    void aClickedLinkIsOfferedAndMayBeRefused_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("refused") << true;
        QTest::newRow("followed") << false;
    }
    void aClickedLinkIsOfferedAndMayBeRefused()
    {
        QFETCH(bool, refuse);
        AppWebBrowser view;
        view.setHtml(kPage);
        // The link can be clicked only once the page is there.
        QTRY_VERIFY(view.isPageLoaded());
        QList<QUrl> offered;
        // The listener touches accept only to refuse, so the other row shows that the click is
        // followed by default.
        connect(&view, &QT_EXT::WebBrowser::signal_linkClicked, this, [&](const QUrl& url, bool& accept) {
            offered << url;
            if (refuse)
                accept = false;
        });
        QSignalSpy started(&view, &QWebView::loadStarted);
        clickLink(view);
        QTRY_COMPARE(offered, QList<QUrl>({QUrl("http://127.0.0.1:9/next")}));
        if (refuse) {
            QVERIFY(!view.isLoading());
            QCOMPARE(started.count(), 0);
        } else {
            // Only the start of the load is checked, because the outcome at port 9 does not matter
            // here.
            QTRY_COMPARE(started.count(), 1);
        }
    }

    // Links reach the hook wherever they lead; a form post does so only for an artist page. The
    // foreign address carries the whole artist address in its query, so a mere search for that
    // text would wrongly report the foreign post. Under delegation the hook sees the link, but
    // nothing loads.
    void theHookSeesLinksAndTheWebSitesArtistPages_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("delegate");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("hooked");
        QTest::addColumn<bool>("loads");
        const QString artist = m_server.url("/?artist=Air").toString();
        const QString foreign = m_server.url("/other").toString() + "?q=" + artist;
        QTest::newRow("a link nobody takes") << "click" << "/next" << false << false << true << true;
        QTest::newRow("a link under delegation") << "click" << "/next" << true << false << true << false;
        QTest::newRow("a link a listener takes") << "click" << "/next" << false << true << true << false;
        QTest::newRow("a form post") << "post" << "/next" << false << false << false << true;
        QTest::newRow("a reload") << "reload" << "/start" << false << false << false << true;
        QTest::newRow("the program's own page") << "html" << "" << false << false << false << true;
        QTest::newRow("a form post to an artist page") << "post" << artist << false << false << true << true;
        QTest::newRow("a foreign link carrying the artist address") << "click" << foreign << false << false << true
                                                                   << true;
        QTest::newRow("a foreign form post carrying the artist address")
            << "post" << foreign << false << false << false << true;
    }
    void theHookSeesLinksAndTheWebSitesArtistPages()
    {
        QFETCH(QString, move);
        QFETCH(QString, target);
        QFETCH(bool, delegate);
        QFETCH(bool, refuse);
        QFETCH(bool, hooked);
        QFETCH(bool, loads);
        // The start page is served anew for each row, with that row's target in its link and form.
        m_server.route("/start", HttpRoute::text(linkAndFormPage(target), "text/html"));
        HookedBrowser view;
        view.setDelegateLinks(delegate);
        // The listener sets accept both ways. In the delegation row it therefore says yes, and
        // still nothing may load.
        connect(&view, &QT_EXT::WebBrowser::signal_linkClicked, this, [&](const QUrl&, bool& accept) {
            accept = !refuse;
        });
        QSignalSpy finished(&view, &QWebView::loadFinished);
        view.setUrlText(m_server.url("/start").toString());
        QVERIFY(finished.wait(10000));
        // Drops what the first load left behind, so that the checks below see only the row's own
        // move.
        view.hooked.clear();
        finished.clear();
        QSignalSpy started(&view, &QWebView::loadStarted);
        if (move == "click")
            view.runJavaScript("document.getElementById('link').click()");
        else if (move == "post")
            view.runJavaScript("document.getElementById('form').submit()");
        else if (move == "reload")
            view.reload();
        else
            view.setHtml(QString::fromUtf8(kShortPage));
        // "/next" is completed with the server's address, an absolute target stays as it is, and
        // the empty one gives the start page itself.
        const QUrl expected = m_server.url("/start").resolved(QUrl(target));
        if (hooked)
            QTRY_COMPARE_WITH_TIMEOUT(view.hooked, QList<QUrl>{expected}, 10000);
        if (loads) {
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
            // A page set from a string has no server address to compare.
            if (move != "html")
                QCOMPARE(view.url(), expected);
        } else {
            // Each row that must not load is one the hook sees, so the wait above has already
            // passed the moment of decision.
            QCOMPARE(started.count(), 0);
            QVERIFY(!view.isLoading());
        }
        // Checked last, after the load has ended, so that a late call of the hook would be noticed
        // too.
        if (!hooked)
            QCOMPARE(view.hooked, QList<QUrl>());
    }

    // From 100 percent upwards the progress leaves the old text alone. Leaving a link sends an
    // empty text, which does replace it.
    void statusTextsGoToTheLabelOrElseToTheWindow_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("shown");
        QTest::newRow("progress 0") << "progress 0" << "Loading (0%)";
        QTest::newRow("progress 99") << "progress 99" << "Loading (99%)";
        QTest::newRow("progress 100") << "progress 100" << "before";
        QTest::newRow("progress 120") << "progress 120" << "before";
        QTest::newRow("a hovered link") << "hover http://127.0.0.1:9/x" << "http://127.0.0.1:9/x";
        QTest::newRow("no link any more") << "hover" << "";
    }
    void statusTextsGoToTheLabelOrElseToTheWindow()
    {
        QFETCH(QString, event);
        QFETCH(QString, shown);
        for (const bool withLabel : {true, false}) {
            RecordingWindow window;
            QLabel label(QStringLiteral("before"));
            AppWebBrowser view;
            view.enableStatusMessages();
            if (withLabel)
                view.setStatusLabel(&label);
            // Gives the list a last entry even if the view sends nothing, and makes an untouched
            // window read the same as an untouched label.
            window.statusTexts << QStringLiteral("before");
            if (event.startsWith("progress"))
                view.slot_loadProgress(event.section(' ', 1).toInt());
            else
                emit view.page()->linkHovered(event.section(' ', 1), QString(), QString());
            const QString windowText = window.statusTexts.last();
            QCOMPARE(withLabel ? label.text() : windowText, shown);
            // The place that was not chosen must keep its first text, so a message is never shown
            // in both.
            QCOMPARE(withLabel ? windowText : label.text(), QStringLiteral("before"));
            if (!withLabel && shown != "before")
                QCOMPARE(window.statusTimeouts.last(), 0);
        }
    }

    // One notch is 120 units and changes the text size by 0.1. Half a notch changes nothing, and
    // -240 gives two steps down, -0.2.
    void theWheelNeverReachesThePaneBehind_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("change");
        QTest::newRow("Ctrl, one notch") << true << 120 << 0.1;
        QTest::newRow("Ctrl, half a notch") << true << 60 << 0.0;
        QTest::newRow("Ctrl, two notches back") << true << -240 << -0.2;
        QTest::newRow("no Ctrl, a page that cannot scroll") << false << 120 << 0.0;
    }
    void theWheelNeverReachesThePaneBehind()
    {
        QFETCH(bool, control);
        QFETCH(int, delta);
        QFETCH(double, change);
        TestSupport::WheelCatcher pane;
        // The view is a child of the pane, which would receive each wheel event that the view does
        // not accept and which deletes the view at the end.
        auto* view = new AppWebBrowser(&pane);
        pane.resize(300, 200);
        view->resize(300, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QSignalSpy finished(view, &QWebView::loadFinished);
        // The short page has nothing to scroll, the case in which a wheel event would otherwise be
        // passed on.
        view->setUrlText(m_server.url("/short").toString());
        QVERIFY(finished.wait(10000));
        const double before = view->textSizeMultiplier();
        // Pressed through the window, so that the application's modifier state, which sendWheel
        // copies, includes Ctrl.
        if (control)
            QTest::keyPress(pane.windowHandle(), Qt::Key_Control, Qt::ControlModifier);
        sendWheel(view, delta);
        // Released before the checks, since a failed check leaves the function and would keep Ctrl
        // held for later rows.
        if (control)
            QTest::keyRelease(pane.windowHandle(), Qt::Key_Control, Qt::NoModifier);
        // WebKit keeps the multiplier as a float.
        QVERIFY(qAbs(view->textSizeMultiplier() - before - change) < 1e-5);
        QCOMPARE(pane.wheels, 0);
    }

    void unsupportedContentIsOnlyLogged()
    {
        TestSupport::LogCapture log;
        AppWebBrowser view;
        QSignalSpy unsupported(view.page(), &QWebPage::unsupportedContent);
        view.setUrlText(m_server.url("/foo").toString());
        QVERIFY(unsupported.wait(10000));
        QTRY_COMPARE(log.linesStartingWith(QStringLiteral("WebPage::slot_unsupportedContent")).size(), 1);
        // Lets events that are already waiting run, so that a save or a message box they cause
        // would be found below.
        QCoreApplication::processEvents();
        const QString download = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QCOMPARE(filesHolding(download, kUnsupportedBody), QStringList());
        QCOMPARE(filesHolding(QDir::homePath(), kUnsupportedBody), QStringList());
        QVERIFY(!aBoxIsShown());
    }

    void theContextMenuOffersSixActionsEachAfterASeparator()
    {
        AppWebBrowser view;
        view.setHtml(QString::fromUtf8(kShortPage));
        QTRY_VERIFY(view.isPageLoaded());
        TestSupport::PopupMenuHelper menu;
        QVERIFY(menu.run([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(&view, &event);
        }));
        QStringList shown;
        const auto entries = menu.entries();
        for (const TestSupport::PopupMenuHelper::Entry& entry : entries)
            shown << (entry.separator ? QStringLiteral("-") : entry.text);
        // The expected texts come from the page's own actions, without the & that marks a shortcut
        // key.
        QStringList expected;
        for (const QWebPage::WebAction action : {QWebPage::Copy, QWebPage::CopyImageToClipboard, QWebPage::Paste,
                                                 QWebPage::Reload, QWebPage::Back, QWebPage::Forward})
            expected << QStringLiteral("-") << view.page()->action(action)->text().remove(QLatin1Char('&'));
        QCOMPARE(shown, expected);
        // Spells out the first three texts, so that the test does not rest only on what the page
        // itself reports.
        QCOMPARE(expected.mid(1, 5), (QStringList{"Copy", "-", "Copy Image", "-", "Paste"}));
    }

    void aManagerMadeAgainGetsItsOwnJar()
    {
        QNetworkAccessManager* first = webNetworkAccessManager();
        QVERIFY(qobject_cast<QT_EXT::CookieJar*>(first->cookieJar()));
        // The manager held by the settings is deleted, so the next call has to make one and give
        // it a cookie jar of its own. Do not use the first pointer after this.
        delete QT_EXT::Settings::networkAccessManager();
        QNetworkAccessManager* second = webNetworkAccessManager();
        QCOMPARE(second, static_cast<QNetworkAccessManager*>(QT_EXT::Settings::networkAccessManager()));
        QVERIFY(qobject_cast<QT_EXT::CookieJar*>(second->cookieJar()));
        // A further call must return the same manager, not make another.
        QCOMPARE(webNetworkAccessManager(), second);
    }

private:
    // One server for all tests; routes set in a data row stay until they are set again.
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestAppWebBrowser)
#include "test_appwebbrowser.moc"
