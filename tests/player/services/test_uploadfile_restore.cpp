#include "player/services/uploadfile.h"
#include "player/storage/appsettings.h"
#include "qtextlib/czip.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

using TestSupport::HttpRoute;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One entry under a name of the archive's own choosing.
bool writeHostileArchive(const QString& path, const QByteArray& name)
{
    zipFile archive = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    zip_fileinfo info = {};
    const bool written = zipOpenNewFileInZip(archive, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                             Z_DEFLATED, Z_DEFAULT_COMPRESSION)
            == ZIP_OK
        && zipWriteInFileInZip(archive, "evil", 4) == ZIP_OK && zipCloseFileInZip(archive) == ZIP_OK;
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

} // namespace

// The restore side of the backup: the service's copy of the archive, or a
// given one, unpacked into the Database folder, the settings file put back
// with the user's folders kept.
class TestUploadFileRestore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        QVERIFY(m_server.start());
        UploadFile::setServiceUrl(m_server.url(QString()).toString());
    }

    void init()
    {
        m_server.clearRequests();
        AppSettings& settings = AppSettings::instance();
        settings.setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
    }

    void theServicesCopyBringsBackTheSettingsButNotTheFolders()
    {
        AppSettings& settings = AppSettings::instance();
        QTemporaryDir backupFolder;
        QTemporaryDir laterFolder;
        settings.SetVolume(33);
        settings.SetBackupFolder(backupFolder.path());
        // The settings file is what this test restores; the databases come
        // back the same way.
        const QString archive = backupFolder.filePath(QStringLiteral("4711.zip"));
        QT_EXT::CZip zip;
        QVERIFY(zip.createZip(archive));
        QVERIFY(zip.addFile(settings.settingsFilePath()));
        zip.close();
        m_server.route("/sqlite/4711.zip", HttpRoute::text(fileBytes(archive), "application/zip"));

        settings.SetVolume(77);
        settings.SetBackupFolder(laterFolder.path());
        UploadFile restore;
        QSignalSpy progress(&restore, &UploadFile::signal_Progress);
        QCOMPARE(restore.restore(QString(), true), 1);
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().path(), QByteArray("/sqlite/4711.zip"));
        QCOMPARE(settings.GetVolume(), 33);
        QCOMPARE(settings.GetBackupFolder(), laterFolder.path());
        QVERIFY(restore.errorText().isEmpty());
        QCOMPARE(progress.first().first().toString(), QStringLiteral("Unzipping..."));
        QCOMPARE(QFile::permissions(settings.settingsFilePath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void aMissingCopyRestoresNothing()
    {
        m_server.removeRoute("/sqlite/4711.zip");
        AppSettings& settings = AppSettings::instance();
        settings.SetVolume(44);
        UploadFile restore;
        QCOMPARE(restore.restore(QString(), true), 0);
        QCOMPARE(settings.GetVolume(), 44);
    }

    void anEntryLeavingTheDatabaseFolderIsRefused()
    {
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("hostile.zip"));
        QVERIFY(writeHostileArchive(archive, "../../escaped.txt"));
        const QString database = AppSettings::instance().databaseFolder();
        const QString escaped = QDir::cleanPath(database + QStringLiteral("/../../escaped.txt"));
        UploadFile restore;
        QCOMPARE(restore.restore(archive, true), 1);
        QVERIFY(!QFile::exists(escaped));
        QVERIFY(!restore.errorText().isEmpty());
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestUploadFileRestore)
#include "test_uploadfile_restore.moc"
