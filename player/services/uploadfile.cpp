/*
 * Packs the user's settings, preset lists and databases into one zip archive, for a folder or for
 * the backup service, and puts such an archive back. A backup runs straight through: zipUserFiles
 * writes the archive, postFile sends it and slot_ServerReply passes on the answer. A restore has
 * two halves: restore fetches the archive and starts a worker that unpacks it into a temporary
 * folder, then finishRestore moves the files in through replaceFile, which lets each pass a check
 * of its kind first. m_unpack marks a restore under way and admits no second one, and
 * m_errorMessage gathers the reasons for whatever failed.
 */
#include "player/services/uploadfile.h"

#include "platform/win/savefile.h"
#include "player/services/backupunpackthread.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "qtextlib/czip.h"
#include "qtextlib/firstusevalue.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The content type header names this text as it is, while the body puts two more dashes before it
// and, at the end, two after it. Both must use the same constant, or the server cannot find the
// part.
const QByteArray kBoundary = "-----------------------------7d935033608e2";

// One value for all uploaders: setServiceUrl changes it for every UploadFile. As a local static it
// is built on the first call, not during program start.
QT_EXT::FirstUseValue<QString>& backupService()
{
    static QT_EXT::FirstUseValue<QString> url([] { return AppSettings::instance().backupUrl(); });
    return url;
}

QString presetListName(const QString& name)
{
    // An empty name leaves the Presets object as constructed, which gives the file name of the
    // default list.
    Presets list;
    if (!name.isEmpty())
        list.setName(name, false);
    return list.fileName();
}

QString presetListPath(const QString& name)
{
    return AppSettings::instance().dataFilePath(presetListName(name));
}

const QString kDownloadName = QStringLiteral("db_temp.zip");

// Without an account the archive still needs a name.
QString archiveName()
{
    const AppSettings& settings = AppSettings::instance();
    const QString account = settings.isSignedIn() ? AppSettings::accountFilePart(settings.accountUserId()) : QString();
    // An account part "abc" gives "abc.zip". Backup and download both take the name from here, so
    // a restore asks for the name the upload used, as long as the account is the same.
    return (account.isEmpty() ? QStringLiteral("backup") : account) + QStringLiteral(".zip");
}

QByteArray formBody(const QString& path, const QByteArray& data)
{
    QByteArray body = "\r\n--" + kBoundary + "\r\n";
    // The two-argument arg fills both markers in one pass, so a "%2" inside the path is not
    // replaced. The field name carries the full path and filename just its last part; characters
    // outside Latin-1 become question marks.
    body += QStringLiteral("Content-Disposition: form-data; name=\"%1\"; filename=\"%2\"\r\n")
                .arg(path, QFileInfo(path).fileName())
                .toLatin1();
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += data;
    body += "\r\n--" + kBoundary + "--\r\n";
    return body;
}

// Text without zero bytes, valid UTF-8: QSettings itself takes random
// bytes as a file of odd keys.
bool isSettingsText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // A zero byte is valid UTF-8 and needs its own test. remainingChars catches a file cut inside
    // a character, such as one whose last byte is 0xC3. An empty file passes.
    return !bytes.contains('\0') && state.invalidChars == 0 && state.remainingChars == 0;
}

// An absolute path or a file address that is not the data folder or below it.
bool namesPlaceOutside(const QVariant& value, const QString& dataFolder)
{
    // A single text becomes a list of one, so plain and list settings take the same way, and one
    // outside entry marks the whole value.
    const QStringList texts = value.toStringList();
    const QString folder = QDir::cleanPath(dataFolder);
    return std::any_of(texts.cbegin(), texts.cend(), [&folder](QString text) {
        text = text.trimmed();
        if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            text = QUrl(text).toLocalFile();
        // Relative names and ordinary texts are no places and pass. A leading "~" is not absolute
        // to Qt, so it is let through to the comparison by hand, where it counts as outside.
        if (!QDir::isAbsolutePath(text) && !text.startsWith(QLatin1Char('~')))
            return false;
        // Cleaning resolves "..": with the folder "/d/app", "/d/app/../x" becomes "/d/x" and is
        // outside. The slash added to the folder keeps "/d/application" from passing as something
        // below "/d/app".
        const QString path = QDir::cleanPath(text);
        return path != folder && !path.startsWith(folder + QLatin1Char('/'));
    });
}

// A "stations" document read whole.
bool isPresetList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("stations"))
        return false;
    // Reading on to the end brings out errors behind the root element; a list cut off halfway
    // begins correctly and would otherwise be accepted.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

bool isSqliteFile(const QString& path)
{
    QFile file(path);
    // The header is 15 characters and a zero byte, hence the explicit length of 16. A shorter file
    // yields fewer bytes and does not match.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// The tables the program's file of that name holds; none for a file of
// another kind.
DatabaseSchema schemaOfDatabase(const QString& name)
{
    // Favorites and history share one table layout, so a single schema serves both names.
    if (name.endsWith(QLatin1String("Application.sqlite")))
        return AppDatabase().schema();
    if (name.endsWith(QLatin1String("stationfavorites.sqlite")) || name.endsWith(QLatin1String("stationhistory.sqlite")))
        return StationsDatabase().schema();
    return DatabaseSchema();
}

// A database the program reads is taken only when it fits, so that the
// user's own file stays in place of one that would run code of its own
// or read without end.
bool isProgramDatabase(const QString& path)
{
    if (!isSqliteFile(path))
        return false;
    const QString why = schemaOfDatabase(QFileInfo(path).fileName()).fileMismatch(path);
    // An empty text means that the file fits. Otherwise the text is the reason, which goes to the
    // log, while the user sees the general message of replaceFile.
    if (why.isEmpty())
        return true;
    qCWarning(QT_EXT::lcSettings) << "UploadFile::restore refused the database" << path << "-" << why;
    return false;
}

} // namespace

UploadFile::UploadFile(QObject* parent)
    : QObject(parent)
{
}

// An unpacking worker is let finish: it writes into a folder of ours.
UploadFile::~UploadFile()
{
    // The worker is a child of this object, and a QThread must not be destroyed while it runs. Its
    // queued result is discarded with this object, so nothing is put in place after the wait.
    if (m_unpack)
        m_unpack->wait();
    abort();
    delete m_downloadDlg;
}

void UploadFile::abort()
{
    m_finished = true;
    // download() sits in the dialog's loop; ending the loop lets it return to its caller.
    if (m_downloadDlg)
        m_downloadDlg->quitLoop();
}

void UploadFile::setServiceUrl(const QString& url)
{
    backupService().set(url);
}

QString UploadFile::serviceUrl()
{
    return backupService().get();
}

void UploadFile::backupOnlineIfEnabled()
{
    if (AppSettings::instance().GetBackupOnline())
        backupOnline();
}

void UploadFile::backupToFolder()
{
    const QString folder = AppSettings::instance().GetBackupFolder();
    // The returned path is not needed here: no signal follows, and a failure to add a file leaves
    // its text in m_errorMessage.
    if (!folder.isEmpty())
        zipUserFiles(folder);
}

void UploadFile::backupOnline()
{
    // The empty folder selects the upload form of the archive. When zipping fails the path is
    // empty too, postFile cannot open it, and the failure still ends in signal_Finished.
    const QString path = zipUserFiles(QString());
    m_finished = false;
    upload(path);
}

// The settings file goes in as the program holds it.
QString UploadFile::zipUserFiles(const QString& folder)
{
    m_errorMessage.clear();
    AppSettings::instance().flush();
    // An archive for upload is made in the cache under the account's name and gets settings
    // without secrets; one for a folder takes the settings file unchanged.
    const bool forUpload = folder.isEmpty();
    const QString name = archiveName();
    const QString path = forUpload ? AppSettings::instance().cacheFilePath(name) : QDir(folder).filePath(name);
    QT_EXT::CZip zip;
    if (!zip.createZip(path))
        return QString();
    // The folder and the stripped settings in it are deleted on return. It is declared here, not
    // inside addRecordedFiles, so that the copy still exists when the zip is closed.
    const QTemporaryDir scratch(AppSettings::instance().cacheFilePath(QStringLiteral("backup-XXXXXX")));
    if (!addRecordedFiles(zip, forUpload ? &scratch : nullptr)) {
        zip.discard();
        return QString();
    }
    zip.addFile(presetListPath(QStringLiteral("toolbar")));
    zip.addFile(presetListPath(QString()));
    zip.close();
    // The preset lists are added without a check of their own; the result after closing decides
    // whether the archive counts.
    return zip.result() == 0 ? path : QString();
}

// A missing file is only recorded: a new user has no history yet.
bool UploadFile::addRecordedFiles(QT_EXT::CZip& zip, const QTemporaryDir* scratch)
{
    const QString settingsFile = AppSettings::instance().settingsFilePath();
    const QStringList recorded = {StationFavoritesDatabase::instance().filePath(),
                                  StationHistoryDatabase::instance().filePath(), AppDatabase::instance().filePath(),
                                  settingsFile};
    for (const QString& file : recorded) {
        // The stripped copy stands in for the settings file only when a scratch folder is given.
        // It is stored under the real file's name, which restoreSettings looks for.
        const QString source = scratch && file == settingsFile ? settingsWithoutSecrets(*scratch) : file;
        if (!source.isEmpty() && zip.addFile(source, QFileInfo(file).fileName()))
            continue;
        m_errorMessage += tr("Failed to zip") + QStringLiteral(": ") + file;
        // A file that exists but could not be added fails the whole archive, so that an incomplete
        // backup does not replace a full one. An empty source from settingsWithoutSecrets ends
        // here too, as the settings file itself exists.
        if (QFileInfo::exists(file))
            return false;
    }
    return true;
}

// The upload goes over plain http.
QString UploadFile::settingsWithoutSecrets(const QTemporaryDir& scratch)
{
    const QString source = AppSettings::instance().settingsFilePath();
    // A missing file is returned by name, so that addRecordedFiles records it as missing. An empty
    // result means that the copy could not be made or cleared.
    if (!QFileInfo::exists(source))
        return source;
    const QString copy = QDir(scratch.path()).filePath(QFileInfo(source).fileName());
    if (!scratch.isValid() || !QFile::copy(source, copy))
        return QString();
    QSettings settings(copy, QSettings::IniFormat);
    for (const QString& key : AppSettings::secretKeys()) {
        // The test keeps the copy from gaining keys that the user's file never had.
        if (settings.contains(key))
            settings.setValue(key, QString());
    }
    // QSettings writes later on its own; the copy must be on disk before the zip reads it, and the
    // status tells whether that worked.
    settings.sync();
    return settings.status() == QSettings::NoError ? copy : QString();
}

bool UploadFile::upload(const QString& path)
{
    return postFile(path);
}

// True means that the request is under way, not that the server has the file. Both outcomes arrive
// through signal_Finished: the server's answer, or the system's error text when the file cannot be
// opened.
bool UploadFile::postFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QString error;
        QT_EXT::lastSystemErrorText(error);
        emit signal_Finished(error);
        return false;
    }
    const QByteArray body = formBody(path, file.readAll());
    m_finished = false;
    QNetworkRequest request(QUrl(backupService().get() + QStringLiteral("/station.aspx")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=") + kBoundary);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    QT_EXT::NetworkAccessManager::markClientRequest(request);
    QNetworkReply* reply = QT_EXT::Settings::networkAccessManager()->post(request, body);
    // An upload ends with its uploader.
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { slot_ServerReply(reply); });
    connect(reply, &QNetworkReply::uploadProgress, this, &UploadFile::slot_UploadProgress);
    return true;
}

void UploadFile::slot_UploadProgress(qint64 sent, qint64 total)
{
    qCDebug(QT_EXT::lcNetwork) << "UploadFile::slot_UploadProgress " << sent << total;
    if (total == 0)
        return;
    // Multiplying first keeps the integer division useful: 512 of 2048 bytes give 51200 / 2048 =
    // 25, while 512 / 2048 would be 0.
    emit signal_Progress(tr("Uploading") + QStringLiteral(" %1%").arg(sent * 100 / total));
    if (sent >= total)
        emit signal_Progress(tr("Waiting for reply") + QStringLiteral("..."));
}

void UploadFile::slot_ServerReply(QNetworkReply* reply)
{
    const QString text = QString::fromLatin1(reply->readAll());
    // The reply is still emitting its finished signal, so it is deleted later, from the event
    // loop, and not here.
    reply->deleteLater();
    m_finished = true;
    emit signal_Finished(text);
}

// A cancelled wait stops the transfer too, which takes its part of the
// file away.
QString UploadFile::download()
{
    const QString path = AppSettings::instance().cacheFilePath(kDownloadName);
    // An archive from an earlier download must not be taken for the new one.
    QFile::remove(path);
    // The dialog has no parent and is kept for the next download; the destructor deletes it.
    if (!m_downloadDlg)
        m_downloadDlg = new QT_EXT::HttpDownloadDlg;
    const QString url = backupService().get() + QStringLiteral("/sqlite/") + archiveName();
    if (m_downloadDlg->setDownloadFile(url, path, false, true) && m_downloadDlg->exec(false) == QDialog::Accepted)
        return path;
    m_downloadDlg->http()->abortAll();
    QString reason = tr("The backup could not be downloaded");
    if (m_downloadDlg->hasError())
        reason += QStringLiteral(": ") + m_downloadDlg->errorText();
    addError(reason);
    return QString();
}

// True means that unpacking has started and signal_Restored will follow. False means that no
// restore was started, either because one is running or because there is no archive or no folder
// to unpack into.
bool UploadFile::restore(const QString& zipPath, bool overwrite)
{
    if (m_unpack)
        return false;
    // Cleared before the download, whose own reason for failing has to remain readable.
    m_errorMessage.clear();
    m_archive = zipPath.isEmpty() ? download() : zipPath;
    if (m_archive.isEmpty())
        return false;
    m_overwrite = overwrite;
    m_unpackFolder = std::make_unique<QTemporaryDir>(AppSettings::instance().cacheFilePath(QStringLiteral("restore-XXXXXX")));
    if (!m_unpackFolder->isValid()) {
        addError(tr("Could not restore") + QStringLiteral(": ") + m_unpackFolder->errorString());
        m_unpackFolder.reset();
        return false;
    }
    emit signal_Progress(tr("Unzipping") + QStringLiteral("..."));
    m_unpack = new BackupUnpackThread(m_archive, m_unpackFolder->path(), this);
    // The worker emits from its own thread; the queued connection brings finishRestore into this
    // object's thread, where the settings and signals belong.
    connect(m_unpack, &BackupUnpackThread::signal_unpacked, this, &UploadFile::finishRestore, Qt::QueuedConnection);
    connect(m_unpack, &QThread::finished, m_unpack, &QObject::deleteLater);
    m_unpack->start();
    return true;
}

void UploadFile::finishRestore(int entries, int result)
{
    // Cleared first, so that a receiver of signal_Restored can start the next restore at once.
    m_unpack = nullptr;
    // The local owner deletes the unpacked files on every way out, but not before putFilesInPlace
    // has copied them.
    const std::unique_ptr<QTemporaryDir> folder = std::move(m_unpackFolder);
    if (result == BackupUnpackThread::CannotOpen) {
        emit signal_Restored(0);
        return;
    }
    if (result == BackupUnpackThread::TooLarge) {
        addError(tr("The backup archive %1 is too large to be restored").arg(QDir::toNativeSeparators(m_archive)));
        emit signal_Restored(0);
        return;
    }
    // An incomplete archive is not given up: the files that did come out are still put in place,
    // and the text tells that some are lacking.
    if (result == BackupUnpackThread::Incomplete)
        addError(tr("Not every file of the backup could be restored"));
    putFilesInPlace(folder->path());
    emit signal_Restored(entries);
}

void UploadFile::putFilesInPlace(const QString& folder)
{
    AppSettings& settings = AppSettings::instance();
    // These folders belong to this computer, not to the backup. They are read before the settings
    // file is replaced and set again afterwards; later they could be the archive's.
    const QString backupFolder = settings.GetBackupFolder();
    const QString musicFolder = settings.GetMusicRecordingsFolder();
    const QString videoFolder = settings.GetVideoRecordingsFolder();
    if (restoreSettings(folder)) {
        settings.SetBackupFolder(backupFolder);
        settings.SetMusicRecordingsFolder(musicFolder);
        settings.SetVideoRecordingsFolder(videoFolder);
    }
    copyPresetList(folder, QStringLiteral("toolbar"));
    copyPresetList(folder, QString());
    // The databases go in under their names, as the backup took them from
    // the Database folder.
    const QStringList databases = QDir(folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files | QDir::Hidden);
    for (const QString& name : databases)
        copyDatabase(folder, settings.databaseFilePath(name));
}

void UploadFile::addError(const QString& text)
{
    if (!m_errorMessage.isEmpty())
        m_errorMessage += QLatin1Char('\n');
    m_errorMessage += text;
}

// Owner-only: the settings may hold passwords. The settings file is taken
// whatever the overwrite flag says.
bool UploadFile::restoreSettings(const QString& folder)
{
    const QString target = AppSettings::instance().settingsFilePath();
    const QString source = QDir(folder).filePath(QFileInfo(target).fileName());
    if (!QFileInfo::exists(source))
        return false;
    const bool replaced =
        replaceFile(source, target, true, [this](const QString& path) { return keepLocalSettings(path); });
    // Set after the replacement, since a newly written target need not have the old file's
    // permissions.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    AppSettings::instance().settingsFilesReplaced();
    return replaced;
}

// The user's file is read as the program holds it, its pending changes
// saved first.
bool UploadFile::keepLocalSettings(const QString& path)
{
    // This is the check replaceFile runs on the unpacked settings, but it also edits them: keys
    // that must stay the user's get the user's value before the file is copied over.
    if (!isSettingsText(path))
        return false;
    QSettings archive(path, QSettings::IniFormat);
    if (archive.status() != QSettings::NoError)
        return false;
    AppSettings::instance().flush();
    const QSettings user(AppSettings::instance().settingsFilePath(), QSettings::IniFormat);
    const auto keepUsers = [&archive, &user](const QString& key) {
        qCDebug(QT_EXT::lcSettings) << "UploadFile::restore keeps the user's" << key;
        // A key the user does not have is removed from the archive's copy. With the data folder
        // "/d/app", an archive value "/mnt/x" thus gives way to the user's own value, or to none.
        if (user.contains(key))
            archive.setValue(key, user.value(key));
        else
            archive.remove(key);
    };
    const QStringList programs = AppSettings::programKeys();
    const QString dataFolder = AppSettings::instance().dataFolder();
    for (const QString& key : archive.allKeys()) {
        if (programs.contains(key) || AppSettings::isServiceKey(key) || namesPlaceOutside(archive.value(key), dataFolder))
            keepUsers(key);
    }
    // The first loop sees just the archive's keys. This one adds the service keys that the user
    // has and the archive lacks, which the replacement would otherwise lose.
    for (const QString& key : user.allKeys()) {
        if (AppSettings::isServiceKey(key))
            keepUsers(key);
    }
    // replaceFile copies the file's bytes next, so the edits have to be on disk by then.
    archive.sync();
    return archive.status() == QSettings::NoError;
}

void UploadFile::copyPresetList(const QString& folder, const QString& name)
{
    const QString source = QDir(folder).filePath(presetListName(name));
    const QString target = presetListPath(name);
    emit signal_Progress(target);
    // A backup without the list leaves the list in place.
    if (QFileInfo::exists(source))
        replaceFile(source, target, m_overwrite, isPresetList);
}

void UploadFile::copyDatabase(const QString& folder, const QString& target)
{
    const QString source = QDir(folder).filePath(QFileInfo(target).fileName());
    replaceFile(source, target, m_overwrite, isProgramDatabase);
}

bool UploadFile::replaceFile(const QString& source, const QString& target, bool overwrite,
                             const std::function<bool(const QString&)>& reads)
{
    // An existing file that may not be overwritten is skipped without an error text, since that is
    // what the caller asked for.
    if (!overwrite && QFileInfo::exists(target))
        return false;
    QFile in(source);
    const auto copy = [&in](QIODevice& out) {
        const QByteArray bytes = in.readAll();
        // The sizes are compared on both sides, so that a short read or a short write counts as a
        // failure.
        return bytes.size() == in.size() && out.write(bytes) == bytes.size();
    };
    // The order matters: reads may rewrite the source, as keepLocalSettings does, so the file is
    // opened after it. The target is written last, when all the checks have passed.
    const bool replaced = QFileInfo(source).isFile() && reads(source) && in.open(QIODevice::ReadOnly)
                          && Win::saveFileWhole(target, copy);
    if (!replaced)
        addError(tr("Could not restore") + QStringLiteral(": ") + QFileInfo(target).fileName());
    return replaced;
}
