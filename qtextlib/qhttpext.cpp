/*
 * Runs HTTP GETs, POSTs and file downloads over Qt's network manager, keeping one httpInfo record
 * per request. The request calls end in startRequest(), which sends the request and returns the
 * record's id, or 0 if nothing was started. Incoming bytes go to the record's file or to its
 * in-memory body; slot_replyFinished() then either follows a redirection within the same record or
 * reports the outcome through the Finished signals. m_postData and m_rangeHeader are one-shot
 * inputs, set before a request and cleared as it is sent. fetchPixmap() stands apart: it waits in
 * its own event loop and makes no record.
 */
#include "qtextlib/qhttpext.h"

#include "qtextlib/constants.h"
#include "qtextlib/httpauthform.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/replybody.h"
#include "qtextlib/settings.h"
#include "qtextlib/urlhelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPointer>
#include <QSslConfiguration>
#include <QTime>
#include <QTimer>

#include <functional>
#include <utility>

namespace QT_EXT {

namespace {

// Process-wide, like the two variables below: a change affects the later requests of every
// QHttpExt object.
QList<QSslCertificate> g_caCertificates;
// The system's authorities plus g_caCertificates; empty while that is empty.
QList<QSslCertificate> g_trustedCertificates;
QString g_defaultUserAgent;

struct ErrorText
{
    QNetworkReply::NetworkError code;
    const char* text;
};

// networkErrorText() searches this table from the top and gives an empty string for a code that
// has no row. The texts pass through fromLatin1(), so they must stay within Latin-1.
const ErrorText kErrorTexts[] = {
    {QNetworkReply::NoError,
     "No error condition. Note: When the HTTP protocol returns a redirect no error will be reported. You can check "
     "if there is a redirect with the QNetworkRequest::RedirectionTargetAttribute attribute."},
    {QNetworkReply::ConnectionRefusedError,
     "The remote server refused the connection (the server is not accepting requests)"},
    {QNetworkReply::RemoteHostClosedError,
     "The remote server closed the connection prematurely, before the entire reply was received and processed"},
    {QNetworkReply::HostNotFoundError, "The remote host name was not found (invalid hostname)"},
    {QNetworkReply::TimeoutError, "The connection to the remote server timed out"},
    {QNetworkReply::OperationCanceledError,
     "The operation was canceled via calls to abort() or close() before it was finished."},
    {QNetworkReply::SslHandshakeFailedError,
     "The SSL/TLS handshake failed and the encrypted channel could not be established. The sslErrors() signal "
     "should have been emitted."},
    {QNetworkReply::TemporaryNetworkFailureError,
     "The connection was broken due to disconnection from the network"},
    {QNetworkReply::NetworkSessionFailedError,
     "The connection was broken due to disconnection from the network or failure to start the network"},
    {QNetworkReply::BackgroundRequestNotAllowedError,
     "The background request is not currently allowed due to platform policy"},
    {QNetworkReply::TooManyRedirectsError, "While following redirects, the maximum limit was reached"},
    {QNetworkReply::InsecureRedirectError,
     "While following redirects, a redirect from an encrypted protocol (https) to an unencrypted one (http) was "
     "refused"},
    {QNetworkReply::UnknownNetworkError, "An unknown network-related error was detected"},
    {QNetworkReply::ProxyConnectionRefusedError,
     "The connection to the proxy server was refused (the proxy server is not accepting requests)"},
    {QNetworkReply::ProxyConnectionClosedError,
     "The proxy server closed the connection prematurely, before the entire reply was received and processed"},
    {QNetworkReply::ProxyNotFoundError, "The proxy host name was not found (invalid proxy hostname)"},
    {QNetworkReply::ProxyTimeoutError,
     "The connection to the proxy timed out or the proxy did not reply in time to the request sent"},
    {QNetworkReply::ProxyAuthenticationRequiredError,
     "The proxy requires authentication in order to honour the request but did not accept any credentials offered "
     "(if any)"},
    {QNetworkReply::UnknownProxyError, "An unknown proxy-related error was detected"},
    {QNetworkReply::ContentAccessDenied,
     "The access to the remote content was denied (similar to HTTP error 401)"},
    {QNetworkReply::ContentOperationNotPermittedError,
     "The operation requested on the remote content is not permitted"},
    {QNetworkReply::ContentNotFoundError,
     "The remote content was not found at the server (similar to HTTP error 404)"},
    {QNetworkReply::AuthenticationRequiredError,
     "The remote server requires authentication to serve the content but the credentials provided were not "
     "accepted (if any)"},
    {QNetworkReply::ContentReSendError,
     "The request needed to be sent again, but this failed for example because the upload data could not be read "
     "a second time."},
    {QNetworkReply::ContentConflictError,
     "The request could not be completed due to a conflict with the current state of the resource"},
    {QNetworkReply::ContentGoneError, "The requested resource is no longer available at the server"},
    {QNetworkReply::UnknownContentError, "An unknown error related to the remote content was detected"},
    {QNetworkReply::ProtocolUnknownError,
     "The Network Access API cannot honor the request because the protocol is not known"},
    {QNetworkReply::ProtocolInvalidOperationError, "The requested operation is invalid for this protocol"},
    {QNetworkReply::ProtocolFailure,
     "A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)"},
    {QNetworkReply::InternalServerError,
     "The server encountered an unexpected condition which prevented it from fulfilling the request"},
    {QNetworkReply::OperationNotImplementedError,
     "The server does not support the functionality required to fulfill the request"},
    {QNetworkReply::ServiceUnavailableError, "The server is unable to handle the request at this time"},
    {QNetworkReply::UnknownServerError, "An unknown error related to the server response was detected"},
};

// Set only on replies that go to a file. Replies kept in memory are bounded by the limit given to
// their ReplyBody instead.
constexpr qint64 kDownloadBufferBytes = 512 * 1024;

const char kFormContentType[] = "application/x-www-form-urlencoded;charset=UTF-8";

// A write cut short without an error (the disk filled up within it) is
// tried on, so that the failure that follows names its reason.
bool writeWhole(QFile& file, const QByteArray& bytes)
{
    // Each round offers what is left: if the first write takes 600 of 1000 bytes, the second
    // starts at offset 600 and offers 400. Empty input makes no write and counts as success.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as failure too, since a write that makes no progress would keep the loop
        // going for ever.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString writeFailure(const QFile& file)
{
    // A full disk gets a translated text of its own; other failures use the wording QFile
    // supplies.
    if (file.error() == QFileDevice::ResourceError)
        return QHttpExt::tr("The disk is full");
    return file.errorString();
}

// The timer may be the one whose time-out is ending the request.
void dropDeadline(QTimer*& timer)
{
    // Takes the pointer by reference so that the owner's field becomes null: a second call, such
    // as clear() followed by the destructor, then does nothing.
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

int statusOf(const QNetworkReply* reply)
{
    // Gives 0 while no status is known, for instance when the connection failed; that matches
    // neither a redirection nor 200.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isRedirectStatus(int status)
{
    // slot_ReadyRead(), handleRedirect() and the metaDataChanged handler share this list. They
    // must agree, or the body of a redirection would be stored as content.
    return status == 301 || status == 302 || status == 303 || status == 307;
}

bool isHttpScheme(const QString& scheme)
{
    // QUrl keeps schemes in lower case, so an exact comparison is enough for schemes taken from a
    // QUrl.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// "bytes=N-" gives N; anything else 0.
qint64 rangeStart(const QByteArray& range)
{
    if (!range.startsWith("bytes="))
        return 0;
    // For "bytes=500-" the dash is at index 9, so three characters are taken from index 6, giving
    // 500.
    return range.mid(6, range.indexOf('-') - 6).toLongLong();
}

// Fields in key order; empty values are left out, and an "&" precedes every
// entry but the map's first one.
QByteArray joinFields(const QMap<QString, QString>& fields, const std::function<QByteArray(const QString&)>& encode)
{
    QByteArray joined;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // With a="", b="1" and c="2" the result is "&b=1&c=2": the test looks at the position in
        // the map, not at what has been written so far. Keys are added as they are; only values go
        // through encode.
        if (it != fields.cbegin())
            joined += '&';
        joined += it.key().toUtf8() + '=' + encode(it.value());
    }
    return joined;
}

} // namespace

QHttpExt::httpInfo::httpInfo()
    : file(nullptr)
    , id(0)
    , error(false)
    , binary(false)
    , finished(false)
    , showErrors(false)
    , reply(nullptr)
{
}

QHttpExt::httpInfo::~httpInfo()
{
    // The record owns its file, timer and reply. The reply is released with deleteLater() because
    // a record can be deleted while one of that reply's signals is still being handled.
    delete file;
    dropDeadline(deadline);
    if (reply)
        reply->deleteLater();
}

// Blanks a record that has completed. With reply null, findInfoByReply() can no longer match it.
// It also resets finished, so a caller that wants the record collected must set that flag
// afterwards.
void QHttpExt::httpInfo::clear()
{
    delete file;
    file = nullptr;
    dropDeadline(deadline);
    deadlinePassed = false;
    if (reply)
        reply->deleteLater();
    reply = nullptr;
    id = 0;
    error = binary = finished = showErrors = false;
    url.clear();
    text.clear();
    errorText.clear();
    data.clear();
    redirectUrl.clear();
    startHost.clear();
    failure.clear();
    body.reset();
    redirects = 0;
    storedCredentialsTried = credentialsGiven = false;
    resumeFrom = keepSize = bodyBytes = 0;
}

QHttpExt::QHttpExt(QObject* parent)
    : QObject(parent)
{
}

// Requests still running end silently (a reply deleted unfinished is
// aborted); a download cut short this way keeps only what its file held
// before.
QHttpExt::~QHttpExt()
{
    // Signals are cut off before anything is freed: a late finished or authentication signal would
    // otherwise enter slots that walk the record list while it is being torn down. The manager
    // itself is a child object and goes later, with the QObject base.
    if (m_ownManager)
        m_ownManager->disconnect(this);
    for (httpInfo* record : qAsConst(m_httpInfos)) {
        if (record->reply)
            record->reply->disconnect(this);
    }
    for (httpInfo* record : qAsConst(m_httpInfos)) {
        // The file is closed first, then cut back or removed, and only then freed together with
        // its record.
        if (!record->finished && record->file) {
            record->file->close();
            discardDownload(record);
        }
        delete record;
    }
    delete m_authenticator;
}

void QHttpExt::setProxy(const QNetworkProxy& proxy)
{
    // The proxy takes effect at the next networkManager() call, and only if its host name is not
    // empty. A DefaultProxy type would make Qt use the application's proxy and disregard the host
    // given here, hence the change to HttpProxy.
    m_proxy = proxy;
    if (m_proxy.type() == QNetworkProxy::DefaultProxy)
        m_proxy.setType(QNetworkProxy::HttpProxy);
}

void QHttpExt::setAuthenticator(const QAuthenticator& authenticator)
{
    // Created on first use and owned by this object. While it is null there are no stored
    // credentials, and storedCredentialsFor() sends the question to the user.
    if (!m_authenticator)
        m_authenticator = new QAuthenticator;
    *m_authenticator = authenticator;
}

void QHttpExt::setCredentials(const QString& user, const QString& password)
{
    if (!m_authenticator)
        m_authenticator = new QAuthenticator;
    m_authenticator->setUser(user);
    m_authenticator->setPassword(password);
}

int QHttpExt::get(const QString& url, bool showErrors)
{
    // Cleared at the start so that, after a return of 0, lastError text left by an earlier request
    // is not mistaken for this one's.
    m_lastError.clear();
    if (refuseInvalidUrl(url, showErrors))
        return 0;
    return buildRequest(url, nullptr, showErrors, nullptr);
}

int QHttpExt::post(const QString& url, const QByteArray& data, bool showErrors)
{
    // Only stored here: startRequest() sends a POST when m_postData holds bytes and a GET
    // otherwise. Empty data, or fields that are all empty in postFields(), therefore goes out as a
    // GET.
    m_postData = data;
    return get(url, showErrors);
}

int QHttpExt::postFields(const QString& url, const QMap<QString, QString>& fields, bool showErrors)
{
    const QByteArray body = joinFields(fields, [](const QString& value) { return QUrl::toPercentEncoding(value); });
    return post(url, body, showErrors);
}

// Only "&" and "?" of the values are encoded; QUrl takes care of the rest.
int QHttpExt::getWithQuery(const QString& url, const QMap<QString, QString>& fields, bool showErrors)
{
    const QString query = QString::fromUtf8(joinFields(fields, [](const QString& value) {
        return urlEncode(value).toUtf8();
    }));
    if (query.isEmpty())
        return get(url, showErrors);
    // Both "list" and "list?" with a=1 become "list?a=1". Without fields the address is used
    // untouched, so no bare "?" is added.
    const QString separator = url.contains(QLatin1Char('?')) ? QString() : QStringLiteral("?");
    return get(url + separator + query, showErrors);
}

int QHttpExt::download(const QString& url, const QString& fileName, bool showErrors, bool overwrite,
                       qint64 resumeFrom)
{
    m_lastError.clear();
    if (url.isEmpty() || fileName.isEmpty())
        return 0;
    // The file is opened before the request because this step also sets m_rangeHeader for a
    // resumed download, which buildRequest() then reads. From here on the file travels with the
    // request and ends up owned by its record.
    QFile* file = openDownloadFile(fileName, showErrors, overwrite, resumeFrom);
    if (!file)
        return 0;
    // An unusable URL surfaces as a network error at completion.
    return buildRequest(url, file, showErrors, nullptr);
}

int QHttpExt::sendRequest(QNetworkRequest& request, bool showErrors)
{
    // Bypasses buildRequest(), so the user agent, the Accept headers and m_rangeHeader are not
    // applied: the caller's own headers count. The request object is modified by the settings
    // startRequest() adds.
    return startRequest(request, nullptr, showErrors, nullptr);
}

bool QHttpExt::confirmOverwrite(const QString& fileName)
{
    return QMessageBox::question(
               nullptr, tr("Download"),
               tr("There already exists a file called %1 in the current directory. Overwrite?").arg(fileName),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}

void QHttpExt::abortAll()
{
    // Aborting completes the request at once, which may delete records:
    // collect the replies first.
    QList<QPointer<QNetworkReply>> running;
    for (const httpInfo* record : qAsConst(m_httpInfos)) {
        if (!record->finished && record->reply)
            running.append(record->reply);
    }
    // Works on the local list alone. A QPointer turns null if a receiver, called for an earlier
    // abort, caused its reply to be deleted.
    for (const QPointer<QNetworkReply>& reply : qAsConst(running)) {
        if (reply)
            NetworkAccessManager::abortReply(reply);
    }
}

void QHttpExt::showReplyHeaders(const httpInfo* record)
{
    // A completed record loses its reply once the Finished signals have returned, so headers can
    // be shown only while the request runs or from within those signals.
    if (!record || !record->reply)
        return;
    QString text;
    const auto headers = record->reply->rawHeaderPairs();
    for (const auto& header : headers)
        text += QString::fromUtf8(header.first) + QStringLiteral(": ") + QString::fromUtf8(header.second)
                + QLatin1Char('\n');
    showInformation(text);
}

void QHttpExt::removeInfoById(int id)
{
    removeInfo(findInfoById(id));
}

void QHttpExt::removeInfo(httpInfo* record)
{
    // Deletes only what is in the list: null, or a record already taken out, is left alone.
    // Removing a running request also releases its reply.
    if (record && m_httpInfos.removeOne(record))
        delete record;
}

// Qt reports a reply's end from the event loop, never inside get(), so the
// loop always sees it.
bool QHttpExt::fetchPixmap(const QString& url, QPixmap* target)
{
    // Bypasses startRequest(): the user agent, the stored credentials and the request deadline
    // play no part here, and slot_authenticationRequired() ignores the reply because no record
    // matches it.
    QNetworkRequest request {QUrl(url)};
    applyCaCertificates(request);
    NetworkAccessManager::markClientRequest(request);
    QNetworkReply* reply = networkManager()->get(request);
    if (!reply)
        return false;
    QEventLoop loop;
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    // The local loop is the context object, so the connection ends with it and the captured locals
    // cannot be used after this method returns.
    connect(reply, &QNetworkReply::finished, &loop, [&] {
        code = NetworkAccessManager::replyError(reply);
        slot_downloadImageFinished(reply);
        loop.quit();
    });
    // Set only for the time of the wait, so that slot_downloadImageFinished() never writes to a
    // caller's pixmap later on. On a network error the target keeps its old content.
    m_pixmapTarget = target;
    loop.exec();
    m_pixmapTarget = nullptr;
    m_lastError = code == QNetworkReply::NoError ? QString() : networkErrorText(code);
    return code == QNetworkReply::NoError;
}

// The shared manager belongs to the GUI thread; a client elsewhere, or with
// a proxy of its own, has a manager of its own, with the default time-out.
QNetworkAccessManager* QHttpExt::networkManager()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (m_proxy.hostName().isEmpty() && app && thread() == app->thread())
        return sharedManager();
    if (!m_ownManager) {
        m_ownManager = new QNetworkAccessManager(this);
        m_ownManager->setTransferTimeout(NetworkAccessManager::kDefaultTransferTimeoutMs);
        connectManager(m_ownManager);
        connect(m_ownManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
                &QHttpExt::slot_proxyAuthenticationRequired);
    }
    // Repeated at each call so that a proxy changed since the last request applies to the next
    // one.
    if (!m_proxy.hostName().isEmpty())
        m_ownManager->setProxy(m_proxy);
    return m_ownManager;
}

// The shared manager answers a proxy's questions itself.
QNetworkAccessManager* QHttpExt::sharedManager()
{
    QNetworkAccessManager* shared = Settings::networkAccessManager();
    // Connecting twice would run each slot twice per signal, and the user could be asked for the
    // same credentials two times over.
    if (!m_sharedConnected) {
        connectManager(shared);
        m_sharedConnected = true;
    }
    return shared;
}

void QHttpExt::connectManager(QNetworkAccessManager* manager)
{
    // Qt reads the authenticator as soon as the signal returns, so the slot has to run directly:
    // the client and its manager must live in the same thread.
    connect(manager, &QNetworkAccessManager::authenticationRequired, this, &QHttpExt::slot_authenticationRequired);
    connect(manager, &QNetworkAccessManager::sslErrors, this, &QHttpExt::slot_NAM_sslErrors);
}

QString QHttpExt::urlEncode(const QString& text)
{
    // "a&b?" becomes "a%26b%3F". A "%" is left as it is. The codes produced here also make
    // parseUrl() take the tolerant path.
    QString encoded = text;
    encoded.replace(QLatin1Char('&'), QLatin1String("%26"));
    encoded.replace(QLatin1Char('?'), QLatin1String("%3F"));
    return encoded;
}

// h = h * 31 + c over the UTF-16 code units, wrapping at 32 bits. Servers
// recompute this value, so it must never change.
int QHttpExt::urlHash(const QString& text)
{
    // For "ab" this is 97 * 31 + 98 = 3105. The arithmetic is unsigned because signed overflow is
    // undefined in C++; the final int may be negative.
    quint32 hash = 0;
    for (const QChar c : text)
        hash = hash * 31u + c.unicode();
    return static_cast<int>(hash);
}

QString QHttpExt::networkErrorText(QNetworkReply::NetworkError code)
{
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}

QString QHttpExt::browserUserAgent()
{
    return QString::fromLatin1(kHttpClientUserAgent);
}

QString QHttpExt::defaultUserAgent()
{
    return g_defaultUserAgent;
}

void QHttpExt::setDefaultUserAgent(const QString& agent)
{
    g_defaultUserAgent = agent;
}

QList<QSslCertificate> QHttpExt::caCertificates()
{
    return g_caCertificates;
}

QList<QSslCertificate> QHttpExt::trustedCaCertificates()
{
    return g_trustedCertificates;
}

// Kept beside the system's authorities: a request that trusts only the
// extra list could reach no other https server.
void QHttpExt::setCaCertificates(const QList<QSslCertificate>& certificates)
{
    g_caCertificates = certificates;
    // Rebuilt here rather than for each request. An empty list leaves it empty, which
    // applyCaCertificates() takes to mean that Qt's own default stays in force.
    g_trustedCertificates.clear();
    if (!certificates.isEmpty())
        g_trustedCertificates = QSslConfiguration::systemCaCertificates() + certificates;
    // A kept-open connection keeps the trust it was made with.
    Settings::networkAccessManager()->clearConnectionCache();
}

// Set on the request: Qt ignores an SSL configuration given to a reply.
void QHttpExt::applyCaCertificates(QNetworkRequest& request)
{
    if (g_trustedCertificates.isEmpty() || request.url().scheme().toLower() != QLatin1String("https"))
        return;
    // Starts from the request's present configuration so that its other SSL settings survive; only
    // the authorities are replaced.
    QSslConfiguration config = request.sslConfiguration();
    config.setCaCertificates(g_trustedCertificates);
    request.setSslConfiguration(config);
}

// Only http and https are followed: a server must not make us read a local file.
QNetworkReply::NetworkError QHttpExt::redirectRefusal(const QUrl& from, const QUrl& target, int followed)
{
    // followed counts the redirections already made, so exactly kMaxRedirects of them are allowed
    // and the next one is refused.
    if (followed >= kMaxRedirects)
        return QNetworkReply::TooManyRedirectsError;
    if (!isHttpScheme(target.scheme()))
        return QNetworkReply::ProtocolUnknownError;
    // Only the step down from https is refused; going from http to https, or staying on http, is
    // allowed.
    if (from.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https"))
        return QNetworkReply::InsecureRedirectError;
    return QNetworkReply::NoError;
}

void QHttpExt::slot_replyFinished(QNetworkReply* reply)
{
    httpInfo* record = findInfoByReply(reply);
    // Receivers must be ready for null: it tells them that a reply ended for which no record
    // exists.
    if (!record) {
        qCDebug(lcNetwork) << "QHttpExt::slot_replyFinished - failed to find reply";
        removeFinishedInfos();
        emit sig_Finished(nullptr);
        emit signal_Finished(nullptr);
        return;
    }
    // Done before the redirection check, so credentials given for one hop are dropped before the
    // next hop is sent. exchange() resets the flag for that hop.
    if (std::exchange(record->credentialsGiven, false))
        forgetCredentials(reply);
    QNetworkReply::NetworkError code = NetworkAccessManager::replyError(reply);
    // The deadline ends a request by aborting it, which Qt reports as a cancelled operation; the
    // flag turns that back into a time-out.
    if (record->deadlinePassed)
        code = QNetworkReply::TimeoutError;
    // True means the record lives on with a new reply, so nothing is reported yet. A refused
    // redirection comes back through code and is handled below as a failure.
    if (code == QNetworkReply::NoError && handleRedirect(record, &code))
        return;
    qCDebug(lcNetwork) << "QHttpExt::slot_replyFinished " << record->id;
    // Collects the bytes that no readyRead signal has delivered. This can still set
    // record->failure, which is why failed is worked out only further down.
    if (code == QNetworkReply::NoError)
        record->file ? writeToFile(record, reply) : readBody(record, reply);
    if (record->file) {
        // Flushed before closing so that a late write error still counts. An earlier failure keeps
        // its text, being the first cause.
        if (!record->file->flush() && record->failure.isEmpty())
            record->failure = record->file->errorString();
        record->file->close();
    }
    const bool failed = code != QNetworkReply::NoError || !record->failure.isEmpty();
    // The message box and the receivers may run code that deletes this object, and the records
    // with it. After each of them alive is tested before a member or the record is touched again.
    QPointer<QHttpExt> alive(this);
    if (failed) {
        // The record's own failure comes first: when a write or a body limit stopped the request,
        // the network code says only that it was cancelled.
        m_lastError = record->failure.isEmpty() ? networkErrorText(code) : record->failure;
        if (record->file)
            discardDownload(record);
        if (record->showErrors)
            showError(m_lastError);
        if (!alive)
            return;
    } else if (!record->file) {
        // data is filled for text replies as well; binary mode only leaves out the UTF-8
        // conversion. On failure both stay empty.
        record->data = record->body->takeBytes();
        if (!record->binary)
            record->text = QString::fromUtf8(record->data);
    }
    record->errorText = failed ? m_lastError : QString();
    record->error = failed;
    emit sig_Finished(record);
    if (alive)
        emit signal_Finished(record);
    if (!alive)
        return;
    // Runs before this record is marked, so it frees only earlier ones. The pointer the receivers
    // were given therefore stays allocated, though blank, until a later completion collects it.
    removeFinishedInfos();
    record->clear();
    record->finished = true;
}

void QHttpExt::slot_ReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    httpInfo* record = findInfoByReply(reply);
    // The body of a redirection answer belongs to neither.
    if (!record || isRedirectStatus(statusOf(reply)))
        return;
    if (!record->file) {
        readBody(record, reply);
        return;
    }
    qCDebug(lcNetwork) << "QHttpExt::slot_ReadyRead writing to file...";
    writeToFile(record, reply);
}

void QHttpExt::slot_Error(QNetworkReply::NetworkError code)
{
    // Only logs. The outcome is settled in slot_replyFinished(), since Qt follows an error with
    // the finished signal.
    qCDebug(lcNetwork) << "QHttpExt::slot_Error " << code;
}

// Certificates are verified: an error that reaches this point stops the
// request with the handshake error.
void QHttpExt::slot_NAM_sslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    // The shared manager emits this for other clients' replies too. For our own it only logs:
    // ignoreSslErrors() is not called, so Qt goes on to fail the request.
    if (!findInfoByReply(reply))
        return;
    qCWarning(lcNetwork) << "QHttpExt::slot_NAM_sslErrors refused" << addressForLog(reply->url()) << errors.size()
                         << "certificate errors";
}

void QHttpExt::slot_SSLErrors(const QList<QSslError>& errors)
{
    for (const QSslError& error : errors)
        qCDebug(lcNetwork) << "QHttpExt::slot_sslErrors " << error.errorString();
}

// The shared manager asks every client: only the reply's own answers.
void QHttpExt::slot_authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    httpInfo* record = findInfoByReply(reply);
    if (!record)
        return;
    // Set before the source is chosen, so stored and typed credentials alike are dropped from the
    // manager when the reply ends.
    record->credentialsGiven = true;
    if (storedCredentialsFor(record, reply)) {
        // Allows one attempt per record. If the server rejects the stored pair, Qt emits the
        // signal again and the user is asked; without the flag the same pair would be offered
        // again.
        record->storedCredentialsTried = true;
        authenticator->setUser(m_authenticator->user());
        authenticator->setPassword(m_authenticator->password());
        return;
    }
    askCredentials(authenticator, reply->url().toString(QUrl::RemovePassword));
}

// The manager would offer a client's credentials to every later request
// to that site, also to other clients' requests: they are a client's own.
void QHttpExt::forgetCredentials(QNetworkReply* reply)
{
    // Clears the manager's whole cache, connections included, not just the entry for this site.
    // Other sites may therefore ask for credentials again.
    if (QNetworkAccessManager* manager = reply->manager())
        manager->clearAccessCache();
}

void QHttpExt::slot_proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    // Credentials stored for servers are not offered to a proxy; the user is asked and sees only
    // the proxy's host name.
    askCredentials(authenticator, proxy.hostName());
}

void QHttpExt::slot_readProgress64(qint64 received, qint64 total)
{
    // Qt gives -1 as total when the size is unknown. In a resumed download the counts cover this
    // reply only, not the bytes already in the file.
    emit sig_ReadProgress(received, total);
}

void QHttpExt::slot_downloadImageFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (m_pixmapTarget && reply->error() == QNetworkReply::NoError)
        *m_pixmapTarget = PictureReader::pixmapFromData(reply->readAll());
}

int QHttpExt::buildRequest(const QString& url, QFile* file, bool showErrors, httpInfo* record)
{
    QNetworkRequest request(parseUrl(url));
    QString agent = m_userAgent;
    // The agent set on this object wins, then the process-wide default, then the built-in browser
    // string.
    if (agent.isEmpty())
        agent = g_defaultUserAgent.isEmpty() ? browserUserAgent() : g_defaultUserAgent;
    request.setRawHeader("User-Agent", agent.toLatin1());
    if (m_sendAcceptHeaders) {
        request.setRawHeader("Accept-Charset", kAcceptCharset);
        request.setRawHeader("Accept", kAcceptTypes);
    }
    request.setRawHeader("Cache-Control", "no-cache");
    if (!m_rangeHeader.isEmpty())
        request.setRawHeader("Range", m_rangeHeader.toLatin1());
    return startRequest(request, file, showErrors, record);
}

int QHttpExt::startRequest(QNetworkRequest& request, QFile* file, bool showErrors, httpInfo* record)
{
    // Emitted for each redirection hop as well. The encoding, certificate and form headers are set
    // after it, so those values win over whatever was in the request before.
    emit sig_Initializing(request);
    m_rangeHeader.clear();
    // A compressed transfer would make byte positions differ from positions in the file, and
    // resuming counts in the file's bytes.
    if (file)
        request.setRawHeader("Accept-Encoding", "identity");
    else
        ReplyBody::prepare(request);
    applyCaCertificates(request);
    NetworkAccessManager::markClientRequest(request);
    QNetworkAccessManager* manager = networkManager();
    QNetworkReply* reply = nullptr;
    if (m_postData.isEmpty()) {
        reply = manager->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kFormContentType));
        request.setHeader(QNetworkRequest::ContentLengthHeader, m_postData.size());
        reply = manager->post(request, m_postData);
    }
    // Cleared once handed over, so the next request does not inherit the body. The request that
    // follows a redirection therefore goes out as a GET.
    m_postData.clear();
    if (!reply)
        return 0;
    // The network thread reads ahead only this far: a download of hundreds
    // of megabytes must not pile up in memory nor reach the file in one write.
    if (file)
        reply->setReadBufferSize(kDownloadBufferBytes);
    connectReply(reply);
    // A redirection hop keeps its record: same id, same running deadline, no second Started
    // signal. The address is updated because handleRedirect() compares the next target with it.
    if (record) {
        record->url = request.url().toString();
        record->reply = reply;
        return record->id;
    }
    record = createInfo(file, showErrors, request.url(), reply);
    startDeadline(record);
    // Receivers may start or finish requests: keep the id before they run.
    const int id = record->id;
    QPointer<QHttpExt> alive(this);
    emit sig_Started(record);
    if (alive)
        emit signal_Started(record);
    return id;
}

bool QHttpExt::handleRedirect(httpInfo* record, QNetworkReply::NetworkError* refusal)
{
    // Returning false with refusal unchanged means the answer is to be treated as an ordinary one,
    // also when a redirection status comes without a location.
    QNetworkReply* reply = record->reply;
    if (!reply || !isRedirectStatus(statusOf(reply)))
        return false;
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (location.isEmpty())
        return false;
    // Locations may be relative: "b" received from the path /x/a leads to /x/b.
    const QUrl target = reply->url().resolved(location);
    // A redirection to itself would come back for ever: its empty body is
    // no answer.
    *refusal = target.toString() == record->url ? QNetworkReply::TooManyRedirectsError
                                                : redirectRefusal(reply->url(), target, record->redirects);
    if (*refusal != QNetworkReply::NoError)
        return false;
    ++record->redirects;
    record->redirectUrl = target.toString();
    // The new reply counts from zero, and whatever the redirection answer carried must not precede
    // the real body.
    record->bodyBytes = 0;
    if (record->body)
        record->body->clear();
    // startRequest() cleared the header when the first request was sent, so it has to be set again
    // or the new server would send the file from its beginning.
    if (record->file && record->resumeFrom > 0)
        m_rangeHeader = QStringLiteral("bytes=%1-").arg(record->resumeFrom);
    // Released before buildRequest() overwrites record->reply, after which the record no longer
    // knows the old one. It is not deleted outright because its finished signal is still being
    // handled.
    reply->deleteLater();
    buildRequest(target.toString(QUrl::FullyEncoded), record->file, record->showErrors, record);
    return true;
}

QHttpExt::httpInfo* QHttpExt::findInfoByReply(QNetworkReply* reply) const
{
    for (httpInfo* record : m_httpInfos) {
        // Completed records have a null reply; without the first test a null argument would match
        // one of them.
        if (reply && record->reply == reply)
            return record;
    }
    return nullptr;
}

QHttpExt::httpInfo* QHttpExt::findInfoById(int id) const
{
    for (httpInfo* record : m_httpInfos) {
        if (record->id == id)
            return record;
    }
    return nullptr;
}

void QHttpExt::removeFinishedInfos()
{
    bool removed = false;
    for (auto it = m_httpInfos.begin(); it != m_httpInfos.end();) {
        // The only place where completed records are collected in bulk. erase() returns the
        // following element, so the iterator moves on by hand only when nothing was removed.
        if ((*it)->finished) {
            delete *it;
            it = m_httpInfos.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        qCDebug(lcNetwork) << "Deleting HttpInfo - remaining: " << m_httpInfos.size();
}

// A text whose first "%" follows its first character, and which holds no
// encoded "&" or "?", is taken as already encoded.
QUrl QHttpExt::parseUrl(const QString& text) const
{
    if (!m_urlIsEncoded)
        return QUrl(text, QUrl::TolerantMode);
    // "a%20b" has its percent at index 1 and is parsed strictly; "%20a" (index 0) and "a%26b" are
    // parsed tolerantly. Text that fails the strict parse also falls through to the tolerant one.
    const int percent = text.indexOf(QLatin1Char('%'));
    if (percent > 0 && !text.contains(QLatin1String("%26")) && !text.contains(QLatin1String("%3F"))) {
        const QUrl strict = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
        if (strict.isValid() && strict.toString() != QLatin1String("?"))
            return strict;
    }
    return QUrl(text, QUrl::TolerantMode);
}

bool QHttpExt::refuseInvalidUrl(const QString& url, bool showErrors)
{
    if (QUrl(url).isValid())
        return false;
    m_lastError = tr("Invalid URL: %1").arg(url);
    if (showErrors)
        showError(m_lastError);
    // post() has already stored its body; left there, it would turn the next get() into a POST.
    m_postData.clear();
    return true;
}

QFile* QHttpExt::openDownloadFile(const QString& fileName, bool showErrors, bool overwrite, qint64 resumeFrom)
{
    auto* file = new QFile(fileName);
    // With no file there is nothing to continue, so the whole content is requested.
    if (!file->exists())
        resumeFrom = 0;
    if (resumeFrom == 0 && file->exists()) {
        // A declined overwrite returns null with m_lastError still empty, which sets it apart from
        // a file that could not be opened.
        if (!overwrite && !confirmOverwrite(fileName)) {
            delete file;
            return nullptr;
        }
        file->remove();
    }
    bool opened = false;
    // Unbuffered: each write reaches the file whole or says why it did not.
    if (resumeFrom != 0) {
        // Append mode writes at the end of the file whatever resumeFrom says, so the two fit
        // together only if resumeFrom is the file's present size.
        opened = file->open(QIODevice::Append | QIODevice::Unbuffered);
        m_rangeHeader = QStringLiteral("bytes=%1-").arg(resumeFrom);
    } else {
        opened = file->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    if (opened)
        return file;
    if (showErrors)
        QMessageBox::information(nullptr, tr("Error"),
                                 tr("Unable to save file.") + QStringLiteral("<br><br>") + fileName
                                     + QStringLiteral("<br><br><b>") + file->errorString() + QStringLiteral("</b>"),
                                 QMessageBox::Ok);
    m_lastError = file->errorString();
    delete file;
    // A range left over from the failed open would otherwise be sent with the next, unrelated
    // request.
    m_rangeHeader.clear();
    return nullptr;
}

QHttpExt::httpInfo* QHttpExt::createInfo(QFile* file, bool showErrors, const QUrl& url, QNetworkReply* reply)
{
    auto* record = new httpInfo;
    record->binary = m_binaryMode;
    record->showErrors = showErrors;
    record->file = file;
    // Hash plus the current milliseconds: 3105 at 250 ms gives 3355, or 3356 if that is in use.
    // Unsigned addition wraps instead of overflowing, and the stored id may be negative.
    quint32 id = static_cast<quint32>(urlHash(url.toString())) + static_cast<quint32>(QTime::currentTime().msec());
    // Requests of one address started within a millisecond would share an
    // id, and 0 means no request.
    while (id == 0 || findInfoById(static_cast<int>(id)))
        ++id;
    record->id = static_cast<int>(id);
    record->reply = reply;
    record->url = url.toString();
    record->startHost = url.host();
    if (!file)
        record->body = std::make_unique<ReplyBody>(m_binaryMode ? ReplyBody::kMostBinaryBytes : ReplyBody::kMostTextBytes);
    if (file) {
        // keepSize is the length to return to if the download fails, 0 for a new file. resumeFrom
        // is read back from the request actually sent, so it is the offset the server was asked
        // for.
        record->keepSize = file->size();
        record->resumeFrom = rangeStart(reply->request().rawHeader("Range"));
    }
    m_httpInfos.append(record);
    return record;
}

// The timer lives with the record; the reply it aborts is the one in flight,
// after redirections too.
void QHttpExt::startDeadline(httpInfo* record)
{
    // Zero or less means no deadline. Otherwise the time covers the whole chain of redirections,
    // since only new records come through here.
    if (m_requestDeadlineMs <= 0)
        return;
    record->deadline = new QTimer;
    record->deadline->setSingleShot(true);
    connect(record->deadline, &QTimer::timeout, this, [record] {
        // Set before abort(), which completes the request at once: slot_replyFinished() reads the
        // flag during that call. The captured record stays valid because its destructor stops the
        // timer.
        record->deadlinePassed = true;
        if (record->reply)
            record->reply->abort();
    });
    record->deadline->start(m_requestDeadlineMs);
}

// The shared manager's end signal is every client's: each reply reports its own.
void QHttpExt::connectReply(QNetworkReply* reply)
{
    connect(reply, &QNetworkReply::finished, this, [this, reply] { slot_replyFinished(reply); });
    connect(reply, &QNetworkReply::readyRead, this, &QHttpExt::slot_ReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &QHttpExt::slot_readProgress64);
    connect(reply, &QNetworkReply::errorOccurred, this, &QHttpExt::slot_Error);
    connect(reply, &QNetworkReply::sslErrors, this, &QHttpExt::slot_SSLErrors);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        httpInfo* record = findInfoByReply(reply);
        // For a download the deadline covers only the wait for the final answer's headers, so a
        // long transfer is not cut off. Replies kept in memory must arrive completely within it.
        if (record && record->file && record->deadline && !isRedirectStatus(statusOf(reply)))
            record->deadline->stop();
    });
}

// A server that ignores "Range" sends the whole body again: the bytes the
// file already holds are skipped. A write that fails stops the download.
void QHttpExt::writeToFile(httpInfo* record, QNetworkReply* reply)
{
    // Read even if the bytes are then dropped, since the reply's buffer is limited and bodyBytes
    // must count everything received.
    QByteArray bytes = reply->readAll();
    const qint64 offset = record->bodyBytes;
    record->bodyBytes += bytes.size();
    // With resumeFrom 1000 and pieces of 600 bytes, the first is dropped whole, the second loses
    // 400 and the third nothing, as its offset 1200 gives a negative count bounded to 0. A 206
    // answer starts at the requested position and is left alone.
    if (record->resumeFrom > 0 && statusOf(reply) == 200)
        bytes.remove(0, static_cast<int>(qBound<qint64>(0, record->resumeFrom - offset, bytes.size())));
    if (!record->failure.isEmpty() || bytes.isEmpty())
        return;
    if (!writeWhole(*record->file, bytes)) {
        // The reason is recorded before the abort, because the abort runs slot_replyFinished(),
        // which reads it and then blanks the record.
        record->failure = writeFailure(*record->file);
        NetworkAccessManager::abortReply(reply);
    }
}

void QHttpExt::readBody(httpInfo* record, QNetworkReply* reply)
{
    // After a first failure nothing more is read, so its text is not replaced by a later one.
    if (!record->failure.isEmpty() || record->body->read(reply))
        return;
    record->failure = record->body->errorText();
    qCDebug(lcNetwork) << "QHttpExt::readBody stopped" << record->id << record->failure;
    NetworkAccessManager::abortReply(reply);
}

// Removes what this download wrote and nothing else.
void QHttpExt::discardDownload(httpInfo* record)
{
    // A file of 1000 bytes that grew to 1600 goes back to 1000; one that started empty is removed.
    // Callers close the file first, and both operations then work by its name.
    if (record->keepSize > 0)
        record->file->resize(record->keepSize);
    else
        record->file->remove();
}

bool QHttpExt::storedCredentialsFor(httpInfo* record, QNetworkReply* reply) const
{
    // Stored credentials go only to the host the request was first addressed to, so a redirection
    // elsewhere cannot collect them. Host names do not depend on case.
    return m_authenticator && record && !record->storedCredentialsTried
           && reply->url().host().compare(record->startHost, Qt::CaseInsensitive) == 0;
}

void QHttpExt::askCredentials(QAuthenticator* authenticator, const QString& site)
{
    QDialog dialog;
    HttpAuthForm form;
    form.setupUi(&dialog);
    dialog.adjustSize();
    form.siteDescription->setText(tr("%1 at %2").arg(authenticator->realm(), site));
    // After a cancel the authenticator stays unchanged, and Qt ends the request with an
    // authentication error. Events keep being handled while the dialog is open, so a deadline can
    // still expire.
    if (dialog.exec() != QDialog::Accepted)
        return;
    authenticator->setUser(form.userEdit->text());
    authenticator->setPassword(form.passwordEdit->text());
}

} // namespace QT_EXT
