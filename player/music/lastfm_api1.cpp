/*
 * Sends a track action to the Last.fm XML-RPC service and shows its outcome. Both public actions
 * go through callMethod, which refuses a repeat of an action still in flight, posts the request
 * and files its id under the action's key in m_pending. When the request finishes, slot_Ready
 * finds the key by that id, frees the action and passes the reply to parseReply. The endpoint is
 * shared by all instances.
 */
#include "player/music/lastfm_api1.h"

#include "player/music/xmlrpcaction.h"
#include "player/storage/appsettings.h"
#include "qtextlib/firstusevalue.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qhttprequestheader.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/urlhelpers.h"

#include <QUrl>

const QString LastFM_API1::kXmlRpcPath = QStringLiteral("/1.0/rw/xmlrpc.php");

namespace {

// As a local static the value is built on the first call, not at program start. Both ways of
// setting it pass through withHttpScheme, so endpoint() can be parsed as a full address.
QT_EXT::FirstUseValue<QString>& xmlRpcEndpoint()
{
    static QT_EXT::FirstUseValue<QString> url(
        [] { return QT_EXT::withHttpScheme(AppSettings::instance().lastFMXmlRpcUrl()); });
    return url;
}

// The text between the first opening and the next closing tag after from.
QString xmlRpcElement(const QString& text, const QString& tag, int from)
{
    // For "<value>OK</value>" and the tag "value", start is 0, the opening tag has 7 characters
    // and end is 9, so mid(7, 2) gives "OK". A missing opening or closing tag gives an empty
    // string.
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const int start = text.indexOf(open, from);
    if (start < 0)
        return QString();
    const int end = text.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), start);
    return end < 0 ? QString() : text.mid(start + open.size(), end - start - open.size());
}

} // namespace

LastFM_API1::LastFM_API1()
{
    connect(&m_http, &QT_EXT::QHttp::requestFinished, this, &LastFM_API1::slot_Ready);
}

void LastFM_API1::setEndpoint(const QString& url)
{
    xmlRpcEndpoint().set(QT_EXT::withHttpScheme(url));
}

QString LastFM_API1::endpoint()
{
    return xmlRpcEndpoint().get();
}

void LastFM_API1::loveTrack(const QString& userName, const QString& passwordHash, const BASS::Song& song, bool show)
{
    callMethod(QStringLiteral("loveTrack"), userName, passwordHash, song, show);
}

void LastFM_API1::addTrackToUserPlaylist(const QString& userName, const QString& passwordHash,
                                         const BASS::Song& song, bool show)
{
    callMethod(QStringLiteral("addTrackToUserPlaylist"), userName, passwordHash, song, show);
}

// The method is part of the key, so loving a track and adding it to the playlist can be in flight
// together.
QString LastFM_API1::actionKey(const QString& method, const BASS::Song& song)
{
    return song.GetArtistTitle() + QStringLiteral(" (%1)").arg(method);
}

void LastFM_API1::callMethod(const QString& method, const QString& userName, const QString& passwordHash,
                             const BASS::Song& song, bool)
{
    const XmlRpcAction action(method, userName, passwordHash);
    if (userName.isEmpty() && passwordHash.isEmpty()) {
        QT_EXT::showInformation(tr("You must have a valid last.fm username and password."));
        return;
    }
    const QString key = actionKey(method, song);
    if (m_pending.contains(key)) {
        QT_EXT::showInformation(tr("%1 was already called for this action.").arg(key));
        return;
    }
    const QUrl url(endpoint());
    // The constant path begins with a slash, so one at the end of the base has to go: "/proxy/"
    // becomes "/proxy/1.0/rw/xmlrpc.php", and a bare "/" leaves just the constant.
    QString base = url.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QT_EXT::QHttpRequestHeader header(QStringLiteral("POST"), base + kXmlRpcPath);
    header.setValue(QStringLiteral("Accept"), QStringLiteral("*/*"));
    header.setValue(QStringLiteral("Host"), QT_EXT::hostHeader(url));
    header.setValue(QStringLiteral("Content-Type"), QStringLiteral("text/xml"));
    header.setValue(QStringLiteral("User-Agent"),
                    QStringLiteral("Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.0.7) Gecko/20060909 "
                                   "Firefox/1.5.0.7"));
    m_http.setHost(url.host(), QT_EXT::QHttp::ConnectionModeHttp, quint16(url.port(80)));
    const int id = m_http.request(header, action.body(song).toUtf8());
    // An id of 0 is not recorded, so the action stays free to be called again.
    if (id != 0)
        m_pending.insert(key, id);
}

// A transport failure ends the action too: kept pending, the song's action
// would be refused for the rest of the run.
void LastFM_API1::slot_Ready(int id, bool error)
{
    // A reverse lookup by value: an id that was never filed gives an empty key and is ignored.
    const QString key = m_pending.key(id);
    if (key.isEmpty())
        return;
    // Removed before a message box opens, so the action can be called again whatever the outcome.
    m_pending.remove(key);
    if (error) {
        QT_EXT::showErrorMessage(m_http.errorString());
        return;
    }
    parseReply(QString::fromUtf8(m_http.readAll()));
}

// Only a reply without a fault whose value is "OK" succeeded: a fault
// string may well contain those two letters. The service's words show as
// plain text.
void LastFM_API1::parseReply(const QString& text)
{
    // The search for the reason starts at the fault's name, which skips any string element ahead
    // of it.
    const int fault = text.indexOf(QLatin1String("faultString"));
    if (fault >= 0) {
        const QString reason = xmlRpcElement(text, QStringLiteral("string"), fault);
        QT_EXT::showPlainError(tr(QT_EXT::QtTextParse::htmlDecoded(reason).toUtf8().constData()));
        return;
    }
    // The text may sit directly in the value element or in a string element within it; stripping
    // the inner tags makes "<string>OK</string>" and "OK" compare alike. If no value is found, the
    // whole reply is shown instead.
    QString value = xmlRpcElement(text, QStringLiteral("value"), 0);
    value.remove(QStringLiteral("<string>")).remove(QStringLiteral("</string>"));
    value = value.trimmed();
    if (value == QLatin1String("OK"))
        QT_EXT::showInformation(tr("Succeeded"));
    else
        QT_EXT::showPlainError(value.isEmpty() ? text.trimmed() : value);
}
