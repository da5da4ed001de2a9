#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;

namespace QT_EXT {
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
    // The archive's path, in the cache folder when folder is empty; empty
    // when the archive could not be made.
    QString zipUserFiles(const QString& folder);
    virtual bool upload(const QString& path);
    virtual bool postFile(const QString& path);
    // The service's copy of the archive in the cache folder; its path,
    // where no file is when the download failed.
    virtual QString download();
    // Unpacks the archive (the service's copy when the path is empty) into
    // the Database folder and puts the settings file and the preset lists
    // in place; the backup folder and the recording folders stay. The
    // number of entries; 0 when the archive cannot be opened. An entry that
    // would leave the Database folder is refused, and errorText says that
    // not every file was restored.
    int restore(const QString& zipPath, bool overwrite);
    QString errorText() const { return m_errorMessage; }
    bool isRunning() const { return !m_finished; }
    void abort();

signals:
    void signal_Progress(const QString& text);
    void signal_Finished(const QString& text);

public slots:
    void slot_UploadProgress(qint64 sent, qint64 total);
    void slot_ServerReply(QNetworkReply* reply);

private:
    void restoreSettings(const QString& folder);
    void copyPresetList(const QString& folder, const QString& name, bool overwrite);

    QT_EXT::HttpDownloadDlg* m_downloadDlg = nullptr;
    bool m_finished = true;
    QString m_errorMessage;
};
