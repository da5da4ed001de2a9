#include "player/music/lastfmapi.h"

#include "player/storage/serviceaddresses.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/urlhelpers.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QUrl>

const QString LastFMApi::kTrackUserAgent = QStringLiteral("Last.fm Client 1.5.2.38918 (Windows)");

namespace {

const int kConnectTimeoutMs = 5000;
const int kReadTimeoutMs = 30000;
const int kReadChunk = 4096;

QByteArray trackRequest(const QUrl& url, const QString& userAgent, const QString& cookie)
{
    const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path(QUrl::FullyEncoded);
    const QString text = QStringLiteral("GET ") + path + QStringLiteral(" HTTP/1.1\r\nHost: ")
        + QT_EXT::hostHeader(url) + QStringLiteral("\r\nUser-Agent: ") + userAgent
        + QStringLiteral("\r\nKeep-Alive: 300\r\nConnection: keep-alive\r\nCookie: ") + cookie
        + QStringLiteral("\r\n\r\n");
    return text.toLatin1();
}

// The header block is all a redirect needs: waiting for a kept-alive
// connection to close would hold the window for the whole read time-out.
QByteArray readReplyHeader(QTcpSocket& socket)
{
    QByteArray reply;
    while (socket.waitForReadyRead(kReadTimeoutMs)) {
        const QByteArray chunk = socket.read(kReadChunk);
        if (chunk.isEmpty())
            break;
        reply += chunk;
        if (!reply.startsWith("HTTP/1.1 302") || reply.contains("\r\n\r\n"))
            break;
    }
    return reply;
}

QString locationOf(const QString& reply)
{
    const QString marker = QStringLiteral("Location: ");
    const int found = reply.indexOf(marker, 0, Qt::CaseInsensitive);
    if (found < 0)
        return QString();
    const int from = found + marker.size();
    const int end = reply.indexOf(QStringLiteral("\r\n"), from);
    return reply.mid(from, end < 0 ? -1 : end - from);
}

} // namespace

LastFMApi::LastFMApi()
{
    for (int slot = 0; slot < kSongSlots; ++slot)
        m_songs.add(new BASS::Song);
}

LastFMApi::~LastFMApi() = default;

void LastFMApi::Login(const QString& userName, const QString& passwordHash)
{
    m_userName = userName;
    m_passwordHash = passwordHash;
    m_parser.login(userName, passwordHash);
}

bool LastFMApi::hasApiSession() const
{
    return !g_sLastFMSessionKey.isEmpty();
}

bool LastFMApi::isSignedIn() const
{
    return !g_sScrobbleSession2.isEmpty() || !g_sLastFMSessionKey.isEmpty();
}

void LastFMApi::tune(const QString& stationUrl)
{
    m_stationUrl = stationUrl;
    fetchPlaylist();
}

void LastFMApi::fetchPlaylist()
{
    m_currentSong = nullptr;
    if (g_sRadioSession.isEmpty()) {
        if (!m_userName.isEmpty() && !m_passwordHash.isEmpty())
            m_parser.login(m_userName, m_passwordHash);
        return;
    }
    if (m_stationUrl.isEmpty())
        return;
    m_parser.requestAdjust(LastFMParser::radioUrl() + QStringLiteral("/radio/adjust.php?session=") + g_sRadioSession
                               + QStringLiteral("&url=") + QT_EXT::QHttpExt::urlEncode(m_stationUrl),
                           &m_songs);
}

bool LastFMApi::isBusy()
{
    return m_parser.isBusy();
}

void LastFMApi::abort()
{
    m_currentSong = nullptr;
    m_parser.abort();
}

int LastFMApi::loadedCount()
{
    int loaded = 0;
    for (int index = 0; index < m_songs.count(); ++index)
        loaded += m_songs.at(index)->IsEmpty() ? 0 : 1;
    return loaded;
}

int LastFMApi::indexOf(BASS::Song* song)
{
    for (int index = 0; song && index < m_songs.count(); ++index) {
        if (m_songs.at(index) == song)
            return index;
    }
    return -1;
}

bool LastFMApi::setCurrentSong(BASS::Song* song)
{
    const int index = indexOf(song);
    if (index < 0)
        return false;
    m_currentSong = song;
    // The fetch forgets the current track: the next one is the new
    // playlist's first.
    if (index + 1 >= loadedCount())
        fetchPlaylist();
    return true;
}

BASS::Song* LastFMApi::nextSong()
{
    const int next = indexOf(m_currentSong) + 1;
    if (next >= m_songs.count())
        return nullptr;
    m_currentSong = m_songs.at(next);
    return m_currentSong;
}

void LastFMApi::remainingSongs(BASS::Songs& songs)
{
    for (int index = indexOf(m_currentSong) + 1; index < m_songs.count(); ++index) {
        if (!m_songs.at(index)->IsEmpty())
            songs.add(m_songs.at(index));
    }
}

QString LastFMApi::openStream(const QString& location)
{
    return httpGet(location, kTrackUserAgent, QStringLiteral("Session=") + g_sRadioSession);
}

QString LastFMApi::httpGet(const QString& url, const QString& userAgent, const QString& cookie)
{
    const QUrl address(url);
    QTcpSocket socket;
    socket.connectToHost(address.host(), quint16(address.port(80)), QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        // The stream's worker resolves track locations: the box belongs to the GUI thread.
        const QString text = QCoreApplication::translate("LastFMApi", "Failed to connect to ") + address.host();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { QT_EXT::showInformation(text); });
        return QString();
    }
    socket.write(trackRequest(address, userAgent, cookie));
    return locationOf(QString::fromLatin1(readReplyHeader(socket)));
}

QStringList LastFMApi::userStations()
{
    return kLastFMUserStations;
}
