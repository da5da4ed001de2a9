/*
 * Runs HttpDownloadDlg hidden with exec(false) and visible with exec(true) against a local server,
 * and checks the return code, the result, the error flag and the widgets. A test first chooses a
 * request through one of the setters and then calls exec, which blocks until the request ends or
 * the wait is broken off. Whatever has to happen meanwhile, such as clicking the abort button, is
 * therefore put on a timer before exec. ModalBoxHelper deals with message boxes that open during
 * the run.
 */
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/timetexts.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using QT_EXT::HttpDownloadDlg;
using QT_EXT::QHttpExt;
using namespace TestSupport;

using FieldMap = QMap<QString, QString>;

namespace {

// This helper and the two below reach the dialog's widgets by object name, so renaming one of
// those widgets in the dialog breaks them.
QProgressBar* barOf(HttpDownloadDlg& dialog)
{
    return dialog.findChild<QProgressBar*>("progressBar");
}

QString statusOf(HttpDownloadDlg& dialog)
{
    return dialog.findChild<QLabel*>("lblStatus")->text();
}

QString headingOf(HttpDownloadDlg& dialog)
{
    return dialog.findChild<QLabel*>("lblHeading")->text();
}

// Runs `step` every 20 ms inside the dialog's loop until it returns true.
void whileRunning(QObject* context, std::function<bool()> step)
{
    // Owned by the context, here the dialog, so a step that never returns true stops when the
    // dialog is destroyed.
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, step] {
        // The timer is deleted later and not at once because this code runs inside the timer's own
        // timeout signal.
        if (step())
            timer->deleteLater();
    });
    timer->start(20);
}

// Takes the expected size text from formatBytes, so that the progress test need not spell out how
// a size is worded.
QString bytesText(quint64 bytes)
{
    QString text;
    QT_EXT::formatBytes(bytes, text);
    return text;
}

} // namespace

class TestHttpDownloadDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.route("/hello", HttpRoute::text("hello there"));
        // Twenty pieces of 1000 bytes, 100 ms apart, take about two seconds. That leaves a 20 ms
        // timer ample time to see the progress bar move and cancel halfway.
        HttpRoute big = HttpRoute::text(QByteArray(20000, 'x'), "application/octet-stream");
        big.pieceSize = 1000;
        big.pieceDelayMs = 100;
        m_server.route("/big", big);
        // The lambda is called on the spot, only to build the route within the argument. Its
        // request must still be pending when quitLoop is called 200 ms later.
        m_server.route("/silent", [] {
            HttpRoute route;
            route.silentRequests = -1;
            return route;
        }());
        m_server.route("/dropped", [] {
            HttpRoute route;
            route.dropConnection = true;
            return route;
        }());
    }

    void init() { m_server.clearRequests(); }

    void hiddenGetReturnsOneWithTheBody()
    {
        HttpDownloadDlg dialog;
        dialog.setGetUrl(m_server.url("/hello").toString());
        // The value 1 equals QDialog::Accepted, although the dialog is never shown.
        QCOMPARE(dialog.exec(false), 1);
        QCOMPARE(dialog.result(), QString("hello there"));
        QCOMPARE(dialog.resultData(), QByteArray("hello there"));
        QVERIFY(!dialog.hasError());
        QVERIFY(!dialog.isVisible());
    }

    void hiddenFailureRejectsWithAnEmptyResult_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("404") << "/missing";
        QTest::newRow("connection closed without an answer") << "/dropped";
    }

    // The callers learn of the failure from the result code alone.
    void hiddenFailureRejectsWithAnEmptyResult()
    {
        QFETCH(QString, path);
        HttpDownloadDlg dialog;
        dialog.setShowErrors(false);
        dialog.setGetUrl(m_server.url(path).toString());
        QCOMPARE(dialog.exec(false), int(QDialog::Rejected));
        // Nothing of an error reply may reach the caller: result and resultData are empty for the
        // 404 as well as for the dropped connection.
        QVERIFY(dialog.result().isEmpty());
        QVERIFY(dialog.hasError());
        QVERIFY(dialog.resultData().isEmpty());
    }

    void hiddenRefusedRequestReturnsAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("invalid url") << "invalid";
        QTest::newRow("overwrite refused") << "overwrite";
        // No setter is called in this row, so exec starts with nothing to wait for and still has
        // to return.
        QTest::newRow("no request chosen") << "none";
    }

    void hiddenRefusedRequestReturnsAtOnce()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        const QString path = folder.filePath("existing.bin");
        QFile existing(path);
        // Opening for writing creates the file, which must exist before setDownloadFile is called,
        // or there would be nothing to overwrite.
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        ModalBoxHelper boxes;
        // Meant for the overwrite question; the other two rows do not name an existing file.
        boxes.answer(QMessageBox::Cancel);
        HttpDownloadDlg dialog;
        dialog.setShowErrors(false);
        if (kind == "invalid")
            dialog.setGetUrl("http://[bad/");
        else if (kind == "overwrite")
            dialog.setDownloadFile(m_server.url("/hello").toString(), path, false, false);
        // A refused request never completes: without the early return only this timer would end the wait.
        bool rescued = false;
        QTimer::singleShot(10000, &dialog, [&] {
            rescued = true;
            dialog.quitLoop();
        });
        // All three rows share these checks: rejected without the rescue timer, an empty result
        // and not one request at the server.
        QCOMPARE(dialog.exec(false), int(QDialog::Rejected));
        QVERIFY(!rescued);
        QVERIFY(dialog.result().isEmpty());
        QCOMPARE(m_server.requestCount(), 0);
    }

    void quitLoopEndsAHiddenWait()
    {
        HttpDownloadDlg dialog;
        dialog.setGetUrl(m_server.url("/silent").toString());
        // Armed before exec, since exec does not return by itself here. The shot fires from the
        // event loop that exec runs.
        QTimer::singleShot(200, &dialog, [&] { dialog.quitLoop(); });
        QCOMPARE(dialog.exec(false), int(QDialog::Rejected));
        QVERIFY(dialog.result().isEmpty());
    }

    void setPostFieldsSendsAFormOrAQuery_data()
    {
        QTest::addColumn<bool>("post");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        // Both rows use the same encoding, with a space written as %20 and not as a plus sign.
        // Only the place differs: the body for POST, the query for GET.
        QTest::newRow("post") << true << QByteArray("POST") << QByteArray("/hello") << QByteArray("a=1&b=x%20y");
        QTest::newRow("get") << false << QByteArray("GET") << QByteArray("/hello?a=1&b=x%20y") << QByteArray();
    }

    void setPostFieldsSendsAFormOrAQuery()
    {
        QFETCH(bool, post);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        HttpDownloadDlg dialog;
        // QMap iterates in key order, so "a" comes before "b" and the expected text is fixed.
        dialog.setPostFields(m_server.url("/hello").toString(), FieldMap{{"a", "1"}, {"b", "x y"}}, post);
        QCOMPARE(dialog.exec(false), 1);
        QCOMPARE(dialog.result(), QString("hello there"));
        const HttpRequest request = m_server.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
    }

    void setPostDataSendsTheRawBody()
    {
        HttpDownloadDlg dialog;
        // Set on the dialog's own client before the request is chosen, so that the request goes
        // out with it.
        dialog.http()->setUserAgent("Velmora-Test");
        dialog.setPostData(m_server.url("/hello").toString(), "raw=1");
        QCOMPARE(dialog.exec(false), 1);
        QCOMPARE(m_server.lastRequest().method, QByteArray("POST"));
        QCOMPARE(m_server.lastRequest().body, QByteArray("raw=1"));
        QCOMPARE(m_server.lastRequest().header("User-Agent"), QByteArray("Velmora-Test"));
    }

    void visibleSuccessAcceptsUnderTheHeading()
    {
        HttpDownloadDlg dialog;
        dialog.setHeading("Fetching stations");
        dialog.setGetUrl(m_server.url("/hello").toString());
        // The heading goes into a label inside the dialog; the window title keeps its own text.
        QCOMPARE(dialog.windowTitle(), QString("Downloading..."));
        QCOMPARE(dialog.exec(true), int(QDialog::Accepted));
        QCOMPARE(dialog.result(), QString("hello there"));
        QCOMPARE(headingOf(dialog), QString("Fetching stations"));
    }

    void visibleServerErrorShowsTheTextAndRejects()
    {
        // Has to exist before exec, because the error box opens while the dialog is still being
        // run.
        ModalBoxHelper boxes;
        HttpDownloadDlg dialog;
        dialog.setGetUrl(m_server.url("/missing").toString());
        QCOMPARE(dialog.exec(true), int(QDialog::Rejected));
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QHttpExt::networkErrorText(QNetworkReply::ContentNotFoundError));
        QVERIFY(dialog.hasError());
    }

    // Unlike a hidden run, which returns at once on a refused request, a visible dialog stays open
    // until the user presses the abort button.
    void visibleRefusedRequestWaitsForCancel()
    {
        HttpDownloadDlg dialog;
        dialog.setShowErrors(false);
        dialog.setGetUrl("http://[bad/");
        QElapsedTimer shown;
        bool openAfterStart = false;
        whileRunning(&dialog, [&] {
            if (!dialog.isVisible())
                return false;
            // The clock starts at the first tick that finds the dialog visible, so the 500 ms
            // measure time on screen and not time since the test began.
            if (!shown.isValid())
                shown.start();
            if (shown.elapsed() < 500)
                return false;
            openAfterStart = dialog.isVisible();
            dialog.findChild<QPushButton*>("btAbort")->click();
            return true;
        });
        QCOMPARE(dialog.exec(true), int(QDialog::Rejected));
        // Stays false if exec returned before the half second was over, because the step then
        // never reached the click.
        QVERIFY(openAfterStart);
    }

    void visibleDownloadShowsProgressAndCancelRemovesTheFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("video.bin");
        ModalBoxHelper boxes;
        HttpDownloadDlg dialog;
        dialog.setDownloadFile(m_server.url("/big").toString(), path, true, false);
        bool barShown = false;
        int barMaximum = 0;
        QString status;
        whileRunning(&dialog, [&] {
            QProgressBar* bar = barOf(dialog);
            // Waiting for a value above zero makes sure that part of the body has arrived, so the
            // cancel interrupts a running download.
            if (!bar->isVisible() || bar->value() <= 0)
                return false;
            barShown = true;
            barMaximum = bar->maximum();
            // Read before the click, as cancelling ends the run the text belongs to.
            status = statusOf(dialog);
            dialog.findChild<QPushButton*>("btAbort")->click();
            return true;
        });
        QCOMPARE(dialog.exec(true), int(QDialog::Rejected));
        QVERIFY(barShown);
        QCOMPARE(barMaximum, 20000);
        // The text reads received/total. How much was received depends on timing, so only the
        // total at the end is compared.
        QVERIFY2(status.endsWith("/" + bytesText(20000)), qPrintable(status));
        // The error box may open only after exec has returned, hence the wait.
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.boxes().first().text, QHttpExt::networkErrorText(QNetworkReply::OperationCanceledError));
        QVERIFY(!QFile::exists(path));
    }

    // A reply of 500 bytes must leave the bar at 0 of 100 and the label at "0/100", the state a
    // new dialog starts in. The 20000 bytes of /big do move it.
    void smallReplyLeavesTheBarAtItsStart()
    {
        m_server.route("/small", HttpRoute::text(QByteArray(500, 'y')));
        HttpDownloadDlg dialog;
        QCOMPARE(statusOf(dialog), QString("0/100"));
        dialog.setGetUrl(m_server.url("/small").toString());
        QCOMPARE(dialog.exec(false), 1);
        QCOMPARE(dialog.result().size(), 500);
        QCOMPARE(barOf(dialog)->maximum(), 100);
        QCOMPARE(barOf(dialog)->value(), 0);
        QCOMPARE(statusOf(dialog), QString("0/100"));
    }

    void getMessageReadsTheMessageElement()
    {
        m_server.route("/message", HttpRoute::text("<reply><code>3</code><message> Saved </message></reply>"));
        HttpDownloadDlg dialog;
        dialog.setGetUrl(m_server.url("/message").toString());
        dialog.exec(false);
        // The element is found below the root, next to a sibling, and the blanks around its text
        // are trimmed.
        QCOMPARE(dialog.getMessage(), QString("Saved"));
    }

    void centredOverItsParent()
    {
        QWidget parent;
        parent.setGeometry(100, 50, 800, 600);
        HttpDownloadDlg dialog(&parent);
        // The position is already set by the constructor, without exec. A dialog 400 wide and 200
        // high would sit at 100 + 200 = 300 and 50 + 200 = 250.
        QCOMPARE(dialog.pos(), QPoint(100 + (800 - dialog.width()) / 2, 50 + (600 - dialog.height()) / 2));
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestHttpDownloadDlg)
#include "test_httpdownloaddlg.moc"
