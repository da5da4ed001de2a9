#include "qtextlib/webpage.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QWebElement>
#include <QWebFrame>

using QT_EXT::WebPage;
using namespace TestSupport;

class TestWebPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.route("/target", HttpRoute::text("<html><body>target</body></html>", "text/html"));
    }

    void init() { m_server.clearRequests(); }

    void userAgentIsTheOwnersWhenSet_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::newRow("own agent") << "Velmora-Test/1.0";
        QTest::newRow("webkit's own") << "";
    }

    void userAgentIsTheOwnersWhenSet()
    {
        QFETCH(QString, agent);
        WebPage page;
        page.setUserAgent(agent);
        page.mainFrame()->load(m_server.url("/target"));
        QVERIFY(m_server.waitForRequests(1));
        const QByteArray sent = m_server.lastRequest().header("User-Agent");
        if (agent.isEmpty())
            QVERIFY2(sent.contains("AppleWebKit"), sent.constData());
        else
            QCOMPARE(sent, agent.toLatin1());
    }

    void onlyClickedLinksAreOfferedToTheOwner_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("offered");
        QTest::newRow("clicked link") << "document.getElementById('link').click()" << true;
        QTest::newRow("form submission") << "document.getElementById('form').submit()" << false;
        QTest::newRow("typed address") << "" << false;
    }

    // The owner refuses everything it is offered.
    void onlyClickedLinksAreOfferedToTheOwner()
    {
        QFETCH(QString, script);
        QFETCH(bool, offered);
        WebPage page;
        QList<QWebPage::NavigationType> asked;
        connect(&page, &WebPage::signal_acceptNavigationRequest, this,
                [&](QWebFrame*, const QNetworkRequest& request, QWebPage::NavigationType type, bool& accept) {
                    QCOMPARE(request.url().path(), QString("/target"));
                    asked.append(type);
                    accept = false;
                });
        const QString target = m_server.url("/target").toString();
        QSignalSpy loaded(&page, &QWebPage::loadFinished);
        page.mainFrame()->setHtml(QStringLiteral("<a id='link' href='%1'>go</a>"
                                                 "<form id='form' method='get' action='%1'></form>")
                                      .arg(target));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        if (script.isEmpty())
            page.mainFrame()->load(QUrl(target));
        else
            page.mainFrame()->evaluateJavaScript(script);
        if (offered) {
            QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 10000);
            QCOMPARE(asked.first(), QWebPage::NavigationTypeLinkClicked);
            QTest::qWait(300);
            QCOMPARE(m_server.requestCount(), 0);
        } else {
            QVERIFY(m_server.waitForRequests(1));
            QVERIFY(asked.isEmpty());
        }
    }

    void clickedLinkTheOwnerLeavesAloneIsFollowed()
    {
        WebPage page;
        int asked = 0;
        connect(&page, &WebPage::signal_acceptNavigationRequest, this,
                [&](QWebFrame*, const QNetworkRequest&, QWebPage::NavigationType, bool&) { ++asked; });
        QSignalSpy loaded(&page, &QWebPage::loadFinished);
        page.mainFrame()->setHtml(
            QStringLiteral("<a id='link' href='%1'>go</a>").arg(m_server.url("/target").toString()));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        page.mainFrame()->evaluateJavaScript("document.getElementById('link').click()");
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(asked, 1);
    }

    // A page that cannot be reached shows the program's page in its place:
    // which service, the reason, what to do, wrapped to the view. The
    // engine's own page named an error number only and was cut at the right.
    void anUnreachablePageSaysWhichServiceAndWhatToDo_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("title");
        QTest::newRow("named service") << "You<b>Tube</b>" << "You<b>Tube</b> could not be reached";
        QTest::newRow("the address's host") << "" << "127.0.0.1 could not be reached";
    }
    void anUnreachablePageSaysWhichServiceAndWhatToDo()
    {
        QFETCH(QString, service);
        QFETCH(QString, title);
        HttpRoute dropped;
        dropped.dropConnection = true;
        m_server.route("/home", dropped);
        const QUrl address = m_server.url("/home");
        WebPage page;
        page.setViewportSize(QSize(240, 300));
        page.setServiceName(service);
        page.mainFrame()->load(address);
        QTRY_VERIFY_WITH_TIMEOUT(page.mainFrame()->toPlainText().startsWith(title), 20000);
        const QString text = page.mainFrame()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("(%1)").arg(address.toDisplayString())), qPrintable(text));
        QVERIFY2(text.contains("Check the connection to the internet, then try again."), qPrintable(text));
        QVERIFY2(!text.contains("QtNetwork"), qPrintable(text));
        QVERIFY(page.mainFrame()->findFirstElement("b").isNull());
        QVERIFY(page.mainFrame()->contentsSize().width() <= 240);
    }

    void tryAgainLoadsTheAddressAgain()
    {
        HttpRoute dropped;
        dropped.dropConnection = true;
        m_server.route("/flaky", dropped);
        WebPage page;
        page.mainFrame()->load(m_server.url("/flaky"));
        QTRY_VERIFY_WITH_TIMEOUT(page.mainFrame()->toPlainText().contains("could not be reached"), 20000);
        m_server.route("/flaky", HttpRoute::text("<html><body>back again</body></html>", "text/html"));
        QWebElement again = page.mainFrame()->findFirstElement("a");
        QCOMPARE(again.toPlainText(), QString("Try again"));
        again.evaluateJavaScript("this.click()");
        QTRY_COMPARE_WITH_TIMEOUT(page.mainFrame()->toPlainText().trimmed(), QString("back again"), 20000);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestWebPage)
#include "test_webpage.moc"
