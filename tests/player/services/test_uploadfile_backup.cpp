/*
 * Builds backup archives from real files in the user's folders, reads them back, and lets
 * UploadFile post them to a local server. The tests go through zipUserFiles, which returns the
 * archive's path or an empty string, and postFile, which reports through signal_Finished; the last
 * test lets the settings choose between the two kinds of backup. Before each test init writes the
 * user's files anew and deletes both archives, so a test may damage files, and an archive found
 * later was made by that test.
 */
#include "player/services/uploadfile.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "qtextlib/czip.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using TestSupport::HttpRoute;

namespace {

// This is the value as the Content-Type header gives it. In the body each delimiter has two more
// dashes in front, and the closing one has two after it as well.
const QByteArray kBoundary = "-----------------------------7d935033608e2";

// An empty name leaves the Presets object at its default list, so the same helper gives the path
// of the "toolbar" list and of the default one.
QString presetListPath(const QString& name)
{
    Presets list;
    if (!name.isEmpty())
        list.setName(name, false);
    return AppSettings::instance().dataFilePath(list.fileName());
}

QStringList databasePaths()
{
    return {StationFavoritesDatabase::instance().filePath(), StationHistoryDatabase::instance().filePath(),
            AppDatabase::instance().filePath()};
}

// Every file a backup takes, in its order.
QStringList userFiles()
{
    // The order is compared with the archive's entries, so a file added to the backup has to be
    // added here in the same place.
    return databasePaths()
        + QStringList{AppSettings::instance().settingsFilePath(), presetListPath(QStringLiteral("toolbar")),
                      presetListPath(QString())};
}

// Entries are stored without their folders, so the expected names are cut down to the last part of
// the path.
QStringList bareNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

QStringList entryNames(const QString& archive)
{
    QT_EXT::CZip zip;
    QStringList names;
    // A marker instead of an empty list, so that an archive that cannot be read is not taken for
    // one without entries.
    if (!zip.openZip(archive) || !zip.fileList(names))
        return {QStringLiteral("<unreadable>")};
    return names;
}

// The settings file as the archive holds it.
QString unpackedSettings(const QString& archive, const QTemporaryDir& folder)
{
    QT_EXT::CZip zip;
    // Unpacks the whole archive into the caller's folder and returns a path inside it, which is
    // good as long as that QTemporaryDir lives. An archive that does not unpack gives an empty
    // path.
    if (!zip.openZip(archive) || !zip.unzipAll(folder.path(), true))
        return QString();
    return QDir(folder.path()).filePath(QFileInfo(AppSettings::instance().settingsFilePath()).fileName());
}

} // namespace

// The backup archive of the user's files and its upload to the backup
// service: what goes in, what stays out, and the request byte for byte.
class TestUploadFileBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_program = std::make_unique<DatabaseTest::ProgramFolder>();
        m_server.route("/station.aspx", HttpRoute::text("Saved"));
        QVERIFY(m_server.start());
        // Comes after the start, since the address is taken from the running server.
        UploadFile::setServiceUrl(m_server.url(QString()).toString());
    }

    void init()
    {
        m_server.clearRequests();
        AppSettings& settings = AppSettings::instance();
        settings.setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        settings.SetBackupOnline(true);
        settings.SetBackupFolder(m_folder.path());
        // Each file holds its own path as text, so no two have the same content. The settings file
        // is skipped: AppSettings writes it, and overwriting it with a path would destroy its
        // keys.
        for (const QString& path : userFiles()) {
            if (path != settings.settingsFilePath())
                QVERIFY(StorageTest::writeFile(path, path.toUtf8()));
        }
        settings.SetVolume(40);
        QFile::remove(archiveInFolder());
        QFile::remove(settings.cacheFilePath(QStringLiteral("4711.zip")));
    }

    // Removes the folder that aDatabaseThatCannotBeReadKeepsTheArchiveBefore puts in the place of
    // the history database, or init could not write that file again. After the other tests the
    // path is not a folder and rmdir does nothing.
    void cleanup() { QDir().rmdir(StationHistoryDatabase::instance().filePath()); }

    void theArchiveHoldsTheUserFilesInOrder_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("cache copy to upload") << true;
        QTest::newRow("backup folder") << false;
    }
    void theArchiveHoldsTheUserFilesInOrder()
    {
        QFETCH(bool, online);
        UploadFile upload;
        // An empty target folder selects the copy for upload in the cache folder; a given folder
        // receives the user's own archive. Both are named after the account id, here 4711.
        const QString path = upload.zipUserFiles(online ? QString() : m_folder.path());
        QCOMPARE(path, online ? AppSettings::instance().cacheFilePath(QStringLiteral("4711.zip")) : archiveInFolder());
        QCOMPARE(entryNames(path), bareNames(userFiles()));
        QVERIFY(StorageTest::isOwnerOnly(path));
        QVERIFY2(upload.errorText().isEmpty(), qPrintable(upload.errorText()));
    }

    void withoutAnAccountTheArchiveIsNamedBackup()
    {
        AppSettings::instance().setAccount(QString(), QString());
        UploadFile upload;
        QCOMPARE(QFileInfo(upload.zipUserFiles(m_folder.path())).fileName(), QStringLiteral("backup.zip"));
    }

    // A database that could not be made (its shipped copy is gone) is left
    // out and named; the backup goes on.
    void aMissingDatabaseIsRecordedAndAMissingListIsNot()
    {
        const QString shipped = m_program->shippedFile(QStringLiteral("stationhistory"));
        // Moved away so that the history database cannot be made anew from its shipped copy once
        // it is deleted below.
        QVERIFY(QFile::rename(shipped, shipped + QStringLiteral(".away")));
        const QString history = StationHistoryDatabase::instance().filePath();
        const QString quickPresets = presetListPath(QString());
        QFile::remove(history);
        QFile::remove(quickPresets);
        TestSupport::ModalBoxHelper boxes;
        UploadFile upload;
        const QString path = upload.zipUserFiles(m_folder.path());
        // Back in place before the first comparison, because a failed one returns at once and
        // would leave the later tests without the shipped file.
        QFile::rename(shipped + QStringLiteral(".away"), shipped);

        QCOMPARE(path, archiveInFolder());
        QStringList expected = bareNames(userFiles());
        expected.removeAll(QFileInfo(history).fileName());
        expected.removeAll(QFileInfo(quickPresets).fileName());
        QCOMPARE(entryNames(path), expected);
        // Two files are missing but just the database is named: a preset list that does not exist
        // is a normal state and is left out silently.
        QCOMPARE(upload.errorText(), QStringLiteral("Failed to zip: ") + history);
    }

    void aDatabaseThatCannotBeReadKeepsTheArchiveBefore()
    {
        QVERIFY(StorageTest::writeFile(archiveInFolder(), "previous backup"));
        const QString history = StationHistoryDatabase::instance().filePath();
        QFile::remove(history);
        // A folder under the database's name exists but cannot be read as a file, which is a
        // different case from a missing database: here the whole backup is given up.
        QVERIFY(QDir().mkpath(history));
        UploadFile upload;
        QVERIFY(upload.zipUserFiles(m_folder.path()).isEmpty());
        QCOMPARE(StorageTest::readFile(archiveInFolder()), QByteArray("previous backup"));
        QCOMPARE(upload.errorText(), QStringLiteral("Failed to zip: ") + history);
        // The pattern also matches names with something after ".zip", so a partly written archive
        // left beside the old one would show up.
        QCOMPARE(QDir(m_folder.path()).entryList({QStringLiteral("4711.zip*")}, QDir::Files),
                 QStringList{QStringLiteral("4711.zip")});
    }

    // The upload goes over plain http; the user's own copy keeps all.
    void onlyTheUploadedSettingsLoseTheirSecrets()
    {
        const QString ini = AppSettings::instance().settingsFilePath();
        const QStringList secrets = AppSettings::secretKeys();
        // Pins the number of secret keys, so a change to that list is noticed here.
        QCOMPARE(secrets.size(), 5);
        for (const QString& key : secrets)
            StorageTest::writeIni(ini, key, QStringLiteral("secret"));
        UploadFile upload;
        const QString uploaded = upload.zipUserFiles(QString());
        const QString kept = upload.zipUserFiles(m_folder.path());

        QTemporaryDir uploadedFolder;
        QTemporaryDir keptFolder;
        const QString uploadedIni = unpackedSettings(uploaded, uploadedFolder);
        const QString keptIni = unpackedSettings(kept, keptFolder);
        for (const QString& key : secrets) {
            // An absent key and an empty one both read as an empty string, so either way of
            // dropping the secret passes.
            QCOMPARE(StorageTest::iniValue(uploadedIni, key).toString(), QString());
            QCOMPARE(StorageTest::iniValue(keptIni, key).toString(), QStringLiteral("secret"));
        }
        QCOMPARE(StorageTest::iniValue(uploadedIni, QStringLiteral("Volume")).toInt(), 40);
        // The keys must be taken out of a copy: the user's live settings file still holds its
        // secret after the upload archive was made.
        QCOMPARE(StorageTest::iniValue(ini, secrets.first()).toString(), QStringLiteral("secret"));
    }

    void theUploadIsOneMultipartPost()
    {
        UploadFile upload;
        const QString path = upload.zipUserFiles(QString());
        QSignalSpy finished(&upload, &UploadFile::signal_Finished);
        QVERIFY(upload.postFile(path));
        QVERIFY(upload.isRunning());
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toString(), QStringLiteral("Saved"));
        QVERIFY(!upload.isRunning());

        const TestSupport::HttpRequest request = m_server.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), QByteArray("/station.aspx"));
        QCOMPARE(request.header("Content-Type"), "multipart/form-data; boundary=" + kBoundary);
        // The body starts with a line break before the first delimiter. The part's name is the
        // archive's full path, while its filename is the bare "4711.zip".
        const QByteArray expected = "\r\n--" + kBoundary
            + "\r\nContent-Disposition: form-data; name=\"" + path.toUtf8() + "\"; filename=\"4711.zip\"\r\n"
            + "Content-Type: application/octet-stream\r\n\r\n" + StorageTest::readFile(path) + "\r\n--" + kBoundary
            + "--\r\n";
        QCOMPARE(request.body, expected);
        // The length covers the delimiters and part headers too, not just the archive's bytes.
        QCOMPARE(request.header("Content-Length").toInt(), expected.size());
    }

    void aFileThatCannotBeOpenedIsNotPosted()
    {
        UploadFile upload;
        QSignalSpy finished(&upload, &UploadFile::signal_Finished);
        QVERIFY(!upload.postFile(m_folder.filePath(QStringLiteral("missing.zip"))));
        // Checked without waiting: a file that does not open is reported from inside postFile,
        // before it returns false.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!finished.first().first().toString().isEmpty());
        QVERIFY(m_server.requests().isEmpty());
    }

    void progressIsReportedInWholePercent_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QStringList>("texts");
        // One of three bytes is 33.3 percent, and the fraction is dropped.
        QTest::newRow("a third") << qint64(1) << qint64(3) << QStringList{"Uploading 33%"};
        QTest::newRow("all sent") << qint64(200) << qint64(200)
                                  << QStringList{"Uploading 100%", "Waiting for reply..."};
        // Three bytes of 2 to the power of 40 need 64-bit values and come to 0 percent.
        QTest::newRow("large") << qint64(3) << (qint64(1) << 40) << QStringList{"Uploading 0%"};
        // With a total of zero no percentage can be formed, so no text is sent at all.
        QTest::newRow("no total") << qint64(5) << qint64(0) << QStringList();
    }
    void progressIsReportedInWholePercent()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        UploadFile upload;
        QSignalSpy progress(&upload, &UploadFile::signal_Progress);
        upload.slot_UploadProgress(sent, total);
        QStringList texts;
        for (const QList<QVariant>& arguments : qAsConst(progress))
            texts << arguments.first().toString();
        QTEST(texts, "texts");
    }

    void theBackupsFollowTheirSettings_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("folder");
        QTest::newRow("both") << true << true;
        QTest::newRow("online off") << false << true;
        QTest::newRow("no folder") << true << false;
    }
    void theBackupsFollowTheirSettings()
    {
        QFETCH(bool, online);
        QFETCH(bool, folder);
        AppSettings& settings = AppSettings::instance();
        settings.SetBackupOnline(online);
        settings.SetBackupFolder(folder ? m_folder.path() : QString());
        UploadFile upload;
        QSignalSpy finished(&upload, &UploadFile::signal_Finished);
        // Both backups are called in every row and each looks at its own setting, so switching one
        // off must not stop the other.
        upload.backupOnlineIfEnabled();
        upload.backupToFolder();
        if (online)
            QVERIFY(finished.wait());
        // The uploaded archive stays in the cache folder after the post, so its presence tells
        // whether the online backup ran.
        QCOMPARE(QFileInfo::exists(settings.cacheFilePath(QStringLiteral("4711.zip"))), online);
        QCOMPARE(m_server.requests().size(), online ? 1 : 0);
        QCOMPARE(QFileInfo::exists(archiveInFolder()), folder);
    }

private:
    QString archiveInFolder() const { return m_folder.filePath(QStringLiteral("4711.zip")); }

    // Held by pointer because the program folder is set up in initTestCase and not when the test
    // object is constructed.
    std::unique_ptr<DatabaseTest::ProgramFolder> m_program;
    TestSupport::LocalHttpServer m_server;
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestUploadFileBackup)
#include "test_uploadfile_backup.moc"
