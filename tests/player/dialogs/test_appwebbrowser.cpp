#include "player/dialogs/appwebbrowser.h"
#include "qtextlib/cookiejar.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QWebFrame>

namespace {

const QString kPage = QStringLiteral("<html><body><a id='link' href='http://127.0.0.1:9/next'>next</a></body></html>");

void clickLink(AppWebBrowser& view)
{
    view.page()->mainFrame()->evaluateJavaScript("document.getElementById('link').click()");
}

} // namespace

// The program's web view offers every clicked link to its owner, who may
// keep the page where it is.
class TestAppWebBrowser : public QObject
{
    Q_OBJECT
private slots:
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
        QTRY_VERIFY(view.isPageLoaded());
        QList<QUrl> offered;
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
            QTRY_COMPARE(started.count(), 1);
        }
    }

    void aManagerMadeAgainGetsItsOwnJar()
    {
        QNetworkAccessManager* first = webNetworkAccessManager();
        QVERIFY(qobject_cast<QT_EXT::CookieJar*>(first->cookieJar()));
        delete QT_EXT::Settings::networkAccessManager();
        QNetworkAccessManager* second = webNetworkAccessManager();
        QCOMPARE(second, static_cast<QNetworkAccessManager*>(QT_EXT::Settings::networkAccessManager()));
        QVERIFY(qobject_cast<QT_EXT::CookieJar*>(second->cookieJar()));
        QCOMPARE(webNetworkAccessManager(), second);
    }
};

VELMORA_TEST_MAIN(TestAppWebBrowser)
#include "test_appwebbrowser.moc"
