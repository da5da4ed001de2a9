/*
 * Feeds archives to UploadFile::restore and checks what becomes of the user's settings, lists and
 * databases. The usual path is to put known values in place, write an archive with the helpers
 * below, call restoreAndWait, and compare its entry count, the files, the settings and errorText.
 * AppSettings is one shared object whose values last from test to test, so each test first sets
 * the values it checks. The count tells how many entries the archive had unpacked, not whether
 * they were accepted; errorText tells that.
 */
#include "player/services/uploadfile.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/services/backupunpackthread.h"
#include "qtextlib/czip.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/hostiledatabase.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <zip.h>

using TestSupport::HostileDatabase;
using TestSupport::HttpRoute;

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike to
// the caller.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An entry of an archive made by the test: its name as the archive gives
// it, its bytes, and how often the bytes are written one after the other.
struct Entry
{
    QByteArray name;
    QByteArray bytes;
    // Lets a row describe a large entry with little memory: 1 MiB repeated 300 times unpacks to
    // 300 MiB, while the test holds just the one block.
    int repeat = 1;
};

// Writes the entries with minizip and gives their names to it unchanged, so that an archive can
// hold names such as "../../escaped.txt". The first failure turns written to false, and the
// remaining entries are then skipped by the short-circuited conditions.
bool writeArchive(const QString& path, const QList<Entry>& entries)
{
    zipFile archive = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info = {};
        written = written
            && zipOpenNewFileInZip(archive, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_BEST_SPEED)
                == ZIP_OK;
        for (int i = 0; written && i < entry.repeat; ++i)
            written = zipWriteInFileInZip(archive, entry.bytes.constData(), unsigned(entry.bytes.size())) == ZIP_OK;
        written = written && zipCloseFileInZip(archive) == ZIP_OK;
    }
    // zipClose stands first in the condition so that it runs even after a failed entry; with the
    // operands swapped the archive would stay open.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

bool writeHostileArchive(const QString& path, const QByteArray& name)
{
    return writeArchive(path, {{name, "evil"}});
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator generator(60);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// The default list's file name. It is used for the user's file in the data folder and for the
// entry in the archive, since a list is matched by its name.
QString presetListName()
{
    Presets list;
    return list.fileName();
}

// The two lists differ in the station name, so the bytes on disk tell whose list is there after a
// restore.
const QByteArray kUserList = "<?xml version=\"1.0\"?><stations><Preset station_name=\"Mine\"/></stations>";
const QByteArray kBackupList = "<?xml version=\"1.0\"?><stations><Preset station_name=\"Backup\"/></stations>";

} // namespace

// The test table stores its columns as QVariant, and a QList<Entry> column works once Entry is a
// declared meta type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Entry)

// The restore side of the backup: the service's copy of the archive, or a
// given one, unpacked into a temporary folder off the GUI thread, the
// settings file and lists put back with the user's folders kept.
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
        // The account id decides which copy is fetched, "/sqlite/4711.zip", and is the prefix of
        // the account's database, "4711_Application.sqlite".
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
        // Writes the values to disk first, as the zip takes the file and not what AppSettings
        // holds in memory.
        QVERIFY(settings.flush());
        QT_EXT::CZip zip;
        QVERIFY(zip.createZip(archive));
        QVERIFY(zip.addFile(settings.settingsFilePath()));
        // The archive's directory is written on closing, so its bytes must not be read before
        // this.
        zip.close();
        m_server.route("/sqlite/4711.zip", HttpRoute::text(fileBytes(archive), "application/zip"));

        // After archiving, both values change: the volume from 33 to 77 and the folder to another
        // one. The restore must bring back the 33 but leave the newer folder.
        settings.SetVolume(77);
        settings.SetBackupFolder(laterFolder.path());
        UploadFile restore;
        QSignalSpy progress(&restore, &UploadFile::signal_Progress);
        // An empty archive path makes restore download the service's copy instead of opening a
        // local file.
        QCOMPARE(restoreAndWait(restore, QString(), true), 1);
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().path(), QByteArray("/sqlite/4711.zip"));
        QCOMPARE(settings.GetVolume(), 33);
        QCOMPARE(settings.GetBackupFolder(), laterFolder.path());
        QVERIFY(restore.errorText().isEmpty());
        QCOMPARE(progress.first().first().toString(), QStringLiteral("Unzipping..."));
        // The mask leaves just the read bits of group and others, and neither may be set on the
        // restored file.
        QCOMPARE(QFile::permissions(settings.settingsFilePath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // Nothing of a copy that did not come is unpacked, and the restore
    // says why.
    void aCopyThatDoesNotComeRestoresNothing_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("missing on the service") << false;
        QTest::newRow("download cancelled") << true;
    }
    void aCopyThatDoesNotComeRestoresNothing()
    {
        QFETCH(bool, cancelled);
        // Used in the cancelled row alone: the download must stay unanswered so that abort, and
        // not a reply, ends it.
        HttpRoute silent;
        silent.silentRequests = -1;
        if (cancelled)
            m_server.route("/sqlite/4711.zip", silent);
        else
            m_server.removeRoute("/sqlite/4711.zip");
        AppSettings& settings = AppSettings::instance();
        settings.SetVolume(44);
        UploadFile restore;
        QSignalSpy restored(&restore, &UploadFile::signal_Restored);
        // Runs inside the download's wait, once the request has arrived.
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, &restore, [&] {
            if (cancelled && m_server.requestCount() > 0)
                restore.abort();
        });
        cancel.start(10);

        // The download is finished inside restore, so its failure shows in the return value, and
        // signal_Restored is not sent. A failure while unpacking is reported by the signal
        // instead.
        QVERIFY(!restore.restore(QString(), true));

        QVERIFY2(restore.errorText().startsWith(QStringLiteral("The backup could not be downloaded")),
                 qPrintable(restore.errorText()));
        QCOMPARE(m_server.requestCount(), 1);
        // The name under which the download is kept for the time of the restore; nothing of it may
        // remain after a failure.
        QVERIFY(!QFile::exists(settings.cacheFilePath(QStringLiteral("db_temp.zip"))));
        QCOMPARE(restored.count(), 0);
        QCOMPARE(settings.GetVolume(), 44);
        // Takes the silent route away again, so that no later request to this path is left
        // waiting.
        m_server.removeRoute("/sqlite/4711.zip");
    }

    void anEntryLeavingTheDatabaseFolderIsRefused()
    {
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("hostile.zip"));
        QVERIFY(writeHostileArchive(archive, "../../escaped.txt"));
        const QString database = AppSettings::instance().databaseFolder();
        // Where the entry would land if its name were simply appended to the database folder: for
        // a folder /a/b/Database that is /a/escaped.txt.
        const QString escaped = QDir::cleanPath(database + QStringLiteral("/../../escaped.txt"));
        UploadFile restore;
        // The entry is counted although it is refused, so the refusal has to be read from the
        // missing file and the error text.
        QCOMPARE(restoreAndWait(restore, archive, true), 1);
        QVERIFY(!QFile::exists(escaped));
        QVERIFY(!restore.errorText().isEmpty());
    }

    // Hostile and damaged archives: the user's files stay unless the
    // archive brings a whole readable copy, and the restore says which file
    // failed or that the archive is too large.
    void hostileArchivesLeaveTheUsersFiles_data()
    {
        const QString settingsName = QFileInfo(AppSettings::instance().settingsFilePath()).fileName();
        const QByteArray list = presetListName().toUtf8();
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<int>("entryCount");
        QTest::addColumn<QByteArray>("listAfter");
        QTest::addColumn<bool>("settingsKept");
        QTest::addColumn<QString>("error");
        // The first entry ends in a slash, which makes it a folder, and the second lies inside it.
        // Both unpack, so the count is 2, but the list itself cannot be read as a file.
        QTest::newRow("the list is a folder")
            << QList<Entry> {{list + "/", ""}, {list + "/inside", "x"}} << 2 << kUserList << true << QString(list);
        QTest::newRow("the list does not read")
            << QList<Entry> {{list, "<stations><Preset"}} << 1 << kUserList << true << QString(list);
        QTest::newRow("settings of random bytes")
            << QList<Entry> {{settingsName.toUtf8(), randomBytes(4096)}} << 1 << kUserList << true << settingsName;
        // Many tiny entries, named 0 to 19999: the number alone makes the archive too large. It is
        // refused as a whole, hence the count of 0.
        QTest::newRow("20,000 entries")
            << [] {
                   QList<Entry> many;
                   for (int i = 0; i < 20000; ++i)
                       many << Entry {QByteArray::number(i), "x"};
                   return many;
               }()
            << 0 << kUserList << true << "too large";
        // Spaces compress to very little, so the archive file is small and the limit must hold for
        // the unpacked size.
        QTest::newRow("unpacks to 300 MiB")
            << QList<Entry> {{list, QByteArray(1024 * 1024, ' '), 300}} << 0 << kUserList << true << "too large";
        // The counterpart to the other rows: a good list does replace the user's, so the rows
        // above do not pass merely because lists are never restored.
        QTest::newRow("a readable list") << QList<Entry> {{list, kBackupList}} << 1 << kBackupList << true << QString();
    }

    void hostileArchivesLeaveTheUsersFiles()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(int, entryCount);
        QFETCH(QByteArray, listAfter);
        QFETCH(bool, settingsKept);
        QFETCH(QString, error);
        AppSettings& settings = AppSettings::instance();
        settings.SetVolume(21);
        // The file's bytes are read next and compared after the restore, so the volume of 21 has
        // to be on disk already.
        QVERIFY(settings.flush());
        const QByteArray settingsBefore = fileBytes(settings.settingsFilePath());
        const QString listPath = settings.dataFilePath(presetListName());
        QVERIFY(writeBytes(listPath, kUserList));
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("backup.zip"));
        QVERIFY(writeArchive(archive, entries));

        UploadFile restore;
        QCOMPARE(restoreAndWait(restore, archive, true), entryCount);
        QCOMPARE(fileBytes(listPath), listAfter);
        if (settingsKept)
            QCOMPARE(fileBytes(settings.settingsFilePath()), settingsBefore);
        // Checks the value in memory as well as the file: AppSettings must not have taken anything
        // from an archive whose settings do not read.
        QCOMPARE(settings.GetVolume(), 21);
        if (error.isEmpty()) {
            QVERIFY2(restore.errorText().isEmpty(), qPrintable(restore.errorText()));
        } else {
            QVERIFY2(restore.errorText().contains(error), qPrintable(restore.errorText()));
            // When the whole archive is refused no entry can be named, so the message has to give
            // the archive's path, written in the platform's own form.
            if (error == QLatin1String("too large"))
                QVERIFY(restore.errorText().contains(QDir::toNativeSeparators(archive)));
        }
        // Nothing of the archive is left behind.
        QVERIFY(!QFile::exists(settings.databaseFilePath(presetListName())));
        // The temporary unpacking folders are named restore-* in the cache folder and must be gone
        // however the restore ended.
        QVERIFY(QDir(settings.cacheFolder()).entryList({QStringLiteral("restore-*")}, QDir::Dirs).isEmpty());
    }

    // A database of the archive that is not the program's (one that would
    // read without end or run code of its own) is not restored: the user's
    // own file and bookmarks stay, and the restore names the file.
    void anArchivesDatabaseNotOursLeavesTheUsers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("restored");
        QTest::newRow("endless bookmarked tracks") << int(HostileDatabase::EndlessBookmarkedTracks) << false;
        QTest::newRow("endless videos") << int(HostileDatabase::EndlessVideos) << false;
        QTest::newRow("a writing trigger") << int(HostileDatabase::BookmarkTrigger) << false;
        // The value -1 is no kind of HostileDatabase; it selects a plain copy of the shipped
        // database with one row added.
        QTest::newRow("a copy of the program's") << -1 << true;
    }

    void anArchivesDatabaseNotOursLeavesTheUsers()
    {
        QFETCH(int, kind);
        QFETCH(bool, restored);
        const QString shipped = QStringLiteral(VELMORA_DATABASE_TEMPLATES "/Application.sqlite");
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("Application.sqlite"));
        if (kind >= 0) {
            QVERIFY(HostileDatabase::write(copy, HostileDatabase::Kind(kind), shipped));
        } else {
            QVERIFY(QFile::copy(shipped, copy));
            // This copy gets a row "B" and the user's database a row "M", so comparing the bytes
            // shows which of the two is in place afterwards.
            DatabaseTest::column(copy, "insert into WishListTracks values('B', 'Backup - Song', '', '', '', '', '')");
        }
        const QString path = AppSettings::instance().databaseFilePath(QStringLiteral("4711_Application.sqlite"));
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        QVERIFY(QFile::copy(shipped, path));
        // QFile::copy takes over the permissions of its source, and the shipped file may be
        // read-only; the insert below needs to write.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DatabaseTest::column(path, "insert into WishListTracks values('M', 'Mine - Song', '', '', '', '', '')");
        const QByteArray before = fileBytes(path);
        const QString archive = folder.filePath(QStringLiteral("backup.zip"));
        // The entry has the name of the user's own database but the bytes of the prepared one, so
        // the restore takes it for a replacement of that file.
        QVERIFY(writeArchive(archive, {{QFileInfo(path).fileName().toUtf8(), fileBytes(copy)}}));

        UploadFile restore;
        QCOMPARE(restoreAndWait(restore, archive, true), 1);
        if (restored) {
            QCOMPARE(fileBytes(path), fileBytes(copy));
            QVERIFY2(restore.errorText().isEmpty(), qPrintable(restore.errorText()));
        } else {
            // Byte for byte the state from before, with the user's row "M" still in it.
            QCOMPARE(fileBytes(path), before);
            QVERIFY2(restore.errorText().contains(QFileInfo(path).fileName()), qPrintable(restore.errorText()));
        }
    }

    // An archive's settings never name programs to start or places outside
    // the data folder: those keys keep the user's values.
    void restoredSettingsKeepTheUsersProgramsAndFolders()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetVLCPlayer(QStringLiteral("/usr/bin/vlc"));
        settings.SetNewLogoPath(settings.dataFilePath(QStringLiteral("Logos")));
        settings.SetVolume(30);
        QTemporaryDir folder;
        // The file has the same name as the real settings file, since the restore recognises the
        // settings by that name.
        const QString hostileSettings = folder.filePath(QFileInfo(settings.settingsFilePath()).fileName());
        {
            // The block ends the QSettings object, whose destructor writes the file; without it
            // the bytes read below could be missing the values.
            QSettings hostile(hostileSettings, QSettings::IniFormat);
            hostile.setValue(QStringLiteral("VLCPlayer"), QStringLiteral("/bin/sh"));
            hostile.setValue(QStringLiteral("NewLogoPath"), QStringLiteral("/etc"));
            hostile.setValue(QStringLiteral("DataFolder"), QStringLiteral("/"));
            hostile.setValue(QStringLiteral("ConvertFolder"), QStringLiteral("file:///home/other"));
            hostile.setValue(QStringLiteral("Volume"), 12);
        }
        const QString archive = folder.filePath(QStringLiteral("settings.zip"));
        QVERIFY(writeArchive(archive, {{QFileInfo(hostileSettings).fileName().toUtf8(), fileBytes(hostileSettings)}}));

        UploadFile restore;
        QCOMPARE(restoreAndWait(restore, archive, true), 1);
        QVERIFY2(restore.errorText().isEmpty(), qPrintable(restore.errorText()));
        // The volume of 12 comes from the archive. It proves that the settings were taken over, so
        // the checks that follow are about keys left out on purpose.
        QCOMPARE(settings.GetVolume(), 12);
        QCOMPARE(settings.GetVLCPlayer(), QStringLiteral("/usr/bin/vlc"));
        QCOMPARE(settings.GetNewLogoPath(), settings.dataFilePath(QStringLiteral("Logos")));
        // The user has set no value here, and the archive's value must not fill the gap.
        QCOMPARE(settings.GetConvertFolder(), QString());
        const QSettings file(settings.settingsFilePath(), QSettings::IniFormat);
        // Looks into the file itself, because the key must be absent and not merely overruled when
        // it is read.
        QVERIFY(!file.contains(QStringLiteral("DataFolder")));
    }

    // The web services' hosts are the user's own: an archive names none of
    // them, whatever it holds.
    void restoredSettingsKeepTheLocalServiceHosts_data()
    {
        QTest::addColumn<QString>("key");
        // An invalid QVariant in either column means that this side does not have the key at all.
        QTest::addColumn<QVariant>("local");
        QTest::addColumn<QVariant>("archived");
        QTest::newRow("another host in the archive")
            << "Services/Directory" << QVariant("http://127.0.0.1:1") << QVariant("http://elsewhere.test");
        QTest::newRow("a host the user never set") << "Services/Backup" << QVariant() << QVariant("http://elsewhere.test");
        // The user's host must outlive an archive that does not mention it, which simply replacing
        // the settings file would not achieve.
        QTest::newRow("a host the archive lacks") << "Services/TuneIn" << QVariant("http://127.0.0.1:2") << QVariant();
        QTest::newRow("a script as the web site")
            << "Services/WebSite" << QVariant() << QVariant("javascript:alert(document.cookie)//");
    }

    void restoredSettingsKeepTheLocalServiceHosts()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, local);
        QFETCH(QVariant, archived);
        AppSettings& settings = AppSettings::instance();
        StorageTest::editIni(settings.settingsFilePath(), [&](QSettings& file) {
            // Removed first in every row, so that a host an earlier row wrote does not pass for
            // the user's.
            file.remove(key);
            if (local.isValid())
                file.setValue(key, local);
        });
        QTemporaryDir folder;
        const QString restored = folder.filePath(QFileInfo(settings.settingsFilePath()).fileName());
        {
            QSettings archive(restored, QSettings::IniFormat);
            archive.setValue(QStringLiteral("Volume"), 14);
            if (archived.isValid())
                archive.setValue(key, archived);
        }
        const QString archive = folder.filePath(QStringLiteral("services.zip"));
        QVERIFY(writeArchive(archive, {{QFileInfo(restored).fileName().toUtf8(), fileBytes(restored)}}));

        UploadFile restore;
        QCOMPARE(restoreAndWait(restore, archive, true), 1);
        QVERIFY2(restore.errorText().isEmpty(), qPrintable(restore.errorText()));
        QCOMPARE(settings.GetVolume(), 14);
        // Writes out what AppSettings holds, so the next line checks the final file and not an
        // older state of it.
        QVERIFY(settings.flush());
        // An absent key reads as an invalid QVariant, which equals local in the rows where the
        // user never set a host.
        QCOMPARE(QSettings(settings.settingsFilePath(), QSettings::IniFormat).value(key), local);
    }

    // A list an earlier restore left in the Database folder is not the next
    // archive's list.
    void aListLeftByAnEarlierRestoreIsNotTaken()
    {
        AppSettings& settings = AppSettings::instance();
        const QString listPath = settings.dataFilePath(presetListName());
        QVERIFY(writeBytes(listPath, kUserList));
        QVERIFY(writeBytes(settings.databaseFilePath(presetListName()), kBackupList));
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("nolist.zip"));
        // The archive has an entry, so the restore runs in full and counts 1, but it brings no
        // list. The user's list must therefore stay as it is.
        QVERIFY(writeArchive(archive, {{"other.txt", "x"}}));
        UploadFile restore;
        QCOMPARE(restoreAndWait(restore, archive, true), 1);
        QCOMPARE(fileBytes(listPath), kUserList);
        // A name the program does not know is unpacked but not copied into the database folder.
        QVERIFY(!QFile::exists(settings.databaseFilePath(QStringLiteral("other.txt"))));
        QFile::remove(settings.databaseFilePath(presetListName()));
    }

    // The unpacking runs on a worker: restore returns at once and the
    // result comes by signal.
    void theRestoreReportsBySignal()
    {
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("one.zip"));
        QVERIFY(writeArchive(archive, {{"one.txt", "1"}}));
        UploadFile restore;
        QSignalSpy restored(&restore, &UploadFile::signal_Restored);
        QVERIFY(restore.restore(archive, true));
        // One restore at a time: while the first is under way, a second call on the same object is
        // refused and does not disturb it.
        QVERIFY(!restore.restore(archive, true));
        QCOMPARE(restored.count(), 0);
        QVERIFY(restored.wait(20000));
        QCOMPARE(restored.first().first().toInt(), 1);
    }

private:
    // Starts a restore and runs the event loop until signal_Restored delivers the entry count. It
    // gives -1 when the restore does not start or sends no signal within 60 seconds, which no real
    // count can equal. The spy is made before the call, so that it is connected when the signal
    // comes.
    static int restoreAndWait(UploadFile& restore, const QString& archive, bool overwrite)
    {
        QSignalSpy restored(&restore, &UploadFile::signal_Restored);
        if (!restore.restore(archive, overwrite) || !restored.wait(60000))
            return -1;
        return restored.first().first().toInt();
    }

    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestUploadFileRestore)
#include "test_uploadfile_restore.moc"
