/*
 * Exercises LabelEx with pictures from a temporary file, from local HTTP servers and from its disk
 * cache, and checks its click signals. The pictures have one solid colour, so a single pixel tells
 * which of them is on show. LabelEvents gathers the error and finished signals in one list, which
 * lets the tests check their order as well as their absence. File and cache loads are checked
 * straight after setImage, while downloads need the event loop and are waited for.
 */
#include "qtextlib/labelex.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/stringhash.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"
#include "tests/support/waitfor.h"

#include <QBuffer>
#include <QDir>

using QT_EXT::LabelEx;
using namespace TestSupport;

namespace {

// The default size has a 2:1 aspect, from which the expected scaled sizes follow. PNG is lossless,
// so colours can be compared exactly after loading.
QByteArray pictureBytes(const QColor& colour, const QSize& size = QSize(40, 20))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

HttpRoute pictureRoute(const QColor& colour)
{
    return HttpRoute::text(pictureBytes(colour), "image/png");
}

// Needs a label that already has a picture. The corner pixel stands for the whole image because
// the test pictures are filled with one colour.
QRgb shownColour(const LabelEx& label)
{
    return label.pixmap(Qt::ReturnByValue).toImage().pixel(0, 0);
}

QSize shownSize(const LabelEx& label)
{
    return label.pixmap(Qt::ReturnByValue).size();
}

// Every signal of the label, in order.
class LabelEvents : public QObject
{
public:
    // Must exist before the setImage call under test, since an error can be sent from inside that
    // call. Declared after the label, it is destroyed first and its connections end with it.
    explicit LabelEvents(LabelEx* label)
    {
        connect(label, &LabelEx::signal_setImageError, this, [this](const QString& text) { all << "error " + text; });
        connect(label, &LabelEx::signal_setImageFinished, this,
                [this](const QString& address) { all << "finished " + address; });
    }

    // Counts everything recorded so far, so a download that ended before this call satisfies it at
    // once. The limit is ten seconds.
    bool waitForFinished(int count = 1)
    {
        return TestSupport::waitFor([&] { return all.filter("finished ").size() >= count; }, 10000);
    }

    QStringList all;
};

} // namespace

class TestLabelEx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.route("/red.png", pictureRoute(Qt::red));
        m_server.route("/blue.png", pictureRoute(Qt::blue));
        HttpRoute slow = pictureRoute(Qt::green);
        // Sending 64 bytes at a time with 300 ms between the pieces keeps this download running
        // while a test asks for another picture.
        slow.pieceSize = 64;
        slow.pieceDelayMs = 300;
        m_server.route("/slow.png", slow);
        // The address exists and ends in .png, but its body is HTML, so loading the picture fails
        // although a reply arrives.
        m_server.route("/error.png", HttpRoute::text("<html><body>Not here</body></html>", "text/html"));
        QVERIFY(m_picture.open());
        m_picture.write(pictureBytes(Qt::yellow));
        // Closing flushes the bytes so that the label can read them by file name. The file itself
        // stays until the QTemporaryFile is destroyed.
        m_picture.close();
    }

    // Qt Test calls this before each test function, so request counts start from zero although the
    // server is shared.
    void init() { m_server.clearRequests(); }

    void aFileIsShownScaledKeepingItsAspect_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("shown");
        // The 40 by 20 picture is fitted inside the given box: half size gives 20 by 10 here, and
        // two and a half times gives 100 by 50 in the next row.
        QTest::newRow("smaller") << 20 << 20 << QSize(20, 10);
        QTest::newRow("larger") << 100 << 100 << QSize(100, 50);
        // A zero in either dimension turns scaling off entirely. The other value, 50 here, is then
        // ignored.
        QTest::newRow("width 0 is unscaled") << 0 << 50 << QSize(40, 20);
        QTest::newRow("height 0 is unscaled") << 30 << 0 << QSize(40, 20);
    }

    void aFileIsShownScaledKeepingItsAspect()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, shown);
        LabelEx label;
        LabelEvents events(&label);
        label.setImage(m_picture.fileName(), width, height);
        QCOMPARE(shownSize(label), shown);
        QCOMPARE(shownColour(label), QColor(Qt::yellow).rgb());
        QVERIFY(events.all.isEmpty());
    }

    void aFileThatIsNoPictureChangesNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing") << "/nonexistent/logo.png";
        // This source file certainly exists, so the row tests the failure to decode and not the
        // failure to open.
        QTest::newRow("not a picture") << QFINDTESTDATA("test_labelex.cpp");
        QTest::newRow("ftp address") << "ftp://127.0.0.1/logo.png";
    }

    void aFileThatIsNoPictureChangesNothing()
    {
        QFETCH(QString, source);
        LabelEx label;
        label.setImage(m_picture.fileName(), 0, 0);
        // The cache key identifies the pixmap's contents, so an equal key shows that the picture
        // was not even replaced by an identical one.
        const qint64 before = label.pixmap(Qt::ReturnByValue).cacheKey();
        LabelEvents events(&label);
        label.setImage(source, 10, 10);
        // Leaves time for a late signal or request, which would otherwise slip past the checks for
        // silence.
        QTest::qWait(100);
        QCOMPARE(label.pixmap(Qt::ReturnByValue).cacheKey(), before);
        QVERIFY(events.all.isEmpty());
        QCOMPARE(m_server.requestCount(), 0);
    }

    void aWebPictureIsShownCachedAndThenServedFromDisk()
    {
        QTemporaryDir root;
        const QString cache = root.filePath("covers");
        const QString address = m_server.url("/red.png").toString();
        LabelEx label;
        label.setCacheFolder(cache, true);
        // The folder did not exist before, so setCacheFolder itself must have created it.
        QVERIFY(QDir(cache).exists());
        LabelEvents events(&label);

        label.setImage(address, 10, 10);
        QCOMPARE(label.text(), QString("Getting image..."));
        QVERIFY(events.waitForFinished());
        QCOMPARE(events.all, QStringList{"finished " + address});
        // The requested 10 by 10 is not applied to the fresh download, which is shown at its own
        // size. The second label reads the cached file and does scale it, to 10 by 5.
        QCOMPARE(shownSize(label), QSize(40, 20));
        QCOMPARE(shownColour(label), QColor(Qt::red).rgb());
        // With true as the second argument of setCacheFolder, the file is named after the hash of
        // the full address. The ending is .jpg even though the server sent a PNG.
        const QString cached = QString("%1.jpg").arg(stringHash101(address));
        QCOMPARE(QDir(cache).entryList(QDir::Files), QStringList{cached});

        LabelEx second;
        second.setCacheFolder(cache, true);
        LabelEvents secondEvents(&second);
        second.setImage(address, 10, 10);
        // Checked without waiting, because a cached picture is loaded inside setImage. The request
        // count of 1 at the end confirms that the server was not asked again.
        QCOMPARE(shownSize(second), QSize(10, 5));
        QTest::qWait(200);
        QVERIFY(secondEvents.all.isEmpty());
        QCOMPARE(m_server.requestCount(), 1);
    }

    void ofTwoQuickRequestsOnlyTheSecondCounts()
    {
        LabelEx label;
        LabelEvents events(&label);
        label.setImage(m_server.url("/slow.png").toString(), 0, 0);
        const QString second = m_server.url("/blue.png").toString();
        label.setImage(second, 0, 0);
        QVERIFY(events.waitForFinished());
        // The slow download may still be under way when the blue picture is finished. This extra
        // wait gives it the chance to send a signal or replace the picture, which must not happen.
        QTest::qWait(1500);
        QCOMPARE(events.all, QStringList{"finished " + second});
        QCOMPARE(shownColour(label), QColor(Qt::blue).rgb());
    }

    void aFailedDownloadReportsWhyAndThenThatItEnded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error"); // empty: the HTTP client's text
        QTest::newRow("html instead of a picture") << "/error.png" << "Failed to load image";
        QTest::newRow("not found") << "/missing.png" << "";
    }

    void aFailedDownloadReportsWhyAndThenThatItEnded()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        LabelEx label;
        LabelEvents events(&label);
        const QString address = m_server.url(path).toString();
        label.setImage(address, 0, 0);
        // The finished signal also follows a failed download, so it means ended and not succeeded.
        // Exactly two events are expected, the error first.
        QVERIFY(events.waitForFinished());
        QCOMPARE(events.all.size(), 2);
        QVERIFY(events.all.first().startsWith("error "));
        const QString reported = events.all.first().mid(QString("error ").length());
        QVERIFY(!reported.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(reported, error);
        QCOMPARE(label.text(), reported);
        QCOMPARE(events.all.last(), "finished " + address);
    }

    void aRefusedAddressReportsTheClientsError()
    {
        LabelEx label;
        LabelEvents events(&label);
        label.setImage("http://[127.0.0.1/logo.png", 0, 0);
        // The unclosed bracket makes the address invalid, and the error is sent before setImage
        // returns. No finished signal follows, unlike after a download that fails later.
        QCOMPARE(events.all, QStringList{"error Invalid URL: http://[127.0.0.1/logo.png"});
        QCOMPARE(label.text(), QString("Getting image..."));
        QTest::qWait(100);
        QCOMPARE(events.all.size(), 1);
    }

    void httpsAddressesAreFetchedToo()
    {
        QVERIFY(TlsFixture::ensure());
        // The certificate list is static and so applies beyond this label. It has to be set before
        // the request starts and is emptied again at the end.
        QT_EXT::QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        LocalHttpServer secure;
        QVERIFY(secure.start(true));
        secure.route("/blue.png", pictureRoute(Qt::blue));
        LabelEx label;
        LabelEvents events(&label);
        const QString address = secure.url("/blue.png").toString();
        QVERIFY(address.startsWith("https://"));
        label.setImage(address, 0, 0);
        QVERIFY(events.waitForFinished());
        QCOMPARE(events.all, QStringList{"finished " + address});
        QCOMPARE(shownColour(label), QColor(Qt::blue).rgb());
        QT_EXT::QHttpExt::setCaCertificates({});
    }

    void cacheFilesNamedAfterTheLastSegmentStayInTheCacheFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("plain name") << "/logos/red.png" << QStringList{"red.png"};
        // The @ is dropped and the colon becomes a dash, which turns red@2x:big.png into
        // red2x-big.png.
        QTest::newRow("name made safe") << "/logos/red@2x:big.png" << QStringList{"red2x-big.png"};
        // From here on the last segment gives no usable file name. The picture is still downloaded
        // and shown, but nothing is stored.
        QTest::newRow("dot") << "/logos/." << QStringList();
        QTest::newRow("dot dot") << "/logos/.." << QStringList();
        QTest::newRow("ends in a slash") << "/logos/" << QStringList();
        QTest::newRow("host only") << "" << QStringList();
    }

    void cacheFilesNamedAfterTheLastSegmentStayInTheCacheFolder()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, files);
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute red = pictureRoute(Qt::red);
        // The dot paths are also routed in resolved form, since /logos/.. can be requested as /.
        // The download then succeeds either way, and an empty cache folder can only be due to the
        // name.
        for (const char* target : {"/logos/red.png", "/logos/red@2x:big.png", "/logos/.", "/logos/..", "/logos/",
                                   "/logos", "/"})
            server.route(target, red);

        QTemporaryDir root;
        const QString cache = root.filePath("logos");
        LabelEx label;
        label.setCacheFolder(cache, false);
        LabelEvents events(&label);
        // Put together as plain text so that dot segments reach setImage as written.
        const QString address = QString("http://127.0.0.1:%1%2").arg(server.port()).arg(path);
        label.setImage(address, 0, 0);
        QVERIFY(events.waitForFinished());
        QCOMPARE(events.all, QStringList{"finished " + address});
        QCOMPARE(QDir(cache).entryList(QDir::Files), files);
        // Looks one level above the cache folder: a name such as .. must not have left a file
        // beside it.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"logos"});
    }

    void clicksReportTheirScreenPosition()
    {
        LabelEx label;
        label.resize(50, 30);
        label.show();
        QList<QPair<QString, QPoint>> clicks;
        connect(&label, &LabelEx::signal_mouseButtonLeft, this, [&](QWidget* sender, const QPoint& at) {
            // A failed comparison returns only from the lambda. The click is then not added, so
            // the count check below fails as well.
            QCOMPARE(sender, &label);
            clicks.append({"left", at});
        });
        connect(&label, &LabelEx::signal_mouseButtonRight, this, [&](QWidget* sender, const QPoint& at) {
            QCOMPARE(sender, &label);
            clicks.append({"right", at});
        });
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 6));
        QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(7, 8));
        QCOMPARE(clicks.size(), 2);
        // The signal carries global coordinates, so the label-relative click point is mapped
        // before comparing.
        QCOMPARE(clicks.at(0), qMakePair(QString("left"), label.mapToGlobal(QPoint(5, 6))));
        QCOMPARE(clicks.at(1), qMakePair(QString("right"), label.mapToGlobal(QPoint(7, 8))));
    }

private:
    LocalHttpServer m_server;
    QTemporaryFile m_picture;
};

VELMORA_TEST_MAIN(TestLabelEx)
#include "test_labelex.moc"
