/*
 * Drives the dialog against a local HTTP server, with prepared answers for the boxes it raises, so
 * the tests need neither a user nor a real browser. One server serves the whole class and its
 * request log is emptied before each test, so a test can read the log as its own traffic. The
 * catchers, helpers and routes are set up before the button is clicked. The checks follow the
 * click without waiting, so the dialog must have finished its work by the time click() returns.
 */
#include "player/dialogs/newversiondlg.h"
#include "player/storage/appsettings.h"
#include "tests/player/services/websitetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using TestSupport::HttpRoute;
using TestSupport::ModalBoxHelper;

namespace {

// The path must match the one the dialog asks for, since both download tests attach their answer
// to it and one compares it with the request received.
const QByteArray kSetupPath = "/downloads/velmora_portable_setup.exe";
const QByteArray kSetup = "MZ not really a program";

} // namespace

// The new-version dialog: the product page, and the setup program it
// downloads.
class TestNewVersionDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(WebSiteTest::startWebSite(m_site)); }
    void init() { m_site.clearRequests(); }

    void theFormShowsTheNewsUnderItsTitle()
    {
        NewVersionDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("New Version"));
        QCOMPARE(dialog.size(), QSize(523, 428));
        dialog.setVersionInfo("1.81", "<b>Faster</b>");
        QCOMPARE(dialog.windowTitle(), QString("New Version Found"));
        QCOMPARE(dialog.lblInfo->text(), QString("<b>Faster</b>"));
        QCOMPARE(dialog.btDownload->text(), QString("&Download and Install"));
    }

    void theWebsiteButtonOpensTheProductPageAndStaysOpen()
    {
        // Must exist before the click, so that the page address is recorded here and can be
        // compared.
        TestSupport::UrlCatcher browser({"http"});
        NewVersionDlg dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.btWebsite->click();
        QCOMPARE(browser.opened, QList<QUrl>{m_site.url("/velmora.aspx")});
        // QDialog emits finished for accept, reject and done alike, so a count of zero rules out
        // every regular way of closing.
        QCOMPARE(finished.count(), 0);
    }

    void aCancelledFileChoiceKeepsTheDialogOpen()
    {
        ModalBoxHelper helper;
        // The null string plays the user who cancels the file dialog.
        helper.answerFileDialog(QString());
        NewVersionDlg dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.btDownload->click();
        QCOMPARE(helper.fileDialogs().size(), 1);
        QCOMPARE(helper.fileDialogs().first().title, QString("Application File"));
        QCOMPARE(helper.fileDialogs().first().nameFilters, QStringList{"Exe Files (*.exe)"});
        // Both sides are absolute paths, so a cache folder configured as a relative path still
        // compares equal.
        QCOMPARE(helper.fileDialogs().first().directory, QDir(AppSettings::instance().cacheFolder()).absolutePath());
        QCOMPARE(finished.count(), 0);
        // The target file is chosen before anything is fetched: a cancelled choice must not even
        // reach the server.
        QVERIFY(m_site.requests().isEmpty());
    }

    // A downloaded program is neither started nor handed to the desktop's
    // opener (which may run it), even over a file that was executable.
    void theDownloadedSetupIsOnlyShownInItsFolder()
    {
        m_site.route(kSetupPath, HttpRoute::text(kSetup, "application/octet-stream"));
        QTemporaryDir folder;
        const QString path = folder.filePath("setup.exe");
        StorageTest::writeFile(path, "#!/bin/sh\n");
        // Adds the owner's execute right to the rights the file already has, so the download lands
        // on a file the system could run.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        TestSupport::UrlCatcher desktop({"file"});
        ModalBoxHelper helper;
        helper.answerFileDialog(path);
        // The file dialog's question before it replaces the file.
        helper.answer(QMessageBox::Yes);
        NewVersionDlg dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.btDownload->click();
        // Shows that the saved bytes came over HTTP from the expected path.
        QCOMPARE(m_site.lastRequest().path(), kSetupPath);
        QCOMPARE(StorageTest::readFile(path), kSetup);
        QCOMPARE(helper.texts().last(),
                 "The setup program was saved as " + path + ". Run it from there to install the new version.");
        // The list must hold the folder and nothing else; opening setup.exe itself would show up
        // as a different or an additional entry.
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
        QCOMPARE(finished.count(), 1);
        // The first argument of finished is the result code. The count is checked before it,
        // because first() on an empty spy is not allowed.
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    }

    void aFailedDownloadClosesTheDialogWithoutStartingAnything()
    {
        m_site.route(kSetupPath, HttpRoute::withStatus(404));
        QTemporaryDir folder;
        ModalBoxHelper helper;
        helper.answerFileDialog(folder.filePath("setup.exe"));
        NewVersionDlg dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.btDownload->click();
        QCOMPARE(finished.count(), 1);
        // Other messages may appear after a failure; only the one that reports a saved program
        // must be absent.
        QVERIFY(helper.texts().filter("The setup program was saved").isEmpty());
    }

private:
    TestSupport::LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestNewVersionDlg)
#include "test_newversiondlg.moc"
