#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;

// The backup of the user's files (the three databases, the settings file
// and the two preset lists) as one zip archive named after the account:
// posted to the maker's backup service and kept in a folder of the user's.
// The upload runs in the background. GUI thread only.
class UploadFile : public QObject
{
    Q_OBJECT
public:
    explicit UploadFile(QObject* parent = nullptr);
    ~UploadFile() override;

    // Scheme and host of the backup service; tests point it at 127.0.0.1.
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
    QString errorText() const { return m_errorMessage; }
    bool isRunning() const { return !m_finished; }
    void abort() { m_finished = true; }

signals:
    void signal_Progress(const QString& text);
    void signal_Finished(const QString& text);

public slots:
    void slot_UploadProgress(qint64 sent, qint64 total);
    void slot_ServerReply(QNetworkReply* reply);

private:
    bool m_finished = true;
    QString m_errorMessage;
};
