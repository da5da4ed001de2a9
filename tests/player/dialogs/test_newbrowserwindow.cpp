/*
 * Checks a browser window that loads nothing but the blank page and reports any other address by a
 * signal. Addresses reach it through load() or through a script's window.open in a view that
 * supplies the window. A local server counts requests, so a count of 0 proves that an address was
 * only reported and not fetched. A last test hands a finished reply to the page and reads the
 * message boxes it opens.
 */
#include "player/dialogs/newbrowserwindow.h"
#include "player/dialogs/newwindowbrowserpage.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebSettings>

#include <memory>

using TestSupport::HttpRoute;

namespace {

// A view that hands the web engine one window for every page that asks
// for a new one, kept unseen, and writes down what the window reports.
class OpeningView : public QWebView
{
public:
    // Null until a page first asks for a window. The view is its parent and deletes it.
    NewBrowserWindow* window = nullptr;
    QStringList reported;

protected:
    // The connection is made together with the window, inside the branch. Made on every request,
    // it would report the second address twice.
    QWebView* createWindow(QWebPage::WebWindowType) override
    {
        if (!window) {
            window = new NewBrowserWindow(this);
            window->resize(0, 0);
            QObject::connect(window->windowPage(), &NewWindowBrowserPage::signal_newWindow,
                             [this](const QString& url) { reported << url; });
        }
        return window;
    }
};

} // namespace

// The unseen window a page's request for a new browser window gets: it
// loads only the blank page and reports every other address.
class TestNewBrowserWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        HttpRoute foo = HttpRoute::text("foo", "application/x-foo");
        // The value contains markup, so the test can tell whether the box's text keeps it as it
        // was sent.
        TestSupport::addHeader(foo.headers, "X-Two", "<b>2</b>");
        m_server.route("/foo", foo);
    }

    // The server is shared by all tests, so its count has to start from zero for each row.
    void init() { m_server.clearRequests(); }

    // "{site}" stands for the test's server.
    void onlyTheBlankPageLoads_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("the blank page") << "about:blank" << true;
        QTest::newRow("a page, query and fragment kept") << "{site}/x?a=1#f" << false;
        // The blank page's name inside a query must not be enough: the address as a whole decides.
        QTest::newRow("a page naming the blank page") << "{site}/?about:blank" << false;
    }
    void onlyTheBlankPageLoads()
    {
        QFETCH(QString, address);
        QFETCH(bool, loaded);
        address.replace(QStringLiteral("{site}"), m_server.url(QString()).toString());
        NewBrowserWindow window;
        QSignalSpy reported(window.windowPage(), &NewWindowBrowserPage::signal_newWindow);
        QSignalSpy finished(&window, &QWebView::loadFinished);
        window.load(QUrl(address));
        if (!loaded) {
            QTRY_COMPARE(reported.size(), 1);
            QCOMPARE(reported.first().first().toString(), address);
            // After the report the same window still has to load the blank page. The single
            // loadFinished expected below belongs to this load, so the one that was turned away
            // must not send its own.
            window.load(QUrl(QStringLiteral("about:blank")));
        }
        // The blank page may finish within the call that loads it.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(window.url(), QUrl(QStringLiteral("about:blank")));
        QCOMPARE(reported.size(), loaded ? 0 : 1);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void aPageOpeningAWindowIsReportedAndNothingLoads()
    {
        const QString address = m_server.url(QStringLiteral("/p")).toString();
        OpeningView view;
        view.settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
        // The script runs without a click by the user, and such a script may open windows only
        // with this setting.
        view.settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
        QSignalSpy finished(&view, &QWebView::loadFinished);
        view.setHtml(QStringLiteral("<html><body>x</body></html>"));
        // The script needs a loaded document to run in.
        QTRY_COMPARE(finished.size(), 1);
        const QString open = QStringLiteral("window.open('%1');").arg(address);
        view.page()->mainFrame()->evaluateJavaScript(open);
        QTRY_COMPARE(view.reported, QStringList{address});
        // A second request reuses the window.
        NewBrowserWindow* first = view.window;
        // Running the same script twice gives two reports but no second window.
        view.page()->mainFrame()->evaluateJavaScript(open);
        QTRY_COMPARE(view.reported, (QStringList{address, address}));
        QCOMPARE(view.window, first);
        QCOMPARE(m_server.requestCount(), 0);
    }

    // The reply is neither read nor ended: the boxes only tell about it.
    void unsupportedContentShowsTheAddressThenTheHeaders()
    {
        QNetworkAccessManager manager;
        // The reply is declared after its manager and so is deleted before it. The other way
        // round, the manager would delete its child first and the pointer would delete it again.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(m_server.url(QStringLiteral("/foo")))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        // The helper has to stand before the slot runs, as a modal box holds the call until it is
        // closed.
        TestSupport::ModalBoxHelper boxes;
        NewWindowBrowserPage page;
        page.slot_unsupportedContent(reply.get());
        const QStringList texts = boxes.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.first(), m_server.url(QStringLiteral("/foo")).toString());
        // Each header ends with a line break, so splitting leaves an empty last piece:
        // "A=1\nB=2\n" gives three. It is taken off before the lines are counted.
        QStringList lines = texts.last().split(QLatin1Char('\n'));
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), reply->rawHeaderPairs().size());
        QVERIFY(lines.contains(QStringLiteral("Content-Type=application/x-foo")));
        QVERIFY(lines.contains(QStringLiteral("X-Two=<b>2</b>")));
        // All three bytes of "foo" are still waiting, so the slot has read nothing from the reply.
        QCOMPARE(reply->bytesAvailable(), qint64(3));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestNewBrowserWindow)
#include "test_newbrowserwindow.moc"
