/*
 * Plays Last.fm stations over two routes: the web service when its setting is on and a session key
 * exists, otherwise the older radio protocol run by m_parser. Login obtains a session, tune
 * remembers the station and fetches a playlist into the fixed song slots, and nextSong or
 * setCurrentSong moves through them. Both routes share the slots, m_currentSong and the parser's
 * tracks-ready signal, so a listener need not know which one ran. Track actions are separate and
 * go out through m_xmlRpc.
 */
#include "player/music/lastfmapi.h"

#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/music/lastfmwindow.h"
#include "player/music/windowstatus.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/urlhelpers.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QTcpSocket>
#include <QUrl>

const QString LastFMApi::kTrackUserAgent = QStringLiteral("Last.fm Client 1.5.2.38918 (Windows)");

namespace {

// These bound blocking socket calls. The read limit applies to each wait for data, not to the
// reply as a whole.
const int kConnectTimeoutMs = 5000;
const int kReadTimeoutMs = 30000;
const int kReadChunk = 4096;

QByteArray trackRequest(const QUrl& url, const QString& userAgent, const QString& cookie)
{
    // A request line needs a path, so an address without one asks for "/".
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
    // A reply that does not begin as a 302 ends the loop after its first chunk, since only a
    // redirect's location is wanted. A redirect is read on until the blank line that closes its
    // headers, which may arrive in a later chunk.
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
    // The marker has 10 characters, so for "Location: /a" followed by a line end the result is
    // "/a". Without a line end, the length -1 makes mid() take the rest.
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
    // The slots exist from the start, so a web-service playlist only overwrites their contents,
    // and loadedCount tells filled from empty.
    for (int slot = 0; slot < kSongSlots; ++slot)
        m_songs.add(new BASS::Song);
}

LastFMApi::~LastFMApi() = default;

void LastFMApi::Login(const QString& userName, const QString& passwordHash)
{
    // Kept because fetchPlaylist signs in again with them when there is no radio session.
    m_userName = userName;
    m_passwordHash = passwordHash;
    if (AppSettings::instance().GetUseLastFMApi()) {
        obtainApiSession();
        if (hasApiSession())
            return;
    }
    // Without a web-service session the stream waits for the radio sign-in.
    m_parser.login(userName, passwordHash);
}

// The window's authorisation stores the key it gets; a refused one leaves
// the key empty and the radio protocol takes over.
void LastFMApi::obtainApiSession()
{
    AppSettings& settings = AppSettings::instance();
    // A stored key spares the user the authorisation window. After a successful authorisation the
    // key is read back from the settings.
    g_sLastFMSessionKey = settings.GetLastFMSessionKey();
    if (!g_sLastFMSessionKey.isEmpty())
        return;
    LastFMWindow* window = LastFMWindow::instance();
    if (window && window->authorizeLastFM())
        g_sLastFMSessionKey = settings.GetLastFMSessionKey();
}

// Unlike hasApiSession, this also asks for the setting: a key left from earlier does not select
// the web service once the setting is off.
bool LastFMApi::usesWebService() const
{
    return AppSettings::instance().GetUseLastFMApi() && !g_sLastFMSessionKey.isEmpty();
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
    // With no current song, nextSong starts again at the first slot.
    m_currentSong = nullptr;
    if (usesWebService()) {
        fetchWebServicePlaylist();
        return;
    }
    // This call only starts the sign-in and requests no playlist. The station stays in
    // m_stationUrl for a later fetch.
    if (g_sRadioSession.isEmpty()) {
        if (!m_userName.isEmpty() && !m_passwordHash.isEmpty())
            m_parser.login(m_userName, m_passwordHash);
        return;
    }
    if (m_stationUrl.isEmpty())
        return;
    // The station is itself an address inside a query value, so it is encoded to keep its own
    // separators from splitting the query.
    m_parser.requestAdjust(LastFMParser::radioUrl() + QStringLiteral("/radio/adjust.php?session=") + g_sRadioSession
                               + QStringLiteral("&url=") + QT_EXT::QHttpExt::urlEncode(m_stationUrl),
                           &m_songs);
}

// Slots beyond the tuned tracks keep what they held.
void LastFMApi::fetchWebServicePlaylist()
{
    LastFMWindow* window = LastFMWindow::instance();
    BASS::LastFM* client = window ? window->lastFM() : nullptr;
    WindowStatus* status = WindowStatus::instance();
    if (client && client->tuneStation(status ? status->dialogParent() : nullptr, m_stationUrl)) {
        const QList<QSharedPointer<BASS::TrackInfo>>& tracks = client->tracks();
        // Bounded by both lists: surplus tracks are dropped.
        for (int index = 0; index < tracks.size() && index < m_songs.count(); ++index) {
            BASS::Song& song = *m_songs.at(index);
            const BASS::TrackInfo& track = *tracks.at(index);
            song.SetArtist(track.GetArtist());
            song.SetTitle(track.GetTitle());
            song.SetURL(track.GetURL());
            song.SetCoverArt(track.GetPreview());
            // The playlist gives milliseconds.
            song.SetDuration(track.GetDuration().toInt() / 1000);
        }
    }
    // Sent even when tuning failed or there was no window, so a listener waiting for the fetch is
    // not left hanging. It may then find the slots unchanged.
    emit m_parser.signal_tracksReady();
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

// Compares addresses, not contents, so a copy of a song is not found. Null gives -1.
int LastFMApi::indexOf(BASS::Song* song)
{
    for (int index = 0; song && index < m_songs.count(); ++index) {
        if (m_songs.at(index) == song)
            return index;
    }
    return -1;
}

// A song from outside the slots is refused and changes nothing. With 5 loaded songs, choosing
// index 3 only moves the position, while index 4 gives 4 + 1 >= 5 and fetches the next playlist.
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
    // With no current song indexOf gives -1, so next is 0, the first slot. At the last slot the
    // result is null and the current song stays.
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

// A web-service location is returned as it is. A radio location is first asked for with the
// session cookie, and the redirect's target is the result, empty if the connection fails or no
// location comes back.
QString LastFMApi::openStream(const QString& location)
{
    if (usesWebService())
        return location;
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
        // The lambda holds its own copy of the text, because this function may have returned by
        // the time the GUI thread runs it.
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

void LastFMApi::loveTrack(const QString& userName, const QString& passwordHash, BASS::Song* song)
{
    runTrackAction(QCoreApplication::translate("LastFMApi", "Love track"), QStringLiteral("loveTrack"), userName,
                   passwordHash, song);
}

void LastFMApi::addTrackToPlaylist(const QString& userName, const QString& passwordHash, BASS::Song* song)
{
    runTrackAction(QCoreApplication::translate("LastFMApi", "Add to playlist"), QStringLiteral("addTrackToUserPlaylist"),
                   userName, passwordHash, song);
}

void LastFMApi::runTrackAction(const QString& title, const QString& method, const QString& userName,
                               const QString& passwordHash, BASS::Song* song)
{
    if (userName.isEmpty() || !song)
        return;
    // The user's edits go into this copy, so the playing song keeps its names. It also keeps the
    // track fixed should the slot be refilled while the dialog is open.
    BASS::Song copy(*song);
    WindowStatus* window = WindowStatus::instance();
    bool ok = false;
    const QString text = QInputDialog::getText(window ? window->dialogParent() : nullptr, title,
                                               QCoreApplication::translate("LastFMApi", "Track"), QLineEdit::Normal,
                                               copy.GetArtistTitle(), &ok);
    if (!ok || text.isEmpty())
        return;
    // The edited line is split back into artist and title, which lets the user correct a name
    // before it is sent.
    copy.SplitArtistTitle(text);
    m_xmlRpc.callMethod(method, userName, passwordHash, copy, false);
}
