#include "qtextlib/settings.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/webbrowser.h"
#include "qtextlib/webpage.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/wheelcatcher.h"

#include <QLabel>
#include <QMenu>
#include <QNetworkReply>
#include <QWebFrame>
#include <QtTest/qtestspontaneevent.h>
#include <QWebSettings>
#include <QWheelEvent>

using QT_EXT::WebBrowser;
using namespace TestSupport;

namespace {

const QByteArray kRedPage = "<html><body style='margin:0;background:white'>"
                            "<div style='width:200px;height:100px;background:rgb(255,0,0)'></div>"
                            "<a id='link' href='/target' style='display:block;width:200px;height:40px'>go</a>"
                            "<div style='height:3000px'></div></body></html>";

// Refuses every link its owner would otherwise follow.
class RefusingBrowser : public WebBrowser
{
protected:
    void handleNavigation(const QUrl&, bool& accept) override { accept = false; }
};

// Spontaneous, as from the window system: only those travel on to the parent.
void sendPageWheel(QWidget* widget, int delta)
{
    const QPoint pos(50, 50);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      QApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<QNetworkReply*>();
        QVERIFY(m_server.start());
        m_server.route("/page", HttpRoute::text(kRedPage, "text/html"));
        m_server.route("/target", HttpRoute::text("<html><body>target</body></html>", "text/html"));
    }

    void init()
    {
        m_view = std::make_unique<TestSupport::WheelCatcher>();
        m_browser = new WebBrowser(m_view.get());
        m_browser->init();
        m_view->resize(400, 300);
        m_browser->resize(400, 300);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void cleanup() { m_view.reset(); }

    void pageFromTheServerRenders()
    {
        load("/page");
        const QImage shot = m_browser->grab().toImage();
        QCOMPARE(shot.pixelColor(100, 50), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(300, 50), QColor(Qt::white));
    }

    void viewsShareTheProcessWideManager()
    {
        auto* page = new QWebPage(m_browser);
        WebBrowser other;
        other.init(page, true, true);
        other.init(nullptr);
        QCOMPARE(other.page(), page);
        QCOMPARE(page->networkAccessManager(), QT_EXT::Settings::networkAccessManager());
        QVERIFY(page->settings()->testAttribute(QWebSettings::PluginsEnabled));
        QVERIFY(page->settings()->testAttribute(QWebSettings::JavascriptCanOpenWindows));
        QVERIFY(qobject_cast<QT_EXT::WebPage*>(m_browser->page()));
    }

    void loadSignalsBusyCursorAndStatusFollowTheLoad()
    {
        m_browser->enableLoadSignals();
        m_browser->setBusyCursor(true);
        m_browser->setDelegateLinks(true);
        QStringList seen;
        connect(m_browser, &WebBrowser::signal_PageLoadStarted, this, [&](WebBrowser* view) {
            QCOMPARE(view, m_browser);
            seen << "started" << (QApplication::overrideCursor() ? "busy" : "idle");
        });
        connect(m_browser, &WebBrowser::signal_PageLoadFinished, this, [&](WebBrowser* view) {
            QCOMPARE(view, m_browser);
            seen << "finished" << m_browser->statusLabel()->text();
        });
        load("/page");
        QCOMPARE(seen, (QStringList{"started", "busy", "finished", "Loading..."}));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_browser->isLoadFinished());
        QVERIFY(!m_browser->isLoading());
        QVERIFY(m_browser->statusLabel()->isVisible());
        QCOMPARE(m_browser->statusLabel()->text(), QString("Finished"));
        QCOMPARE(m_browser->page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
    }

    void statusOverlayShowsTheHoveredLinkAndHidesWhenLeft()
    {
        load("/page");
        m_browser->slot_clearStatusBar();
        emit m_browser->page()->linkHovered("http://example.test/", QString(), QString());
        QVERIFY(!m_browser->statusLabel()->isVisible());
        m_browser->enableStatusMessages();
        m_browser->enableStatusMessages();
        emit m_browser->page()->statusBarMessage("from the page");
        QCOMPARE(m_browser->statusLabel()->text(), QString("from the page"));
        m_browser->slot_clearStatusBar();
        QTest::mouseMove(m_view->windowHandle(), QPoint(100, 120));
        QTRY_VERIFY_WITH_TIMEOUT(m_browser->statusLabel()->isVisible(), 10000);
        const QLabel* label = m_browser->statusLabel();
        QCOMPARE(label->text(), m_server.url("/target").toString());
        QCOMPARE(label->x(), 0);
        QCOMPARE(label->geometry().bottom(), m_browser->height() - 1);
        QTest::mouseMove(m_view->windowHandle(), QPoint(300, 250));
        QTRY_VERIFY_WITH_TIMEOUT(!m_browser->statusLabel()->isVisible(), 10000);
    }

    void statusTextIsCutToTheViewAndHiddenAfterItsTimeOut()
    {
        m_browser->showStatusText(QString(500, 'x'), 200);
        const QLabel* label = m_browser->statusLabel();
        QVERIFY(label->isVisible());
        QCOMPARE(label->width(), m_browser->width());
        QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 10000);
        m_browser->showStatusText("short", 0);
        QVERIFY(label->width() < m_browser->width());
        QTest::qWait(300);
        QVERIFY(label->isVisible());
        m_browser->showStatusText(QString(), 0);
        QVERIFY(!label->isVisible());
    }

    void ctrlWheelZoomsTheText_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("multiplier");
        QTest::newRow("one notch") << 120 << 1.1;
        QTest::newRow("half a notch") << 60 << 1.0;
        QTest::newRow("two notches back") << -240 << 0.8;
    }

    void ctrlWheelZoomsTheText()
    {
        QFETCH(int, delta);
        QFETCH(double, multiplier);
        load("/page");
        QTest::keyPress(m_view->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
        sendPageWheel(m_browser, delta);
        QTest::keyRelease(m_view->windowHandle(), Qt::Key_Control, Qt::NoModifier);
        // WebKit keeps the multiplier as a float.
        QVERIFY(qAbs(m_browser->textSizeMultiplier() - multiplier) < 1e-5);
        QCOMPARE(m_browser->page()->mainFrame()->scrollPosition().y(), 0);
        QCOMPARE(m_view->wheels, 0);
    }

    void wheelWithoutCtrlScrollsAndHidesTheOverlay()
    {
        load("/page");
        m_browser->showStatusText("status", 0);
        sendPageWheel(m_browser, -120);
        QTRY_VERIFY_WITH_TIMEOUT(m_browser->page()->mainFrame()->scrollPosition().y() > 0, 10000);
        QCOMPARE(m_browser->textSizeMultiplier(), 1.0);
        QVERIFY(!m_browser->statusLabel()->isVisible());
    }

    void contextMenuOffersTheShortList()
    {
        load("/page");
        QList<QAction*> offered;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    offered << action;
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), m_browser->mapToGlobal(QPoint(50, 50)));
        QApplication::sendEvent(m_browser, &event);
        const QWebPage* page = m_browser->page();
        QCOMPARE(offered, (QList<QAction*>{page->action(QWebPage::Copy), page->action(QWebPage::CopyImageToClipboard),
                                           page->action(QWebPage::Paste), page->action(QWebPage::Reload),
                                           page->action(QWebPage::Back), page->action(QWebPage::Forward)}));
    }

    void attachmentIsOfferedWithACleanFileName_data()
    {
        QTest::addColumn<QByteArray>("disposition");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("quoted name with a blank") << QByteArray("attachment; filename=\"a b.mp3\"") << true << "ab.mp3";
        QTest::newRow("first file name counts")
            << QByteArray("attachment; size=3; filename=one.mp3; filename=two.mp3") << true << "one.mp3";
        QTest::newRow("no file name") << QByteArray("attachment") << true << "";
        QTest::newRow("no disposition") << QByteArray() << true << "";
        QTest::newRow("inline") << QByteArray("inline; filename=x") << false << "";
        QTest::newRow("relative path") << QByteArray("attachment; filename=\"../../etc/passwd\"") << true << "passwd";
        QTest::newRow("absolute path") << QByteArray("attachment; filename=/tmp/evil.sh") << true << "evil.sh";
        QTest::newRow("windows path") << QByteArray("attachment; filename=C:\\dir\\x.txt") << true << "x.txt";
        QTest::newRow("parent folder only") << QByteArray("attachment; filename=\"..\"") << true << "";
        QTest::newRow("folder ending in a slash") << QByteArray("attachment; filename=music/") << true << "";
    }

    void attachmentIsOfferedWithACleanFileName()
    {
        QFETCH(QByteArray, disposition);
        QFETCH(bool, offered);
        QFETCH(QString, fileName);
        HttpRoute route = HttpRoute::text("abcdef", "audio/mpeg");
        if (!disposition.isEmpty())
            addHeader(route.headers, "Content-Disposition", disposition);
        m_server.route("/file", route);
        QNetworkReply* reply = QT_EXT::Settings::networkAccessManager()->get(QNetworkRequest(m_server.url("/file")));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QPointer<QNetworkReply> watched(reply);
        QSignalSpy attachment(m_browser, &WebBrowser::signal_downloadAttachment);
        m_browser->slot_startDownload(reply);
        QCOMPARE(attachment.size(), offered ? 1 : 0);
        if (!offered) {
            delete reply;
            return;
        }
        QCOMPARE(attachment.first().at(0).value<QNetworkReply*>(), reply);
        QCOMPARE(attachment.first().at(1).toULongLong(), 6ull);
        QCOMPARE(attachment.first().at(2).toString(), fileName);
        QTRY_VERIFY(watched.isNull());
    }

    void attachmentLinkOfAPageIsOfferedAsADownload()
    {
        HttpRoute route = HttpRoute::text("0123456789", "audio/mpeg");
        addHeader(route.headers, "Content-Disposition", "attachment; filename=\"My Song.mp3\"");
        m_server.route("/song", route);
        QSignalSpy attachment(m_browser, &WebBrowser::signal_downloadAttachment);
        m_browser->setUrlText(m_server.url("/song").toString());
        QTRY_COMPARE_WITH_TIMEOUT(attachment.size(), 1, 10000);
        QCOMPARE(attachment.first().at(1).toULongLong(), 10ull);
        QCOMPARE(attachment.first().at(2).toString(), QString("MySong.mp3"));
        QCOMPARE(m_browser->urlText(), m_server.url("/song").toString());
    }

    void navigationIsOfferedToTheHook_data()
    {
        QTest::addColumn<bool>("refusing");
        QTest::newRow("base view follows") << false;
        QTest::newRow("derived view refuses") << true;
    }

    void navigationIsOfferedToTheHook()
    {
        QFETCH(bool, refusing);
        std::unique_ptr<WebBrowser> view(refusing ? new RefusingBrowser : new WebBrowser);
        QList<QUrl> clicked;
        connect(view.get(), &WebBrowser::signal_linkClicked, this, [&](const QUrl& url, bool&) { clicked << url; });
        bool accept = !refusing;
        view->slot_acceptNavigationRequest(nullptr, QNetworkRequest(QUrl("http://example.test/a b")),
                                           QWebPage::NavigationTypeLinkClicked, accept);
        QCOMPARE(accept, !refusing);
        QCOMPARE(clicked.size(), refusing ? 0 : 1);
        if (!refusing)
            QCOMPARE(clicked.first(), QUrl("http://example.test/a b"));
    }

    void aClickedLinkOfThePageIsOfferedAndMayBeRefused_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("followed") << false;
        QTest::newRow("refused") << true;
    }

    void aClickedLinkOfThePageIsOfferedAndMayBeRefused()
    {
        QFETCH(bool, refuse);
        load("/page");
        QList<QUrl> offered;
        connect(m_browser, &WebBrowser::signal_linkClicked, this, [&](const QUrl& url, bool& accept) {
            offered << url;
            accept = !refuse;
        });
        QSignalSpy finished(m_browser, &QWebView::loadFinished);
        m_browser->runJavaScript("document.getElementById('link').click()");
        QTRY_COMPARE_WITH_TIMEOUT(offered, QList<QUrl>({m_server.url("/target")}), 10000);
        if (refuse) {
            QVERIFY(!m_browser->isLoading());
            QCOMPARE(m_browser->url(), m_server.url("/page"));
        } else {
            QVERIFY(finished.wait(10000));
            QCOMPARE(m_browser->url(), m_server.url("/target"));
        }
    }

    void javaScriptRunsInTheCurrentPage()
    {
        load("/page");
        QVERIFY(m_browser->runJavaScript("document.title = 'changed'"));
        QCOMPARE(m_browser->title(), QString("changed"));
        QCOMPARE(m_browser->documentElement().tagName(), QString("HTML"));
        m_browser->runJavaScript("document.getElementById('link').focus()");
        m_browser->blurFocusedLink();
        QVERIFY(m_browser->page()->mainFrame()->findFirstElement("a:focus").isNull());
    }

    // The page, deleted last, ends its load while the view is going: the
    // end reaches no one, neither the view's half gone parts nor the pane
    // being deleted around it.
    void aViewDeletedDuringALoadGoesQuietly_data()
    {
        QTest::addColumn<bool>("initialised");
        QTest::newRow("with the view's own page") << true;
        QTest::newRow("with a page set directly") << false;
    }

    void aViewDeletedDuringALoadGoesQuietly()
    {
        QFETCH(bool, initialised);
        HttpRoute slow = HttpRoute::text(kRedPage, "text/html");
        slow.pieceSize = 64;
        slow.pieceDelayMs = 200;
        m_server.route("/slow", slow);
        auto* view = new WebBrowser(m_view.get());
        if (initialised)
            view->init();
        else
            view->setPage(new QWebPage(view));
        view->enableLoadSignals();
        QSignalSpy finished(view, &QWebView::loadFinished);
        QSignalSpy pageFinished(view, &WebBrowser::signal_PageLoadFinished);
        const int requests = m_server.requestCount();
        view->load(m_server.url("/slow"));
        QVERIFY(m_server.waitForRequests(requests + 1));
        QVERIFY(view->isLoading() || !initialised);
        m_view.reset();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(pageFinished.size(), 0);
    }

private:
    void load(const QByteArray& path)
    {
        QSignalSpy finished(m_browser, &QWebView::loadFinished);
        m_browser->setUrlText(m_server.url(path).toString());
        QVERIFY(finished.wait(10000));
        QVERIFY(finished.first().at(0).toBool());
    }

    LocalHttpServer m_server;
    std::unique_ptr<TestSupport::WheelCatcher> m_view;
    WebBrowser* m_browser = nullptr;
};

VELMORA_TEST_MAIN(TestWebBrowser)
#include "test_webbrowser.moc"
