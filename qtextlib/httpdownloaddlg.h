#pragma once

#include "qtextlib/qhttpext.h"

#include <QByteArray>
#include <QDialog>
#include <QEventLoop>
#include <QMap>
#include <QString>

class QLabel;
class QNetworkRequest;
class QProgressBar;
class QPushButton;
class QShowEvent;

namespace QT_EXT {

// Runs one request of its own HTTP client and waits for its end, either as a
// small modal dialog with heading, progress bar, status line and Cancel, or
// hidden in a local event loop. The owner sets the kind of request, calls
// exec, reads the result and destroys the dialog. GUI thread only.
class HttpDownloadDlg : public QDialog
{
    Q_OBJECT
public:
    explicit HttpDownloadDlg(QWidget* parent = nullptr);

    // The client, for settings such as its user agent, before exec.
    QHttpExt* http() { return &m_http; }

    bool setGetUrl(const QString& url);
    bool setPostData(const QString& url, const QByteArray& data);
    // With `post` false the fields go as the query of a GET.
    bool setPostFields(const QString& url, const QMap<QString, QString>& fields, bool post);
    bool setDownloadFile(const QString& url, const QString& fileName, bool showErrors, bool overwrite);
    void setHeading(const QString& text) { m_headingText = text; }
    void setShowErrors(bool show) { m_showErrors = show; }
    void setUrlIsEncoded(bool encoded) { m_http.setUrlIsEncoded(encoded); }
    void setDownloadingName(const QString& name);
    void setTotalSize(qint64 size);

    // The dialog's result: Accepted when the request succeeded, Rejected
    // when it failed, was cancelled or quit. Hidden, a refused request
    // returns Rejected at once.
    int exec(bool visible);
    int exec() override { return exec(true); }
    // Ends the hidden wait and rejects the dialog.
    void quitLoop();
    virtual void startRequest();

    QString result() const { return m_resultText; }
    QByteArray resultData() const { return m_resultData; }
    bool hasError() const { return !m_errorText.isEmpty(); }
    QString errorText() const { return m_errorText; }
    // The trimmed text of the reply's element "message".
    QString getMessage() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slot_Cancel();
    void slot_readProgress(qint64 received, qint64 total);
    void slot_Initializing(QNetworkRequest& request);
    void slot_Finished(const QHttpExt::httpInfo* record);
    void slot_Started(const QHttpExt::httpInfo* record);
    void slot_startDownload();

private:
    enum Mode { NoRequest, GetRequest, PostRequest, FileDownload };

    void setupForm();
    void centre();
    void updateProgress(qint64 received, qint64 total);
    void setBarMaximum(qint64 total);
    void setHeadingLine(const QString& text);

    QHttpExt m_http;
    bool m_showErrors = true;
    bool m_overwrite = false;
    int m_requestId = 0;
    Mode m_mode = NoRequest;
    QLabel* m_lblHeading = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_btAbort = nullptr;
    qint64 m_barUnit = 1; // bytes per step of the bar, which counts in int
    QString m_headingText;
    QString m_statusText;
    QByteArray m_postData;
    QMap<QString, QString> m_formFields;
    QString m_getUrl;
    QString m_postUrl;
    QString m_downloadUrl;
    QString m_fileName;
    QString m_resultText;
    QString m_errorText;
    QByteArray m_resultData;
    QEventLoop m_loop;
    bool m_waitOver = false;
};

} // namespace QT_EXT
