/*
 * Checks how the "what's new" page is turned into a report of a newer version. The tests take the
 * steps one by one: the version text into three numbers, a given page through parseWhatsNew, and
 * finally check, which fetches the page from a local server. A report is a signal carrying the
 * version, the news as HTML and whether the user asked for the check. Silent checks answer later
 * and keep quiet about failures, while manual ones have their answer when check returns and tell
 * in a box when nothing newer is there.
 */
#include "player/services/httpversion.h"
#include "tests/player/services/websitetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using TestSupport::HttpRoute;

namespace {

const QByteArray kWhatsNew = "/velmora/whatsnew.html";

// The second div lets a test see that the news stop at the first div end.
QByteArray page(const QByteArray& version)
{
    return "<html><body><div><h2>VERSION " + version + "</h2><p>Faster start.</p></div><div>older</div></body></html>";
}

} // namespace

class TestHttpVersion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(WebSiteTest::startWebSite(m_server)); }

    void versionTextsGiveThreeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("two parts") << "1.81" << QList<int>{1, 81, 0};
        QTest::newRow("three parts") << "1.80.1" << QList<int>{1, 80, 1};
        // Two or three parts are required; any other count gives zeros for the whole text.
        QTest::newRow("one part") << "2" << QList<int>{0, 0, 0};
        QTest::newRow("four parts") << "1.8.0.1" << QList<int>{0, 0, 0};
        // A part that cannot be read becomes 0 by itself and leaves its neighbours alone.
        QTest::newRow("a part that is no number") << "1.x.3" << QList<int>{1, 0, 3};
        // The text after the dot counts as a second part, though empty, so the major number
        // survives, unlike in "2".
        QTest::newRow("empty part") << "1." << QList<int>{1, 0, 0};
    }

    void versionTextsGiveThreeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, numbers);
        const HttpVersion::Number number = HttpVersion::versionNumbers(text);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE((QList<int>{number.major, number.minor, number.build}), numbers);
    }

    // The parts compare as numbers: 1.9 is older than 1.80.
    void onlyANewerVersionIsReported_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("version");
        // The rows place the running version at 1.80.0: 1.80 itself is not reported, while 1.80.1
        // is.
        QTest::newRow("newer minor") << QString::fromLatin1(page("1.81")) << "1.81";
        QTest::newRow("newer build") << QString::fromLatin1(page("1.80.1")) << "1.80.1";
        QTest::newRow("newer major") << QString::fromLatin1(page("2.0")) << "2.0";
        // As text "1.100" would sort before "1.80"; as a number 100 is greater than 80.
        QTest::newRow("wider minor") << QString::fromLatin1(page("1.100")) << "1.100";
        QTest::newRow("equal") << QString::fromLatin1(page("1.80")) << "";
        QTest::newRow("older by number") << QString::fromLatin1(page("1.9")) << "";
        // A single number reads as 0.0.0, so even "2" is not newer.
        QTest::newRow("single number") << QString::fromLatin1(page("2")) << "";
        QTest::newRow("no heading") << "<html><body>Nothing new</body></html>" << "";
        QTest::newRow("empty page") << "" << "";
        // Blanks and tabs may stand before the number, and the heading's word is accepted in
        // capitals as well as in mixed case.
        QTest::newRow("blanks and tabs before the number") << "<h2>Version \t 1.82</h2>" << "1.82";
    }

    void onlyANewerVersionIsReported()
    {
        QFETCH(QString, page);
        QFETCH(QString, version);
        HttpVersion check;
        QSignalSpy found(&check, &HttpVersion::signal_NewVersion);
        // Needs no server: the signal is sent before the call returns, so the count can be checked
        // at once.
        check.parseWhatsNew(page);
        QCOMPARE(found.count(), version.isEmpty() ? 0 : 1);
        if (!version.isEmpty())
            QCOMPARE(found.first().at(0).toString(), version);
    }

    void theNewsAreThePageUpToItsFirstDivEnd_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("news");
        // Everything after the first div end is cut off, and body and html are closed again, which
        // keeps the older news out.
        QTest::newRow("with a div end")
            << QString::fromLatin1(page("1.81"))
            << "<html><body><div><h2>VERSION 1.81</h2><p>Faster start.</p></div></body></html>";
        // Without a div end the whole page is kept, and the same closing tags are added.
        QTest::newRow("without one") << "<h2>Version 1.81</h2>New"
                                     << "<h2>Version 1.81</h2>New</div></body></html>";
    }

    void theNewsAreThePageUpToItsFirstDivEnd()
    {
        QFETCH(QString, page);
        QFETCH(QString, news);
        HttpVersion check;
        QSignalSpy found(&check, &HttpVersion::signal_NewVersion);
        check.parseWhatsNew(page);
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.first().at(1).toString(), news);
    }

    void aSilentCheckReportsANewerVersionFromTheSite()
    {
        m_server.route(kWhatsNew, HttpRoute::text(page("1.81"), "text/html"));
        m_server.clearRequests();
        HttpVersion check;
        QSignalSpy found(&check, &HttpVersion::signal_NewVersion);
        check.check(false);
        QVERIFY(found.wait(10000));
        QCOMPARE(found.first().at(0).toString(), QStringLiteral("1.81"));
        // The last argument repeats the value given to check, so a receiver can tell the two kinds
        // of check apart.
        QCOMPARE(found.first().at(2).toBool(), false);
        QCOMPARE(m_server.lastRequest().method, QByteArray("GET"));
        QCOMPARE(m_server.lastRequest().target, kWhatsNew);
    }

    void aSilentCheckThatFailsSaysNothing()
    {
        m_server.route(kWhatsNew, HttpRoute::withStatus(500));
        m_server.clearRequests();
        TestSupport::ModalBoxHelper boxes;
        HttpVersion check;
        QSignalSpy found(&check, &HttpVersion::signal_NewVersion);
        check.check(false);
        QVERIFY(m_server.waitForRequests(1));
        // The request has arrived, but its failure still has to be handled; the pause gives a
        // wrong signal or box time to appear.
        QTest::qWait(300);
        QCOMPARE(found.count(), 0);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void aManualCheckWithoutNewerVersionSaysSo()
    {
        m_server.route(kWhatsNew, HttpRoute::text(page("1.80"), "text/html"));
        TestSupport::ModalBoxHelper boxes;
        HttpVersion check;
        QSignalSpy found(&check, &HttpVersion::signal_NewVersion);
        check.check(true);
        QCOMPARE(found.count(), 0);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No new version found")});
    }

    void aManualCheckReportsANewerVersionAsManual()
    {
        m_server.route(kWhatsNew, HttpRoute::text(page("1.90"), "text/html"));
        TestSupport::ModalBoxHelper boxes;
        HttpVersion check;
        QSignalSpy found(&check, &HttpVersion::signal_NewVersion);
        // The manual check returns after its answer was handled, so the signal is counted without
        // waiting.
        check.check(true);
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.first().at(0).toString(), QStringLiteral("1.90"));
        QCOMPARE(found.first().at(2).toBool(), true);
        QVERIFY(boxes.boxes().isEmpty());
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestHttpVersion)
#include "test_httpversion.moc"
