/*
 * Loads slide pictures from local web servers and from files, and checks which requests go out and
 * what a slide shows before, during and after. Colours tell the state: grey is the default
 * picture, while blue, red and green come from a finished load. The plain server and its routes
 * are set up once for the whole class, and its request log is emptied before each test, so counts
 * belong to one test alone. Failures and ignored replies are recognised by the captured log lines.
 */
#include "qtextlib/pictureflow.h"
#include "qtextlib/qhttpext.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"

#include <QTemporaryDir>

using QT_EXT::PictureFlow;
using namespace TestSupport;

namespace {

// Mid grey differs from every colour served here, and its grey value of 128 stays below the 200
// that hasWhite() looks for.
const QRgb kDefault = qRgb(128, 128, 128);

QPixmap defaultPicture()
{
    // At 120 × 60 the default cannot be mistaken for a served picture, which is 8 × 8.
    QPixmap picture(120, 60);
    picture.fill(QColor(kDefault));
    return picture;
}

HttpRoute flowPictureRoute(const QColor& colour)
{
    return HttpRoute::text(MediaFixtures::png(QSize(8, 8), colour), "image/png");
}

// A shown 400 × 300 cover flow whose slides show a grey default picture.
struct LoadingFlow
{
    LoadingFlow()
    {
        widget.setDefaultImage(defaultPicture());
        widget.resize(400, 300);
        widget.show();
    }

    // Paints the widget and reads its middle, so the result passes through the renderer.
    // slideColour() reads the stored picture instead; the two can differ until the next repaint.
    QRgb shownCentre() { return widget.grab().toImage().pixel(200, 150); }
    QRgb slideColour(int index) const { return widget.slide(index).pixel(0, 0); }

    PictureFlow widget;
};

// Requests sent side by side may arrive in any order, so the list is sorted. Duplicates are kept,
// which exposes a picture fetched twice.
QStringList paths(const QList<HttpRequest>& requests)
{
    QStringList result;
    for (const HttpRequest& request : requests)
        result << QString::fromLatin1(request.path());
    result.sort();
    return result;
}

// Finds light pixels such as those of an error text drawn on the grey default; the threshold also
// accepts edges that are not fully white.
bool hasWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                return true;
    return false;
}

} // namespace

class TestPictureFlowLoading : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // There are 25 pictures and ten are preloaded, so 15 slides remain that must not be asked
        // for.
        for (int i = 0; i < 25; ++i)
            m_server.route(QStringLiteral("/s%1.png").arg(i).toLatin1(), flowPictureRoute(Qt::blue));
        m_server.route("/page.html", HttpRoute::text("<html>no picture</html>", "text/html"));
        HttpRoute slow = flowPictureRoute(Qt::red);
        // Sending 16 bytes every 100 ms keeps the reply open long enough for a test to take the
        // slide away while data is still arriving.
        slow.pieceSize = 16;
        slow.pieceDelayMs = 100;
        m_server.route("/slow.png", slow);
    }

    // The server outlives the single tests, so requests left from an earlier one would spoil the
    // counts. Qt Test calls this before every test and every data row.
    void init() { m_server.clearRequests(); }

    void preloadFetchesTheTenSlidesFromTheCentreOnly()
    {
        LoadingFlow flow;
        for (int i = 0; i < 25; ++i)
            flow.widget.addSlide(m_server.url(QStringLiteral("/s%1.png").arg(i)).toString(), QString::number(i));
        // Adding slides with an address fetches nothing by itself; the default is shown until a
        // load is started.
        QCOMPARE(flow.shownCentre(), kDefault);

        // The centre is 0 here, so the ten slides are 0 to 9. Slide 10 is the first that must keep
        // the default.
        flow.widget.preloadSlides();
        QVERIFY(m_server.waitForRequests(10));
        QTRY_COMPARE(flow.slideColour(9), QColor(Qt::blue).rgb());
        QStringList expected;
        for (int i = 0; i < 10; ++i)
            expected << QStringLiteral("/s%1.png").arg(i);
        expected.sort();
        QCOMPARE(paths(m_server.requests()), expected);
        QCOMPARE(flow.slideColour(10), kDefault);
        // The loaded picture replaces the prepared default one.
        QTRY_COMPARE(flow.shownCentre(), QColor(Qt::blue).rgb());

        // Moving on preloads from the old centre again: nothing new.
        flow.widget.showNext();
        // A request that must not happen cannot be polled for, so the test allows 200 ms for one
        // to turn up.
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(), 10);
    }

    void slideWhoseLoadStartedIsNeverFetchedAgain()
    {
        LoadingFlow flow;
        // No route has this path, so the server answers with an error.
        flow.widget.addSlide(m_server.url("/missing.png").toString(), QStringLiteral("missing"));
        LogCapture log;
        QVERIFY(flow.widget.loadSlide(0));
        QTRY_VERIFY(log.indexOf("PictureFlow::slot_Finished http error") >= 0);
        // The first call returned true because it started a load. Now the answer is false even
        // though that load failed, and preloadSlides() passes over the slide as well.
        QVERIFY(!flow.widget.loadSlide(0));
        flow.widget.preloadSlides();
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(), 1);
        // An index without a slide gives false too.
        QVERIFY(!flow.widget.loadSlide(1));
    }

    void failedOrUselessReplies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<bool>("errorShown");
        QTest::newRow("not found") << "/missing.png" << "PictureFlow::slot_Finished http error - " << true;
        // Here the request itself succeeds and it is the content that cannot be read as a picture.
        // That is logged, but nothing is drawn on the slide.
        QTest::newRow("no picture") << "/page.html" << "PictureFlow::slot_Finished pixmap failed to load" << false;
    }

    void failedOrUselessReplies()
    {
        QFETCH(QString, path);
        QFETCH(QString, logLine);
        QFETCH(bool, errorShown);
        LoadingFlow flow;
        flow.widget.addSlide(m_server.url(path).toString(), QStringLiteral("a"));
        // The second slide is not loaded. It shows whether an error text went onto a copy or onto
        // the default picture that both slides use.
        flow.widget.addSlide(m_server.url(path).toString(), QStringLiteral("b"));
        LogCapture log;
        QVERIFY(flow.widget.loadSlide(0));
        QTRY_VERIFY(log.indexOf(logLine) >= 0);

        const QImage first = flow.widget.slide(0);
        QCOMPARE(first.size(), QSize(120, 60));
        // The far corner is still grey, so a text drawn on the slide leaves the rest of the
        // default picture visible.
        QCOMPARE(first.pixel(119, 59), kDefault);
        QCOMPARE(hasWhite(first), errorShown);
        // The default picture itself stays clean.
        QVERIFY(!hasWhite(flow.widget.slide(1)));
    }

    void replyForAGoneSlideIsIgnored_data()
    {
        QTest::addColumn<bool>("clearAll");
        QTest::newRow("removed") << false;
        QTest::newRow("cleared") << true;
    }

    void replyForAGoneSlideIsIgnored()
    {
        QFETCH(bool, clearAll);
        LoadingFlow flow;
        flow.widget.addSlide(m_server.url("/slow.png").toString(), QStringLiteral("slow"));
        QVERIFY(flow.widget.loadSlide(0));
        // The slide must not go before the request has reached the server, or there might be no
        // reply left to ignore.
        QVERIFY(m_server.waitForRequests(1));
        if (clearAll)
            flow.widget.clear();
        else
            flow.widget.removeSlide(0);
        // The new slide takes over index 0. A late reply stored by index alone would turn it red;
        // its own picture is not requested, so it has to stay grey.
        flow.widget.addSlide(m_server.url("/s1.png").toString(), QStringLiteral("other"));
        LogCapture log;
        // Long enough for the slow reply to run out, after which neither a log line nor a changed
        // picture may appear.
        QTest::qWait(1500);
        QCOMPARE(log.indexOf("PictureFlow::slot_Finished"), -1);
        QCOMPARE(flow.slideColour(0), kDefault);
    }

    void localFileLoadsAtOnceWhateverItsName()
    {
        QTemporaryDir folder;
        // One name has a misleading ending and the other has none, so the format must be found
        // from the content. For the same reason save() is told the format.
        const QString red = folder.filePath("red.dat");
        const QString green = folder.filePath("green");
        QVERIFY(QImage::fromData(MediaFixtures::png(QSize(8, 8), Qt::red)).save(red, "PNG"));
        QVERIFY(QImage::fromData(MediaFixtures::png(QSize(8, 8), Qt::green)).save(green, "PNG"));
        LoadingFlow flow;
        flow.widget.addSlide(red, QStringLiteral("file"));
        QCOMPARE(flow.shownCentre(), kDefault);
        QVERIFY(flow.widget.loadSlide(0));
        // Compared without polling: a local file is loaded by the time loadSlide() returns. The
        // repaint may come later, so the shown pixel is polled for.
        QCOMPARE(flow.slideColour(0), QColor(Qt::red).rgb());
        QTRY_COMPARE(flow.shownCentre(), QColor(Qt::red).rgb());

        // Changing the address of a slide that has already been loaded reads the new file at once,
        // without another loadSlide().
        flow.widget.setSlideUrl(0, green);
        QCOMPARE(flow.slideColour(0), QColor(Qt::green).rgb());
        QTRY_COMPARE(flow.shownCentre(), QColor(Qt::green).rgb());
        QCOMPARE(m_server.requestCount(), 0);
    }

    void httpsAddressesAreFetchedLikeHttpOnes()
    {
        QVERIFY(TlsFixture::ensure());
        // The setting is static, so it reaches the requests that the widget makes on its own. It
        // must be in place before the first fetch and is emptied again at the end for the sake of
        // later tests.
        QT_EXT::QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        LocalHttpServer secure;
        QVERIFY(secure.start(true));
        secure.route("/green.png", flowPictureRoute(Qt::green));
        LoadingFlow flow;
        const QString address = secure.url("/green.png").toString();
        // Makes sure that the test really runs over TLS; a plain address would pass the remaining
        // checks as well.
        QVERIFY(address.startsWith("https://"));
        flow.widget.addSlide(address, QStringLiteral("secure"));
        flow.widget.preloadSlides();
        QTRY_COMPARE(flow.slideColour(0), QColor(Qt::green).rgb());
        QCOMPARE(secure.requestCount(), 1);
        QT_EXT::QHttpExt::setCaCertificates({});
    }

private:
    // Shared by all tests of the class and started in initTestCase(); the HTTPS test uses a server
    // of its own with a separate count.
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestPictureFlowLoading)
#include "test_pictureflowloading.moc"
