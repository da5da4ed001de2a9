#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class BackupUnpackThread;
class QNetworkReply;
class QTemporaryDir;

namespace QT_EXT {
class CZip;
class HttpDownloadDlg;
}

// The backup of the user's files (the three databases, the settings file
// and the two preset lists) as one zip archive named after the account:
// posted to the maker's backup service and kept in a folder of the user's;
// and its restore, from such an archive or the service's copy. The upload
// runs in the background, the download waits. GUI thread only.
class UploadFile : public QObject
{
    Q_OBJECT
public:
    explicit UploadFile(QObject* parent = nullptr);
    ~UploadFile() override;

    // Scheme and host of the backup service: the settings' at the first
    // use, until this replaces it for the run (tests point it at 127.0.0.1).
    static void setServiceUrl(const QString& url);
    static QString serviceUrl();

    void backupOnlineIfEnabled();
    void backupToFolder();
    void backupOnline();
    // The archive's path, in the cache folder when folder is empty (the
    // copy to upload, its settings without passwords); empty when the
    // archive could not be made, which leaves the archive before in place.
    QString zipUserFiles(const QString& folder);
    virtual bool upload(const QString& path);
    virtual bool postFile(const QString& path);
    // The service's copy of the archive in the cache folder; its path, or
    // empty when the download failed or was cancelled (errorText says so).
    virtual QString download();
    // Unpacks the archive (the service's copy when the path is empty) into
    // a fresh temporary folder on a worker, then puts the files a backup
    // holds in place: the databases (the archive's "*.sqlite" files, into
    // the Database folder), the settings file and the preset lists; other
    // entries are left out. Ends with signal_Restored, the
    // number of entries (0 when the archive cannot be opened or is too
    // large). False, without the signal, while a restore runs, when the
    // service's copy could not be downloaded or no temporary folder can be
    // made (errorText says so).
    //
    // A file is replaced only by a copy that reads; one that does not is
    // named in errorText and the user's file stays. Settings that name
    // programs to start or places outside the data folder keep the user's
    // values, and so do the backup folder, the recording folders and the
    // whole [Services] group (the web services' hosts). An
    // entry that would leave the folder is refused, and errorText says
    // that not every file was restored.
    bool restore(const QString& zipPath, bool overwrite);
    QString errorText() const { return m_errorMessage; }
    bool isRunning() const { return !m_finished; }
    void abort();

signals:
    void signal_Progress(const QString& text);
    void signal_Finished(const QString& text);
    void signal_Restored(int entries);

public slots:
    void slot_UploadProgress(qint64 sent, qint64 total);
    void slot_ServerReply(QNetworkReply* reply);

private:
    // False when a file that is there could not be added.
    bool addRecordedFiles(QT_EXT::CZip& zip, const QTemporaryDir* scratch);
    // A copy of the settings file in the folder with the secrets emptied;
    // the file itself when it is missing, empty when no copy could be made.
    QString settingsWithoutSecrets(const QTemporaryDir& scratch);
    void finishRestore(int entries, int result);
    void putFilesInPlace(const QString& folder);
    // True when the archive's settings file took the user's place.
    bool restoreSettings(const QString& folder);
    void copyPresetList(const QString& folder, const QString& name);
    void copyDatabase(const QString& folder, const QString& target);
    // Replaces the target by the source when the source is a file that
    // `reads` accepts, through a temporary file and a rename; else the
    // target stays and errorText names it. An existing target stays unless
    // overwrite. True when the target was replaced.
    bool replaceFile(const QString& source, const QString& target, bool overwrite,
                     const std::function<bool(const QString&)>& reads);
    // The archive's settings with the keys it may not bring set to the
    // user's values; false when the file cannot be used.
    bool keepLocalSettings(const QString& path);
    void addError(const QString& text);

    QT_EXT::HttpDownloadDlg* m_downloadDlg = nullptr;
    bool m_finished = true;
    QString m_errorMessage;
    BackupUnpackThread* m_unpack = nullptr;
    std::unique_ptr<QTemporaryDir> m_unpackFolder;
    QString m_archive;
    bool m_overwrite = false;
};
