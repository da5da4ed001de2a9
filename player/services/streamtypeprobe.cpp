/*
 * Finds the audio type of a stream, either from the suffix of its address or by asking the server
 * and reading the Content-Type of the answer. A probe goes from start to ask, which opens a
 * socket; the socket's signals then lead through sendRequest and readHeader to takeHeader, and a
 * redirect leads back to ask. Success, error and timeout all end in answer, which reports one type
 * per probe, 0 for unknown.
 */
#include "player/services/streamtypeprobe.h"

#include "bassqt/station.h"
#include "player/services/webports.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/qhttpresponseheader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSslSocket>

namespace {

// Three redirects may be followed, so one probe sends at most four requests.
const int kRedirects = 3;
// A header longer than this is no stream's.
const int kHeaderLimit = 16384;
const QByteArray kHeaderEnd = QByteArrayLiteral("\r\n\r\n");
const QByteArray kIcyStatus = QByteArrayLiteral("ICY ");

struct TypeName
{
    const char* text;
    const char* type;
};

const TypeName kSuffixTypes[] = {{"mp3", "MP3"}, {"wma", "WMA"}, {"aac", "AAC"}, {"aacp", "AAC"},
                                 {"ogg", "OGG"}, {"oga", "OGG"}};
const TypeName kContentTypes[] = {{"audio/mpeg", "MP3"},      {"audio/mp3", "MP3"},       {"audio/x-mpeg", "MP3"},
                                  {"audio/x-ms-wma", "WMA"},  {"video/x-ms-asf", "WMA"},  {"audio/aac", "AAC"},
                                  {"audio/aacp", "AAC"},      {"audio/x-aac", "AAC"},     {"application/ogg", "OGG"},
                                  {"audio/ogg", "OGG"},       {"audio/x-ogg", "OGG"}};

// The comparison is exact, so callers pass lower-case text. The result is the station library's
// number for the type, or 0 when no entry matches.
template <size_t N>
int typeNamed(const TypeName (&names)[N], const QString& text)
{
    for (const TypeName& name : names) {
        if (text == QLatin1String(name.text))
            return BASS::Station::StreamTypeFromString(QLatin1String(name.type));
    }
    return 0;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

StreamTypeProbe::StreamTypeProbe(QObject* parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { answer(0); });
}

StreamTypeProbe::~StreamTypeProbe()
{
    dropSocket();
}

int StreamTypeProbe::typeFromAddress(const QString& url)
{
    // Only the path counts, so a query does not hide the suffix: "/live.MP3?x=1" gives "mp3".
    return typeNamed(kSuffixTypes, QFileInfo(QUrl(url).path()).suffix().toLower());
}

int StreamTypeProbe::typeFromContentType(const QByteArray& contentType)
{
    // Parameters after the semicolon are cut: "audio/mpeg; charset=utf-8" is looked up as
    // "audio/mpeg". An empty header still yields one empty part, which matches nothing and gives
    // 0.
    return typeNamed(kContentTypes, QString::fromLatin1(contentType.split(';').first().trimmed().toLower()));
}

void StreamTypeProbe::start(const QString& url, int timeoutMs)
{
    m_running = true;
    m_redirectsLeft = kRedirects;
    // The time covers the whole probe, as following a redirect does not start it again.
    m_timeout.start(timeoutMs);
    ask(QUrl(url));
}

// Each address gets a socket of its own: the one left behind is dropped
// with what it would still report.
void StreamTypeProbe::ask(const QUrl& url)
{
    dropSocket();
    m_url = url;
    // What the redirecting server sent must not be read as the start of the next answer.
    m_header.clear();
    const bool secure = url.scheme() == QLatin1String("https");
    if (url.host().isEmpty() || (!secure && url.scheme() != QLatin1String("http"))) {
        // Queued, so that signal_found does not arrive while the caller is still inside start.
        QMetaObject::invokeMethod(this, [this] { answer(0); }, Qt::QueuedConnection);
        return;
    }
    m_socket = new QSslSocket(this);
    connect(m_socket, &QSslSocket::readyRead, this, &StreamTypeProbe::readHeader);
    connect(m_socket, &QSslSocket::errorOccurred, this, [this] { answer(0); });
    // An https request waits for the end of the handshake; the connected signal comes before that.
    if (secure) {
        connect(m_socket, &QSslSocket::encrypted, this, &StreamTypeProbe::sendRequest);
        m_socket->connectToHostEncrypted(url.host(), webPort(url));
    } else {
        connect(m_socket, &QSslSocket::connected, this, &StreamTypeProbe::sendRequest);
        m_socket->connectToHost(url.host(), webPort(url));
    }
}

// Without metadata: the header is all that is read.
void StreamTypeProbe::sendRequest()
{
    // The request line needs a path, so an address without one asks for "/".
    const QByteArray path = m_url.path(QUrl::FullyEncoded).isEmpty() ? QByteArrayLiteral("/")
                                                                     : m_url.path(QUrl::FullyEncoded).toLatin1();
    const QByteArray query = m_url.hasQuery() ? '?' + m_url.query(QUrl::FullyEncoded).toLatin1() : QByteArray();
    m_socket->write("GET " + path + query + " HTTP/1.0\r\nHost: " + m_url.authority(QUrl::FullyEncoded).toLatin1()
                    + "\r\nUser-Agent: " + QCoreApplication::applicationName().toUtf8()
                    + "\r\nIcy-MetaData: 0\r\nConnection: close\r\n\r\n");
}

void StreamTypeProbe::readHeader()
{
    // The header may come in pieces. Searching all that has been gathered also finds an end mark
    // split between two reads, and the sound data behind the mark is cut off.
    m_header += m_socket->readAll();
    const int end = m_header.indexOf(kHeaderEnd);
    if (end >= 0)
        takeHeader(m_header.left(end));
    else if (m_header.size() > kHeaderLimit)
        answer(0);
}

void StreamTypeProbe::takeHeader(const QByteArray& header)
{
    QByteArray text = header;
    // Gives the ICY status line a form the header parser can read. Three of the four characters
    // are replaced and the blank stays: "ICY 200 OK" becomes "HTTP/1.0 200 OK".
    if (text.startsWith(kIcyStatus))
        text.replace(0, kIcyStatus.size() - 1, QByteArrayLiteral("HTTP/1.0"));
    const QT_EXT::QHttpResponseHeader response(QString::fromLatin1(text));
    const QString location = response.value(QStringLiteral("Location"));
    // The count stands last, so only a redirect with a target uses it up. A fourth redirect fails
    // the test and falls through to the answer 0, its status not being 200.
    if (isRedirect(response.statusCode()) && !location.isEmpty() && m_redirectsLeft-- > 0) {
        // Resolving against the current address lets a relative target such as "/b" stay on the
        // same host.
        ask(m_url.resolved(QUrl(location)));
        return;
    }
    const bool answered = response.isValid() && response.statusCode() == 200;
    answer(answered ? typeFromContentType(response.value(QStringLiteral("Content-Type")).toLatin1()) : 0);
}

// Only the first outcome counts: dropping the socket reports one of its own.
void StreamTypeProbe::answer(int type)
{
    if (!m_running)
        return;
    // Cleared before the socket is dropped, so that a late timeout or error finds the probe over.
    m_running = false;
    m_timeout.stop();
    dropSocket();
    qCDebug(QT_EXT::lcNetwork) << "StreamTypeProbe::answer" << type;
    // Comes last, with timer and socket already put away, so a slot may start the next probe from
    // here.
    emit signal_found(type);
}

void StreamTypeProbe::dropSocket()
{
    if (!m_socket)
        return;
    // Disconnected first, so that abort reports nothing back to this object.
    m_socket->disconnect(this);
    m_socket->abort();
    // Deletion waits for the event loop, because this can run inside a signal of the same socket.
    m_socket->deleteLater();
    m_socket = nullptr;
}
