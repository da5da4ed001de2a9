/*
 * Puts QHttpExt::download through fresh, resumed, overwriting, refused and failing downloads, and
 * compares the bytes left on disk with a known body. The tests share one path and one server; init
 * deletes the file and registers the plain and slow routes again, so a test may change both.
 * HttpRecorder collects the signals of a request. A ModalBoxHelper has to be set up before
 * download is called, since the overwrite question and the box about an unwritable file open
 * inside that call. The rule behind the failure tests is that a download takes back what it wrote
 * itself and keeps what was there before.
 */
#include "qtextlib/qhttpext.h"
#include "tests/qtextlib/httprecorder.h"
#include "tests/support/compressedbody.h"
#include "tests/support/filecontents.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

using QT_EXT::QHttpExt;
using TestHttp::HttpRecorder;
using namespace TestSupport;

namespace {

// Repeats the alphabet, so a byte depends on its position: offset 1000 holds 'm', as 1000 % 26 is
// 12. A piece written at the wrong place therefore shows up in a comparison.
QByteArray makeBody(int size)
{
    QByteArray body;
    for (int i = 0; i < size; ++i)
        body.append(char('a' + i % 26));
    return body;
}

const QByteArray kBody = makeBody(5000);
// The capital K never occurs in kBody, so earlier content cannot be mistaken for downloaded bytes.
const QByteArray kEarlier = QByteArray(1000, 'K');
// Far below the 256 MB a packed body unpacks to.
const qint64 kMostDownloadGrowth = 48 * 1024 * 1024;

// With ranges on, the route answers a Range header with just the rest of the body, as a 206.
HttpRoute rangedBody()
{
    HttpRoute route = HttpRoute::text(kBody, "application/octet-stream");
    route.ranges = true;
    return route;
}

// The file keeps growing for about two seconds.
HttpRoute slowBody()
{
    // 5000 bytes in pieces of 250 make 20 pieces, 100 ms apart. A download resumed at 1000 still
    // has 16 of them to come.
    HttpRoute route = rangedBody();
    route.pieceSize = 250;
    route.pieceDelayMs = 100;
    return route;
}

} // namespace

class TestHttpFileDownload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_server.start());
    }

    void init()
    {
        m_path = m_folder.filePath("station.mp3");
        // Removes what the previous test or row left behind; a missing file does no harm here.
        QFile::remove(m_path);
        // Registered anew for each test, because resumeSendsRangeAndAppends replaces the route
        // with one that may ignore ranges.
        m_server.route("/file", rangedBody());
        m_server.route("/slow", slowBody());
        m_server.clearRequests();
    }

    void downloadWritesTheBodyToTheFile()
    {
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.download(m_server.url("/file").toString(), m_path, false, false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(!recorder.last().error);
        // The body goes to the file and is not handed over a second time with the finished
        // request.
        QVERIFY(recorder.last().data.isEmpty());
        QCOMPARE(TestSupport::fileContents(m_path), kBody);
        QVERIFY(!m_server.lastRequest().hasHeader("Range"));
    }

    void resumeSendsRangeAndAppends_data()
    {
        QTest::addColumn<bool>("serverHonoursRange");
        QTest::newRow("206 answer") << true;
        QTest::newRow("whole body again") << false;
    }

    void resumeSendsRangeAndAppends()
    {
        QFETCH(bool, serverHonoursRange);
        HttpRoute route = rangedBody();
        // A server that ignores the range sends all 5000 bytes again. The file must then be
        // started over, since appending would leave 6000.
        route.ranges = serverHonoursRange;
        m_server.route("/file", route);
        // A true prefix of the body, so that appending the rest from offset 1000 gives exactly
        // kBody.
        QVERIFY(TestSupport::writeFile(m_path, kBody.left(1000)));
        ModalBoxHelper boxes;
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.download(m_server.url("/file").toString(), m_path, false, false, 1000));
        QVERIFY(recorder.waitFinished());
        QVERIFY(!recorder.last().error);
        QCOMPARE(m_server.lastRequest().header("Range"), QByteArray("bytes=1000-"));
        QCOMPARE(TestSupport::fileContents(m_path), kBody);
        // The file exists, yet resuming it is no overwrite and asks nothing.
        QVERIFY(boxes.boxes().isEmpty());
    }

    void resumeOfAMissingFileStartsFromScratch()
    {
        ModalBoxHelper boxes;
        QHttpExt http;
        HttpRecorder recorder(&http);
        // The offset claims 1000 bytes that are not there. Honouring it would leave the file
        // without its beginning, so the request must go out without a Range header.
        QVERIFY(http.download(m_server.url("/file").toString(), m_path, false, false, 1000));
        QVERIFY(recorder.waitFinished());
        QVERIFY(!m_server.lastRequest().hasHeader("Range"));
        QCOMPARE(TestSupport::fileContents(m_path), kBody);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void resumeFollowsARedirectWithTheRangeAndWithoutItsBody()
    {
        // The redirect has a body of its own, 15 bytes that must not end up behind the first 1000
        // in the file.
        HttpRoute redirect = HttpRoute::text("moved elsewhere");
        redirect.redirectTo = m_server.url("/file").toEncoded();
        m_server.route("/from", redirect);
        QVERIFY(TestSupport::writeFile(m_path, kBody.left(1000)));
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.download(m_server.url("/from").toString(), m_path, false, false, 1000));
        QVERIFY(recorder.waitFinished());
        QVERIFY(!recorder.last().error);
        QCOMPARE(m_server.requestCount(), 2);
        // The last request is the one to the new address, so the range has survived the redirect.
        QCOMPARE(m_server.lastRequest().header("Range"), QByteArray("bytes=1000-"));
        QCOMPARE(TestSupport::fileContents(m_path), kBody);
    }

    void existingFileAsksBeforeOverwriting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QByteArray("old");
        QTest::newRow("ok") << int(QMessageBox::Ok) << kBody;
    }

    void existingFileAsksBeforeOverwriting()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, content);
        QVERIFY(TestSupport::writeFile(m_path, "old"));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        QHttpExt http;
        HttpRecorder recorder(&http);
        // The question is asked and answered before download returns, which is why the box can be
        // checked right away.
        const int id = http.download(m_server.url("/file").toString(), m_path, false, false);
        QCOMPARE(boxes.boxes().size(), 1);
        const auto box = boxes.boxes().first();
        QCOMPARE(box.title, QString("Download"));
        QCOMPARE(box.text,
                 QString("There already exists a file called %1 in the current directory. Overwrite?").arg(m_path));
        QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton, QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(id, 0);
            // Declining to overwrite is a choice and not an error: the id is 0, but no error text
            // is set.
            QVERIFY(http.lastError().isEmpty());
            // Leaves time for a stray signal or request to turn up before their absence is
            // checked.
            QTest::qWait(100);
            QVERIFY(recorder.order.isEmpty());
            QCOMPARE(m_server.requestCount(), 0);
        } else {
            QVERIFY(recorder.waitFinished());
        }
        QCOMPARE(TestSupport::fileContents(m_path), content);
    }

    void overwriteReplacesWithoutAsking()
    {
        QVERIFY(TestSupport::writeFile(m_path, "old"));
        ModalBoxHelper boxes;
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.download(m_server.url("/file").toString(), m_path, false, true));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(TestSupport::fileContents(m_path), kBody);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void failureRemovesOnlyWhatTheDownloadWrote_data()
    {
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("code");
        // The error codes travel as int columns and are turned back into NetworkError for the
        // message.
        const int canceled = QNetworkReply::OperationCanceledError;
        const int serverError = QNetworkReply::InternalServerError;
        QTest::newRow("fresh, aborted") << false << QByteArray("/slow") << canceled;
        QTest::newRow("resumed, aborted") << true << QByteArray("/slow") << canceled;
        QTest::newRow("fresh, server error") << false << QByteArray("/broken") << serverError;
        QTest::newRow("resumed, server error") << true << QByteArray("/broken") << serverError;
    }

    void failureRemovesOnlyWhatTheDownloadWrote()
    {
        QFETCH(bool, resumed);
        QFETCH(QByteArray, path);
        QFETCH(int, code);
        // This reply has a body too, and none of it may remain in the file once the download has
        // failed.
        HttpRoute broken = HttpRoute::text("server trouble");
        broken.status = 500;
        m_server.route("/broken", broken);
        if (resumed)
            QVERIFY(TestSupport::writeFile(m_path, kEarlier));
        ModalBoxHelper boxes;
        QHttpExt http;
        HttpRecorder recorder(&http);
        bool dataArrived = false;
        connect(&http, &QHttpExt::sig_ReadProgress, this, [&](qint64 received, qint64) {
            dataArrived = dataArrived || received > 0;
        });
        // The last argument is the offset to resume from, with 0 for a fresh download. The third
        // one is true so that the error box is shown.
        QVERIFY(http.download(m_server.url(path).toString(), m_path, true, false, resumed ? kEarlier.size() : 0));
        if (code == QNetworkReply::OperationCanceledError) {
            // Aborting before data has arrived would prove little, as there might be nothing to
            // take back yet.
            QVERIFY(TestSupport::waitFor([&] { return dataArrived; }, 10000));
            QVERIFY(recorder.finished.isEmpty());
            http.abortAll();
        }
        QVERIFY(recorder.waitFinished());
        const QString expected = QHttpExt::networkErrorText(QNetworkReply::NetworkError(code));
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, expected);
        // Waited for separately, since the box may open after the finished signal.
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.boxes().first().text, expected);
        // A resumed file shrinks back to its first 1000 bytes, whereas a file that this download
        // created is deleted.
        if (resumed)
            QCOMPARE(TestSupport::fileContents(m_path), kEarlier);
        else
            QVERIFY(!QFile::exists(m_path));
    }

    void fileThatCannotBeOpenedIsRefused()
    {
        // The folder in this path does not exist, so the file cannot be created.
        const QString path = m_folder.filePath("missing-folder/station.mp3");
        ModalBoxHelper boxes;
        QHttpExt http;
        HttpRecorder recorder(&http);
        QCOMPARE(http.download(m_server.url("/file").toString(), path, true, false), 0);
        // Fails on the same path to obtain the system's own wording, which spares the test a fixed
        // message.
        QFile probe(path);
        QVERIFY(!probe.open(QIODevice::WriteOnly));
        QCOMPARE(http.lastError(), probe.errorString());
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("Error"));
        QCOMPARE(boxes.boxes().first().text,
                 QString("Unable to save file.<br><br>%1<br><br><b>%2</b>").arg(path, probe.errorString()));
        QTest::qWait(100);
        QVERIFY(recorder.order.isEmpty());
        QCOMPARE(m_server.requestCount(), 0);
    }

    void emptyUrlOrFileNameStartsNothing()
    {
        QHttpExt http;
        QCOMPARE(http.download(QString(), m_path, false, false), 0);
        QCOMPARE(http.download(m_server.url("/file").toString(), QString(), false, false), 0);
    }

    void failedWriteFailsTheDownloadAndSaysWhy_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("why");
        QTest::newRow("the file may not grow") << false << "File too large";
        QTest::newRow("the disk is full") << true << "The disk is full";
    }

    // A write that fills the file or the disk within itself still names
    // the reason. The full disk is the system's always-full device, reached
    // through a link that a resumed download appends to; what the download
    // removes is the link.
    void failedWriteFailsTheDownloadAndSaysWhy()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, why);
        QHttpExt http;
        HttpRecorder recorder(&http);
        if (fullDisk) {
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_path));
            // The offset of 1 makes this a resumed download, so the existing link raises no
            // overwrite question, which nothing here would answer.
            QVERIFY(http.download(m_server.url("/file").toString(), m_path, false, false, 1));
            QVERIFY(recorder.waitFinished());
        } else {
            // 2000 bytes lie below the 5000 of the body, so a write fails partway. The wait stays
            // inside this block to keep the limit object alive until the download has ended.
            TestSupport::FileSizeLimit limit(2000);
            QVERIFY(limit.isActive());
            QVERIFY(http.download(m_server.url("/file").toString(), m_path, false, false));
            QVERIFY(recorder.waitFinished());
        }
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, why);
        // QFile::exists follows links and would also be false for a dangling one, so the link
        // itself is checked separately.
        QVERIFY(!QFileInfo(m_path).isSymLink());
        QVERIFY(!QFile::exists(m_path));
        // Removing the link must not touch the device it points to.
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
    }

    // A download asks for the body as it is and writes what comes: a body
    // sent packed all the same is saved packed, never unpacked into the file.
    void aDownloadSavesTheBodyAsItComes()
    {
        // One megabyte repeated 256 times unpacks to 256 MB, while the packed body that travels is
        // far smaller.
        const HttpRoute route = CompressedBody::route(QByteArray(1024 * 1024, 'x'), 256, CompressedBody::Gzip);
        m_server.route("/packed", route);
        QHttpExt http;
        HttpRecorder recorder(&http);
        // Created after the packed body, so that building the body does not count towards the
        // growth.
        const PeakMemory memory;
        QVERIFY(http.download(m_server.url("/packed").toString(), m_path, false, false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(!recorder.last().error);
        // The request asks for an unpacked body, and this route sends gzip regardless.
        QCOMPARE(m_server.lastRequest().header("Accept-Encoding"), QByteArray("identity"));
        QCOMPARE(TestSupport::fileContents(m_path), route.body);
        // Unpacking the body in memory on the way would go far past this limit, even if the file
        // came out right.
        QVERIFY2(memory.growthBytes() < kMostDownloadGrowth, qPrintable(QString::number(memory.growthBytes())));
    }

    void destroyedClientLeavesNoPartialFile()
    {
        QVERIFY(TestSupport::writeFile(m_path, kEarlier));
        {
            // The client lives only in this block and is destroyed in the middle of the transfer,
            // after data has arrived. By then the file may have grown, and the destructor has to
            // bring it back to its earlier 1000 bytes.
            QHttpExt http;
            bool dataArrived = false;
            connect(&http, &QHttpExt::sig_ReadProgress, this, [&](qint64 received, qint64) {
                dataArrived = dataArrived || received > 0;
            });
            QVERIFY(http.download(m_server.url("/slow").toString(), m_path, false, false, kEarlier.size()));
            QVERIFY(TestSupport::waitFor([&] { return dataArrived; }, 10000));
        }
        QCOMPARE(TestSupport::fileContents(m_path), kEarlier);
    }

private:
    // Deletes the folder and whatever is left in it when the test object is destroyed.
    QTemporaryDir m_folder;
    QString m_path;
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestHttpFileDownload)
#include "test_httpfiledownload.moc"
