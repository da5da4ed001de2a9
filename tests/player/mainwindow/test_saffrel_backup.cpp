/*
 * Runs the backup of the user's settings against a local HTTP server and into a temporary folder.
 * The start-up tests set the interval, the switch and the last date, build a window and count the
 * requests that reach the server; the others call the backup command and look into the upload or
 * the zip file. Server and folder are shared, so init() clears the requests and sets the account
 * before each test and each data row, and cleanup() removes the settings file.
 */
#include "player/services/uploadfile.h"
#include "qtextlib/czip.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDate>
#include <QTemporaryDir>

using namespace WindowTesting;
using TestSupport::HttpRoute;

// The online backup: due at start-up after the set number of days, and on
// the menu command with one backup object for the run.
class TestSaffrelBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        m_server.route("/station.aspx", HttpRoute::text("Saved"));
        QVERIFY(m_server.start());
        // Set after the server has started, so that uploads go to the address it is really
        // listening on.
        UploadFile::setServiceUrl(m_server.url(QString()).toString());
    }

    void init()
    {
        m_server.clearRequests();
        AppSettings& settings = StorageTest::settings();
        settings.setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        settings.SetSoundDevice(0);
        settings.SetBackupFolder(m_folder.path());
    }

    // The "no date" row writes no refresh date of its own, so the dates of the rows before it must
    // not survive in the settings file.
    void cleanup()
    {
        StorageTest::removeFile(StorageTest::settings().settingsFilePath());
        StorageTest::settings().setAccount(QString(), QString());
    }

    // With an interval of 7 days a backup made 7 days ago is due and one made 6 days ago is not.
    // An interval of 0 means no backup, however old the last one is, and daysAgo of -1 leaves the
    // date unset.
    void startupBacksUpOnlyWhenDue_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("uploaded");
        QTest::newRow("due") << 7 << true << 7 << true;
        QTest::newRow("not yet") << 7 << true << 6 << false;
        QTest::newRow("no days") << 0 << true << 30 << false;
        QTest::newRow("automatic off") << 7 << false << 30 << false;
        QTest::newRow("no date") << 7 << true << -1 << false;
    }

    void startupBacksUpOnlyWhenDue()
    {
        QFETCH(int, days);
        QFETCH(bool, automatic);
        QFETCH(int, daysAgo);
        QFETCH(bool, uploaded);
        AppSettings& settings = StorageTest::settings();
        settings.SetBackupOnlineDays(uint(days));
        settings.SetAutoBackupOnline(automatic);
        if (daysAgo >= 0)
            settings.SetRefreshDate(QDate::currentDate().addDays(-daysAgo));
        Saffrel window;
        window.slot_selectFavs();
        if (uploaded) {
            QTRY_COMPARE(m_server.requests().size(), 1);
            QDate refreshed;
            QVERIFY(settings.GetRefreshDate(refreshed));
            // A finished backup moves the date to today, which starts the interval anew.
            QCOMPARE(refreshed, QDate::currentDate());
        } else {
            // That nothing happens cannot be waited for, so an unwanted upload gets 200 ms to show
            // itself. The missing upload object then proves that none was even prepared.
            QTest::qWait(200);
            QVERIFY(!window.uploadFile());
        }
        QCOMPARE(m_server.requests().size(), uploaded ? 1 : 0);
    }

    void menuCommandTwiceKeepsOneBackupObject()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        window.backupSettingsOnline(true);
        UploadFile* first = window.uploadFile();
        window.backupSettingsOnline(true);
        // The second command has to reuse the object of the first; counting the children also
        // finds a second object that the window no longer points to.
        QCOMPARE(window.uploadFile(), first);
        QCOMPARE(window.findChildren<UploadFile*>().size(), 1);
        QCOMPARE(boxes.texts(), (QStringList{"Settings file backed up.", "Settings file backed up."}));
        QTRY_COMPARE(m_server.requests().size(), 2);
        const TestSupport::HttpRequest request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        // The body is a multipart form: an opening boundary, one file part and the same boundary
        // closed by two more hyphens. The file is named after the account, and its content begins
        // with "PK", the mark of a zip file.
        QVERIFY(request.body.startsWith("\r\n-------------------------------7d935033608e2\r\n"));
        QVERIFY(request.body.contains("filename=\"4711.zip\"\r\nContent-Type: application/octet-stream\r\n\r\nPK"));
        QVERIFY(request.body.endsWith("\r\n-------------------------------7d935033608e2--\r\n"));
    }

    void folderCopyHoldsTheUserFiles()
    {
        Saffrel window;
        // With false the backup goes to the folder set in init() instead of the server, again as a
        // zip file named after the account.
        window.backupSettingsOnline(false);
        QT_EXT::CZip zip;
        QVERIFY(zip.openZip(m_folder.filePath("4711.zip")));
        QStringList names;
        QVERIFY(zip.fileList(names));
        QVERIFY(names.contains("4711_stationfavorites.sqlite"));
        QVERIFY(names.contains("4711_stationhistory.sqlite"));
        QVERIFY(names.contains("4711_Application.sqlite"));
        QVERIFY(names.contains(QFileInfo(StorageTest::settings().settingsFilePath()).fileName()));
        // The error text is passed as the message too, so a failure prints its reason.
        QVERIFY2(window.uploadFile()->errorText().isEmpty(), qPrintable(window.uploadFile()->errorText()));
    }

private:
    TestSupport::LocalHttpServer m_server;
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestSaffrelBackup)
#include "test_saffrel_backup.moc"
