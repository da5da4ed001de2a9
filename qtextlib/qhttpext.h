#pragma once

#include <QAuthenticator>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;
class QTimer;
class QNetworkRequest;
class QPixmap;

namespace QT_EXT {

class ReplyBody;

// The HTTP client of the three programs: GET, form POST, query GET and file
// downloads (with resume) through the program's shared network manager
// (Settings::networkAccessManager), whose transfer time-out ends a request
// that stays silent with TimeoutError; so does the request's deadline, for
// requests into memory on the whole request, for downloads into a file
// until the reply's header is in (a download shows progress and can be
// cancelled). Each started request
// returns an id and ends with exactly one sig_Finished carrying its record.
// TLS certificates are verified against the system's authorities plus the
// program-wide extra list (caCertificates). At most kMaxRedirects
// redirections are followed, never from https to http.
//
// Threads: a client and its records belong to the thread it lives on; the
// shared manager serves the clients on the GUI thread, a client on another
// thread has a manager of its own. The static values belong to the GUI
// thread.
//
// A body read into memory stops the request past its limit, counted on the
// inflated bytes (see ReplyBody): text past ReplyBody::kMostTextBytes,
// binary bodies past kMostBinaryBytes. A download asks for the body as it
// is ("identity") and writes what comes.
class QHttpExt : public QObject
{
    Q_OBJECT
public:
    // The record of one request. Receivers of sig_Finished read or copy what
    // they need during the signal: right after it the record is emptied.
    struct httpInfo
    {
        httpInfo();
        ~httpInfo();
        httpInfo(const httpInfo&) = delete;
        httpInfo& operator=(const httpInfo&) = delete;

        // Deletes the file object, schedules the reply for deletion and
        // empties every field.
        void clear();

        QFile* file;          // target of a download, null for requests into memory
        int id;
        bool error;
        bool binary;          // body only in `data`, `text` stays empty
        bool finished;        // reported, waits for deletion
        bool showErrors;
        QString url;          // the URL in flight; after a redirect, the new one
        QString text;         // body as UTF-8
        QString errorText;
        QByteArray data;      // raw body
        QString redirectUrl;  // last followed redirection target
        QNetworkReply* reply; // the reply in flight

    private:
        friend class QHttpExt;

        QString startHost;              // stored credentials go to this host only
        int redirects = 0;
        bool storedCredentialsTried = false;
        bool credentialsGiven = false;  // the shared manager must forget them at the end
        qint64 resumeFrom = 0;          // bytes asked to be skipped ("Range")
        qint64 keepSize = 0;            // bytes the file held before this download
        qint64 bodyBytes = 0;           // body bytes of the current reply seen so far
        QString failure;                // a failed write to `file`, or a body past its limit
        std::unique_ptr<ReplyBody> body; // requests into memory: the body as it arrives
        QTimer* deadline = nullptr;     // owned; the request's deadline
        bool deadlinePassed = false;
    };

    explicit QHttpExt(QObject* parent = nullptr);
    ~QHttpExt() override;

    void setUserAgent(const QString& agent) { m_userAgent = agent; }
    QString userAgent() const { return m_userAgent; }
    void setBinaryMode(bool binary) { m_binaryMode = binary; }
    void setUrlIsEncoded(bool encoded) { m_urlIsEncoded = encoded; }
    void setSendAcceptHeaders(bool send) { m_sendAcceptHeaders = send; }
    // Milliseconds from a request's start (kDefaultRequestDeadlineMs until
    // set); 0: none. Requests started afterwards take it.
    void setRequestDeadline(int milliseconds) { m_requestDeadlineMs = qMax(0, milliseconds); }
    // Five minutes let a large reply arrive over a slow line; a server that
    // trickles a byte now and then no longer holds a request for ever.
    static constexpr int kDefaultRequestDeadlineMs = 300000;
    QString lastError() const { return m_lastError; }
    void setLastError(const QString& text) { m_lastError = text; }
    void setProxy(const QNetworkProxy& proxy);
    // Stored credentials are offered once per request, and only to the host
    // of the URL the request was started with.
    void setAuthenticator(const QAuthenticator& authenticator);
    void setCredentials(const QString& user, const QString& password);

    // Each returns the request id, 0 when no request was started.
    int get(const QString& url, bool showErrors);
    int post(const QString& url, const QByteArray& data, bool showErrors);
    int postFields(const QString& url, const QMap<QString, QString>& fields, bool showErrors);
    int getWithQuery(const QString& url, const QMap<QString, QString>& fields, bool showErrors);
    // resumeFrom: bytes already in the file that are not fetched again.
    int download(const QString& url, const QString& fileName, bool showErrors, bool overwrite,
                 qint64 resumeFrom = 0);
    int sendRequest(QNetworkRequest& request, bool showErrors);
    // Asks whether the existing file may be replaced; true on Ok.
    static bool confirmOverwrite(const QString& fileName);
    void abortAll();

    void showReplyHeaders(const httpInfo* record);
    void removeInfoById(int id);
    void removeInfo(httpInfo* record);
    // Blocks in a local event loop until the image arrived; false, with the
    // reason in lastError, when it did not.
    bool fetchPixmap(const QString& url, QPixmap* target);
    // The manager its requests go through.
    QNetworkAccessManager* networkManager();

    static QString urlEncode(const QString& text);
    static int urlHash(const QString& text);
    static QString networkErrorText(QNetworkReply::NetworkError code);
    static QString browserUserAgent();
    static QString defaultUserAgent();
    static void setDefaultUserAgent(const QString& agent);
    static QList<QSslCertificate> caCertificates();
    static void setCaCertificates(const QList<QSslCertificate>& certificates);
    // The system's authorities plus the extra list; empty while that is empty.
    static QList<QSslCertificate> trustedCaCertificates();
    // Lets an https request trust the extra certificates beside the system's.
    static void applyCaCertificates(QNetworkRequest& request);
    // NoError when a request that has followed `followed` redirections may
    // go on from `from` to `target`; otherwise the reason it may not.
    static QNetworkReply::NetworkError redirectRefusal(const QUrl& from, const QUrl& target, int followed);

signals:
    void sig_Initializing(QNetworkRequest& request);
    void sig_Started(const QHttpExt::httpInfo* record);
    void sig_Finished(const QHttpExt::httpInfo* record);
    void signal_Started(const QT_EXT::QHttpExt::httpInfo* record);
    void signal_Finished(const QT_EXT::QHttpExt::httpInfo* record);
    void sig_ReadProgress(qint64 received, qint64 total);

protected slots:
    void slot_replyFinished(QNetworkReply* reply);
    void slot_ReadyRead();
    void slot_Error(QNetworkReply::NetworkError code);
    void slot_NAM_sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void slot_SSLErrors(const QList<QSslError>& errors);
    void slot_authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void slot_proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void slot_readProgress64(qint64 received, qint64 total);
    void slot_downloadImageFinished(QNetworkReply* reply);

protected:
    int buildRequest(const QString& url, QFile* file, bool showErrors, httpInfo* record);
    int startRequest(QNetworkRequest& request, QFile* file, bool showErrors, httpInfo* record);
    // True when the redirection was followed; a refused one leaves its
    // reason in `refusal` (a redirection to the same address is a loop).
    bool handleRedirect(httpInfo* record, QNetworkReply::NetworkError* refusal);
    httpInfo* findInfoByReply(QNetworkReply* reply) const;
    httpInfo* findInfoById(int id) const;
    void removeFinishedInfos();

private:
    QUrl parseUrl(const QString& text) const;
    bool refuseInvalidUrl(const QString& url, bool showErrors);
    QFile* openDownloadFile(const QString& fileName, bool showErrors, bool overwrite, qint64 resumeFrom);
    httpInfo* createInfo(QFile* file, bool showErrors, const QUrl& url, QNetworkReply* reply);
    void connectReply(QNetworkReply* reply);
    void writeToFile(httpInfo* record, QNetworkReply* reply);
    void readBody(httpInfo* record, QNetworkReply* reply);
    void discardDownload(httpInfo* record);
    void startDeadline(httpInfo* record);
    bool storedCredentialsFor(httpInfo* record, QNetworkReply* reply) const;
    static void forgetCredentials(QNetworkReply* reply);
    static void askCredentials(QAuthenticator* authenticator, const QString& site);
    QNetworkAccessManager* sharedManager();
    void connectManager(QNetworkAccessManager* manager);

    QNetworkAccessManager* m_ownManager = nullptr; // a child
    bool m_sharedConnected = false;
    QString m_lastError;
    QByteArray m_postData;
    QString m_rangeHeader;
    bool m_binaryMode = false;
    bool m_sendAcceptHeaders = false;
    bool m_urlIsEncoded = true;
    int m_requestDeadlineMs = kDefaultRequestDeadlineMs;
    QList<httpInfo*> m_httpInfos;
    QString m_userAgent;
    QPixmap* m_pixmapTarget = nullptr;
    QNetworkProxy m_proxy;
    QAuthenticator* m_authenticator = nullptr;
};

} // namespace QT_EXT
