/*
 * Drives the station editor through its logo actions and checks the message line, the logo path
 * field, the files written and what a local FTP server received. Before each test the stored FTP
 * account is pointed at that server and the clipboard is emptied, so a test that needs another
 * account sets it after that and before it starts the upload. An upload runs through the event
 * loop: the tests call slot_UploadLogo, check the state right after the call, then wait for the
 * connection's done signal and check the state again. One server of each kind serves the whole
 * class, and the uploading tests use different station ids.
 */
#include "player/dialogs/addstationdlg.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/logolabel.h"
#include "player/storage/appsettings.h"
#include "player/storage/ftplogin.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/ftptestserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebFrame>

using TestSupport::FtpTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The id is the part that the tests vary, because the name of the logo file follows from it: "ABC"
// gives ABC.jpg. The single stream points at the local host, so no outside address is involved.
Preset logoStation(const QString& id)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Logo Radio"));
    preset.setStationId(id);
    PresetStream stream;
    stream.setUrl(QStringLiteral("http://127.0.0.1:9/logo"));
    stream.setBitrate(QStringLiteral("128"));
    stream.setStreamTypeCode(1);
    preset.addStreamCopy(stream, true);
    return preset;
}

// The sides differ, so a check for 48 by 32 would also notice swapped width and height. Only the
// size is compared later, because JPEG is lossy and need not keep the exact colour. A QPixmap
// needs the running application, so call this from a test and not from a static initialiser.
QPixmap picture()
{
    QPixmap pixmap(48, 32);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

void setFtpAccount(const QString& host, const QString& password)
{
    AppSettings::instance().SetFtpLogin({host, QStringLiteral("editor"), password});
}

// What the message line shows right after each of the connection's signals.
class MessageLog : public QObject
{
public:
    // Qt calls slots in the order they were connected, so the label holds whatever the slots
    // connected earlier have written by then. Build the log after the dialog and before the upload
    // starts, or the first states are missed. The label belongs to the dialog, so the dialog has
    // to outlive the log's use.
    explicit MessageLog(AddStationDlg& dialog)
    {
        QLabel* label = dialog.lblMessage;
        QT_EXT::QFtp* ftp = dialog.ftp();
        connect(ftp, &QT_EXT::QFtp::stateChanged, this, [this, label] { states << label->text(); });
        connect(ftp, &QT_EXT::QFtp::dataTransferProgress, this, [this, label] { progress << label->text(); });
    }

    QStringList states;
    QStringList progress;
};

} // namespace

// The station editor's logo: clipboard, file, Logos folder, logo view and
// the upload by FTP.
class TestAddStationDlgLogo : public QObject
{
    Q_OBJECT
private slots:
    // Both servers must run before the first init, which asks m_ftp for its port. A failure here
    // makes Qt Test skip the tests.
    void initTestCase()
    {
        QVERIFY(DirectoryTest::startDirectory(m_server));
        QVERIFY(m_ftp.start());
    }

    // Qt Test calls this before every data row too, so a row that stored an empty password does
    // not affect the next one.
    void init()
    {
        setFtpAccount(QStringLiteral("127.0.0.1:%1").arg(m_ftp.port()), QStringLiteral("secret"));
        QApplication::clipboard()->clear();
    }

    // The first click relies on the clipboard that init has emptied; only then is a picture put
    // there for the second click.
    void pasteTakesThePictureOfTheClipboard()
    {
        AddStationDlg dialog;
        dialog.btPasteLogo->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("No image found in the clipboard."));
        QApplication::clipboard()->setPixmap(picture());
        dialog.btPasteLogo->click();
        QCOMPARE(dialog.picLogo->pixmap(Qt::ReturnByValue).size(), QSize(48, 32));
    }

    // The name ends in .jpg but the content is text, so the file opens and only the decoding
    // fails. The path is still remembered as the new logo path, while the logo field stays empty.
    void browsingAFileThatIsNoPictureKeepsItsPath()
    {
        const QString file = QDir::home().filePath("notes.jpg");
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture here");
        text.close();
        AddStationDlg dialog;
        ModalBoxHelper boxes;
        // The answer has to be set before the click, because the file dialog is modal and the
        // click returns only after it has closed.
        boxes.answerFileDialog(file);
        dialog.btBrowseLogo->click();
        QCOMPARE(boxes.fileDialogs().size(), 1);
        QCOMPARE(boxes.fileDialogs().first().directory, AppSettings::instance().logosFolder());
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Failed to load image file"));
        QCOMPARE(AppSettings::instance().GetNewLogoPath(), QFileInfo(file).absoluteFilePath());
        QVERIFY(dialog.teLogo->text().isEmpty());
    }

    // An empty file name means that nothing may be written. The id "../up" must end as "-up.jpg",
    // so that an id with a path in it cannot lead out of the Logos folder. The %1 stands for the
    // full path of the saved file.
    void saveWritesTheLogoFileOfTheStation_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << "ABC" << true << "ABC.jpg" << "%1 saved";
        QTest::newRow("id with a folder in it") << "../up" << true << "-up.jpg" << "%1 saved";
        QTest::newRow("empty station") << "" << true << "" << "No valid station found.";
        QTest::newRow("no picture") << "ABC" << false << "" << "No valid image found.";
    }

    void saveWritesTheLogoFileOfTheStation()
    {
        QFETCH(QString, id);
        QFETCH(bool, withPicture);
        QFETCH(QString, file);
        QFETCH(QString, message);
        AddStationDlg dialog;
        const Preset preset = logoStation(id);
        // The row with the empty id starts a new station instead, so the preset built above plays
        // no part in it.
        if (id.isEmpty())
            dialog.newStation();
        else
            dialog.setStation(&preset, false);
        if (withPicture)
            dialog.picLogo->setPixmap(picture());
        dialog.btSaveLogo->click();
        const QString path = file.isEmpty() ? QString() : AppSettings::instance().logoFilePath(file);
        // The two failure messages have no %1, so arg() is called just for the rows that expect a
        // path.
        QCOMPARE(dialog.lblMessage->text(), path.isEmpty() ? message : message.arg(path));
        if (path.isEmpty())
            return;
        // This is what catches an id that climbs out: the file must lie directly in the Logos
        // folder, not above or below it.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(AppSettings::instance().logosFolder()).absolutePath());
        QCOMPARE(QImage(path).size(), QSize(48, 32));
        QCOMPARE(dialog.teLogo->text(), path);
        QFile::remove(path);
    }

    // A folder is made under the very name the logo file would get. That blocks the write whatever
    // rights the user has, which a read-only folder would not do for an administrator.
    void aLogoThatCannotBeWrittenIsReported()
    {
        const QString blocked = AppSettings::instance().logoFilePath("Blocked.jpg");
        QVERIFY(QDir().mkpath(blocked));
        AddStationDlg dialog;
        const Preset preset = logoStation("Blocked");
        dialog.setStation(&preset, false);
        dialog.picLogo->setPixmap(picture());
        dialog.btSaveLogo->click();
        QVERIFY2(dialog.lblMessage->text().startsWith("Failed to save image"), qPrintable(dialog.lblMessage->text()));
        QVERIFY(dialog.teLogo->text().isEmpty());
        QDir(blocked).removeRecursively();
    }

    // The path goes into the page as an escaped address, never as markup.
    void theLogoViewShowsTheLogoFile()
    {
        AddStationDlg dialog;
        // A raw quote or angle bracket could end an attribute or open a tag, so a"b<c>.png has to
        // appear as a%22b%3Cc%3E.png. The test makes no such file, since it reads only the page's
        // HTML.
        Preset preset = logoStation("Quote");
        preset.setLogoUrl(AppSettings::instance().logoFilePath("a\"b<c>.png"));
        dialog.setStation(&preset, false);
        const QString html = dialog.webView->page()->mainFrame()->toHtml();
        QVERIFY2(html.contains("a%22b%3Cc%3E.png"), qPrintable(html));
        QVERIFY(!html.contains("a\"b"));
        QVERIFY(!dialog.webView->page()->settings()->testAttribute(QWebSettings::JavascriptEnabled));

        // A directory request shows the busy picture until it ends.
        dialog.slot_requestStarted(7);
        QVERIFY(dialog.webView->page()->mainFrame()->toHtml().contains("wait_blue.gif"));
        // Start and end carry the same number, 7, and are called directly, so no real request is
        // needed. After the end the station's own logo has to come back.
        dialog.slot_requestFinished(7, false);
        QVERIFY(dialog.webView->page()->mainFrame()->toHtml().contains("a%22b%3Cc%3E.png"));
    }

    void anUploadSendsTheLogoAsJpeg()
    {
        AddStationDlg dialog;
        const Preset preset = logoStation("ABC");
        dialog.setStation(&preset, false);
        // The dialog must be visible here, or the check at the end that the close button hides it
        // would prove nothing.
        dialog.show();
        dialog.picLogo->setPixmap(picture());
        MessageLog log(dialog);
        // The spies are made before the upload starts, so that no signal can come before they
        // listen.
        QSignalSpy stored(&m_ftp, &FtpTestServer::fileStored);
        QSignalSpy done(dialog.ftp(), &QT_EXT::QFtp::done);
        QSignalSpy accepted(&dialog, &AddStationDlg::signal_Accepted);
        dialog.slot_UploadLogo();
        // These three hold before the event loop has run: the upload has its command number and
        // file name, and the button already offers to stop it.
        QVERIFY(dialog.uploadCommandId() != 0);
        QCOMPARE(dialog.btUploadLogo->text(), QStringLiteral("Stop"));
        QCOMPARE(dialog.uploadFileName(), QStringLiteral("ABC.jpg"));
        QVERIFY(done.wait(20000));
        QCOMPARE(stored.count(), 1);
        const QByteArray jpeg = m_ftp.files().value("Images/Logos/ABC.jpg");
        // A JPEG file starts with the bytes FF D8, so this shows that the picture was converted
        // and not merely given a .jpg name.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(jpeg, "JPG").size(), QSize(48, 32));
        QCOMPARE(log.states, QStringList({"A host name lookup is in progress.",
                                          "An attempt to connect to the host is in progress.",
                                          "Connection to the host has been achieved.",
                                          "Connection and user login have been achieved."}));
        QVERIFY(!log.progress.isEmpty());
        // Both places are filled by the one arg() call: 900 bytes would read "Uploading: 900 of
        // 900".
        QCOMPARE(log.progress.last(), QStringLiteral("Uploading: %1 of %1").arg(jpeg.size()));
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Upload Completed"));
        QCOMPARE(dialog.btUploadLogo->text(), QStringLiteral("Upload"));
        QCOMPARE(dialog.uploadCommandId(), 0);
        QCOMPARE(dialog.saveMode(), 3);
        QVERIFY(dialog.isLogoUploaded());
        QVERIFY(dialog.isModified());
        QCOMPARE(dialog.preset()->logoPath(false), AppSettings::instance().logoFilePath("ABC.jpg"));
        QVERIFY(!m_ftp.commands().filter("PASS").isEmpty());
        dialog.btClose->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(accepted.count(), 1);
    }

    // The second call to the same slot is the stop. Both calls happen before control returns to
    // the event loop. The command number drops to 0 at once, but the button keeps reading "Stop"
    // until done arrives.
    void stopEndsTheUploadAtOnce()
    {
        AddStationDlg dialog;
        const Preset preset = logoStation("Stop");
        dialog.setStation(&preset, false);
        dialog.picLogo->setPixmap(picture());
        QSignalSpy done(dialog.ftp(), &QT_EXT::QFtp::done);
        dialog.slot_UploadLogo();
        dialog.slot_UploadLogo();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Aborting upload..."));
        QCOMPARE(dialog.uploadCommandId(), 0);
        QCOMPARE(dialog.btUploadLogo->text(), QStringLiteral("Stop"));
        QVERIFY(done.wait(10000));
        QCOMPARE(dialog.btUploadLogo->text(), QStringLiteral("Upload"));
        QVERIFY(!dialog.isLogoUploaded());
        QVERIFY(!m_ftp.files().contains("Images/Logos/Stop.jpg"));
    }

    // The two refusals are reported in different places: a missing password in a message box, a
    // missing picture on the message line. An empty text means that the place must stay silent.
    void anUploadWithoutACompleteAccountAsksNothingOfTheServer_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("no password") << true << "" << "No FTP information found." << "";
        QTest::newRow("no picture") << false << "secret" << "" << "No image found.";
    }

    void anUploadWithoutACompleteAccountAsksNothingOfTheServer()
    {
        QFETCH(bool, withPicture);
        QFETCH(QString, password);
        QFETCH(QString, box);
        QFETCH(QString, message);
        // Replaces the complete account that init has stored.
        setFtpAccount(QStringLiteral("127.0.0.1:%1").arg(m_ftp.port()), password);
        AddStationDlg dialog;
        const Preset preset = logoStation("None");
        dialog.setStation(&preset, false);
        if (withPicture)
            dialog.picLogo->setPixmap(picture());
        ModalBoxHelper boxes;
        dialog.slot_UploadLogo();
        QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(dialog.lblMessage->text(), message);
        QCOMPARE(dialog.uploadCommandId(), 0);
        // QFtp gives 0 when no command is being executed, so nothing has been asked of the server.
        QCOMPARE(dialog.ftp()->currentId(), 0);
        QCOMPARE(dialog.btUploadLogo->text(), QStringLiteral("Upload"));
    }

private:
    // Members, so that both servers stay up from initTestCase until the last test has run.
    LocalHttpServer m_server;
    FtpTestServer m_ftp;
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
VELMORA_TEST_MAIN(TestAddStationDlgLogo)
#include "test_addstationdlg_logo.moc"
