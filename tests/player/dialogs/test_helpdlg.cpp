/*
 * Checks which page the help window loads, how Translate switches to a translation and back, and
 * which language code a language file gives. A local HTTP server stands in for both the help site
 * and the translation service, and its list of requests shows what the window asked for.
 * initTestCase() starts it and sets the routes once; init() empties the request list before each
 * test function and data row, so the counts start at zero. Loads run in the event loop, so their
 * results are polled.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/helpdlg.h"
#include "tests/player/services/websitetest.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace {

const QByteArray kHelpPath = "/velmora/help/Velmora.html";

// Matches by the start of the target, so a request with a query, such as /translate?u=..., is
// found by its path alone.
QList<QByteArray> targets(const TestSupport::LocalHttpServer& server, const QByteArray& prefix)
{
    QList<QByteArray> found;
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests) {
        if (request.target.startsWith(prefix))
            found << request.target;
    }
    return found;
}

} // namespace

// The help window: the program's help page or a given one, and Translate
// switching between the page and its translation.
class TestHelpDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WebSiteTest::startWebSite(m_server));
        // Points the translation service at the local server. The trailing slash is dropped from
        // the address before it is stored.
        StorageTest::writeIni(StorageTest::sharedFile(), "Services/Translation", m_server.url().toString(QUrl::StripTrailingSlash));
        m_server.route(kHelpPath, TestSupport::HttpRoute::text("<html><body>Help</body></html>", "text/html"));
        m_server.route("/other.html", TestSupport::HttpRoute::text("<html><body>Other</body></html>", "text/html"));
        m_server.route("/translate", TestSupport::HttpRoute::text("<html><body>Hilfe</body></html>", "text/html"));
    }

    void init() { m_server.clearRequests(); }

    void withoutAnAddressItLoadsTheProgramsHelpPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("loaded");
        QTest::newRow("no address") << QString() << kHelpPath;
        // Qt Test calls this after initTestCase(), so the server is already running when its
        // address is asked for.
        QTest::newRow("an address") << m_server.url("/other.html").toString() << QByteArray("/other.html");
    }

    void withoutAnAddressItLoadsTheProgramsHelpPage()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, loaded);
        HelpDlg dialog(nullptr, address);
        QCOMPARE(dialog.windowTitle(), QString("Help"));
        QTRY_COMPARE(targets(m_server, loaded).size(), 1);
        QTRY_VERIFY(dialog.view()->isPageLoaded());
        QCOMPARE(dialog.findChild<QLabel*>("lblHelp")->text(), QString());
    }

    void translateSwitchesToTheTranslationAndBack()
    {
        // The file name decides the target language: French.lng must end up as tl=fr in the
        // request.
        StorageTest::settings().SetLangFile("French.lng");
        HelpDlg dialog(nullptr, QString());
        auto* button = dialog.findChild<QPushButton*>("btTranslate");
        button->click();
        QVERIFY(dialog.isTranslated());
        QCOMPARE(button->text(), QString("English"));
        QTRY_COMPARE(targets(m_server, "/translate").size(), 1);
        const QUrl asked(m_server.url(QString::fromLatin1(targets(m_server, "/translate").first())));
        // Decoded before comparing, as the page's own address is carried inside the query. The
        // source language is always en here.
        QCOMPARE(asked.query(QUrl::FullyDecoded),
                 QString("u=%1&hl=en&ie=UTF8&sl=en&tl=fr").arg(m_server.url(QString::fromLatin1(kHelpPath)).toString()));
        button->click();
        QVERIFY(!dialog.isTranslated());
        QCOMPARE(button->text(), QString("Translate"));
        // One request from opening the window and one from switching back. The translation request
        // holds the help address only in its query, so the prefix doesn't count it.
        QTRY_COMPARE(targets(m_server, kHelpPath).size(), 2);
        StorageTest::settings().SetLangFile(QString());
    }

    // The page ends its load while it goes; the view must not hear of it.
    void closingDuringALoadIsSafe()
    {
        m_server.route("/slow.html", [] {
            // 4000 bytes in pieces of 100 make 40 pieces; at 50 ms each the load lasts about two
            // seconds, long enough to close the window during it.
            TestSupport::HttpRoute route = TestSupport::HttpRoute::text(QByteArray(4000, 'x'), "text/html");
            route.pieceSize = 100;
            route.pieceDelayMs = 50;
            return route;
        }());
        auto dialog = std::make_unique<HelpDlg>(nullptr, m_server.url("/slow.html").toString());
        // Waits until the server has the request, so that the load has really begun before the
        // dialog is destroyed.
        QTRY_COMPARE(targets(m_server, "/slow.html").size(), 1);
        QVERIFY(!dialog->view()->isPageLoaded());
        dialog.reset();
    }

    void theTranslationLanguageComesFromTheLanguageFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        // Without a language file the target falls back to Spanish.
        QTest::newRow("none") << "" << "es";
        QTest::newRow("French") << "French.lng" << "fr";
        QTest::newRow("German") << "German.lng" << "ge";
        // The word counts anywhere in the name and in any case. The first two letters, which fit
        // the French and German rows, would give "la" here.
        QTest::newRow("Spanish in any case") << "LatinSPANISH.lng" << "es";
        QTest::newRow("Spanish after another word") << "MySpanish.lng" << "es";
    }

    void theTranslationLanguageComesFromTheLanguageFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QCOMPARE(HelpDlg::targetLanguage(file), code);
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestHelpDlg)
#include "test_helpdlg.moc"
