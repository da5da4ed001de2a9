#include "bassqt/baseradioapi.h"

#include "bassqt/constants.h"
#include "qtextlib/constants.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/settings.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

namespace BASS {

namespace {

bool g_useNetworkManager = true;
QString g_sServiceDomain;

// Left as they are when the old path percent-encodes a URL.
const QByteArray kUnencodedChars = ":/&?!$'()*+,;=@";

QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kUnencodedChars));
}

// True when the text holds the part after its first character.
bool holdsAfterStart(const QString& text, const QString& part)
{
    return !part.isEmpty() && text.indexOf(part) > 0;
}

// The service's own scripts get their Host as the bare host name; other
// servers get the one QHttp writes, with a port that is not the default.
QT_EXT::QHttpRequestHeader getHeader(const QString& path, const QUrl& url, bool formBody)
{
    QT_EXT::QHttpRequestHeader header(QStringLiteral("GET"), path, 1, 1);
    if (formBody) {
        header.setValue(QStringLiteral("Host"), url.host());
        header.setValue(QStringLiteral("Accept"), QStringLiteral("*/*"));
        header.setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    }
    header.setValue(QStringLiteral("User-Agent"), QString::fromLatin1(kRadioApiUserAgent));
    return header;
}

// The query as a form: sent as written when it is already encoded; else
// the items with a value, UTF-8 percent-encoded ("+" stays, a form's blank).
QByteArray formBody(const QString& text, const QUrl& url)
{
    const int mark = text.indexOf(QLatin1Char('?'));
    const QString query = mark > 0 ? text.mid(mark + 1) : QString();
    if (query.contains(QLatin1Char('%')))
        return query.toUtf8();
    QByteArray body;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& item : items) {
        if (item.second.isEmpty())
            continue;
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first, "+") + '=' + QUrl::toPercentEncoding(item.second, "+");
    }
    return body;
}

// A whole URL as the request target leaves out "user:password@": the
// credentials go to the server on request only, and request lines are logged.
QString withoutUserInfo(const QString& text)
{
    const int schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return text;
    const int authority = schemeEnd + 3;
    int authorityEnd = text.size();
    for (const QLatin1Char mark : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const int at = text.indexOf(mark, authority);
        if (at >= 0)
            authorityEnd = qMin(authorityEnd, at);
    }
    const int userEnd = text.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    return userEnd >= authority ? text.left(authority) + text.mid(userEnd + 1) : text;
}

QString plainPath(const QString& text, const QUrl& url)
{
    if (text.contains(QLatin1Char('%')))
        return withoutUserInfo(text);
    if (text.indexOf(QLatin1Char('?')) > 0)
        return percentEncoded(withoutUserInfo(text));
    const QString path = percentEncoded(url.path());
    return path.isEmpty() ? QStringLiteral("/") : path;
}

} // namespace

void BaseRadioAPI::setUseNetworkManager(bool use)
{
    g_useNetworkManager = use;
}

bool BaseRadioAPI::useNetworkManager()
{
    return g_useNetworkManager;
}

void BaseRadioAPI::setServiceDomain(const QString& domain)
{
    g_sServiceDomain = domain;
}

BaseRadioXmlRequest* BaseRadioAPI::get(const QString& url, int type)
{
    if (!QUrl(url).isValid()) {
        reportError(tr("Invalid URL specified"), nullptr);
        return nullptr;
    }
    auto* request = new BaseRadioXmlRequest(this);
    request->setRequestType(type, true);
    request->setUrl(url);
    const bool network = g_useNetworkManager;
    if (!(network ? startNetworkRequest(request, type) : getHttp(request, type))) {
        delete request;
        return nullptr;
    }
    addRequest(QSharedPointer<BaseRadioXmlRequest>(request, &QObject::deleteLater));
    // The old path hears of its start from QHttp.
    if (network)
        request->slot_requestStarted(request->getId());
    return request;
}

// On the program's shared manager, whose transfer time-out ends a silent request.
bool BaseRadioAPI::startNetworkRequest(BaseRadioXmlRequest* request, int)
{
    const QString text = request->getUrl();
    const QUrl url = text.indexOf(QLatin1Char('%')) > 0 ? QUrl::fromEncoded(text.toUtf8(), QUrl::TolerantMode)
                                                         : QUrl(text);
    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("User-Agent", QByteArray(kRadioApiUserAgent));
    // Followed as the program's other requests are; a loop ends in an error.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(QT_EXT::kMaxRedirects);
    QT_EXT::QHttpExt::applyCaCertificates(networkRequest);
    QT_EXT::NetworkAccessManager::markClientRequest(networkRequest);
    QNetworkReply* reply = QT_EXT::Settings::networkAccessManager()->get(networkRequest);
    if (!reply)
        return false;
    connect(reply, &QNetworkReply::finished, request, [request, reply] { request->slot_replyFinished(reply); });
    connect(reply, &QNetworkReply::downloadProgress, request, &BaseRadioXmlRequest::slot_downloadProgress);
    connect(reply, &QNetworkReply::readyRead, request, &BaseRadioXmlRequest::slot_readyRead);
    connect(reply, &QNetworkReply::sslErrors, request, &BaseRadioXmlRequest::slot_sslErrors);
    request->setId(requestKey(text));
    request->m_reply = reply;
    return true;
}

bool BaseRadioAPI::getHttp(BaseRadioXmlRequest* request, int)
{
    using QT_EXT::QHttp;
    if (!request->m_http) {
        request->m_http = new QHttp;
        request->connectSignals();
    }
    QHttp* http = request->m_http;
    const QString text = request->getUrl();
    const QUrl url(text);
    const bool https = url.scheme().toLower() == QLatin1String("https");
    http->setHost(url.host(), https ? QHttp::ConnectionModeHttps : QHttp::ConnectionModeHttp,
                  quint16(url.port(https ? 443 : 80)));
    if (!url.userName().isEmpty())
        http->setUser(url.userName(), url.password());
    request->setId(0);
    int id = 0;
    if (holdsAfterStart(text, g_sServiceDomain)) {
        const QString path = url.path(QUrl::FullyEncoded);
        qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::getHttp path " << path;
        id = http->request(getHeader(path, url, true), formBody(text, url));
    } else {
        id = http->request(getHeader(plainPath(text, url), url, false));
    }
    if (id == 0)
        return false;
    request->setId(id);
    return true;
}

} // namespace BASS
