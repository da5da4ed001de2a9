/*
 * Signs a radio stream in to Last.fm, tunes stations and turns the playlist reply into songs,
 * through asynchronous requests on one web client. Each reply passes a queue to slot_parseResult,
 * which compares its id with the pending ids and hands the text to the parser of that step. A good
 * radio handshake starts the scrobbler handshake, and an accepted station starts the playlist
 * request. The session values are globals, so a sign-in through one object serves the others too.
 * The playlist address carries the radio session, so the sign-in has to come before the tuning.
 */
#include "player/music/lastfmparser.h"

#include "bassqt/digesthelpers.h"
#include "player/music/lastfmwindow.h"
#include "player/storage/appsettings.h"
#include "qtextlib/firstusevalue.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/urlhelpers.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

QString g_sRadioSession;
QString g_sScrobbleSession2;
QString g_sNowPlayingURL;
QString g_sSubmissionURL;
QString g_sLastFMSessionKey;

// Sent as the version in both handshakes and as the desktop value of the playlist request, so a
// change here reaches all three.
const QString LastFMParser::kClientVersion = QStringLiteral("1.5.2.38918");

namespace {

const int kParseDelayMs = 100;

struct ServiceUrls
{
    QString radio;
    QString handshake;
};

// A bare host is taken as http.
ServiceUrls serviceUrls(const QString& radioUrl, const QString& handshakeUrl)
{
    return {QT_EXT::withHttpScheme(radioUrl), QT_EXT::withHttpScheme(handshakeUrl)};
}

QT_EXT::FirstUseValue<ServiceUrls>& services()
{
    static QT_EXT::FirstUseValue<ServiceUrls> urls([] {
        const AppSettings& settings = AppSettings::instance();
        return serviceUrls(settings.lastFMRadioUrl(), settings.lastFMHandshakeUrl());
    });
    return urls;
}

QString nowSeconds()
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

// The lines of a reply without their line ends; empty lines are skipped.
QStringList replyLines(const QString& text)
{
    // Positions in the result count only lines with text: "OK", an empty line and "abc" give "abc"
    // at index 1. The carriage returns go first, or a line holding nothing else would not count as
    // empty.
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    return plain.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString scrobblerRefusal(const QString& status)
{
    if (status == QLatin1String("BANNED"))
        return LastFMParser::tr("I'm afraid the username you specified has been banned. Please contact Last.fm if "
                                "the problem persists.");
    if (status == QLatin1String("BADAUTH"))
        return LastFMParser::tr("Authorization Failed");
    if (status == QLatin1String("BADTIME"))
        return LastFMParser::tr("An incorrect time was sent");
    // A status without a text of its own reaches the user as the server wrote it.
    return status;
}

// One playlist entry into its song slot.
void readTrack(const QString& track, BASS::Song& song)
{
    // Each lookup gets a parser of its own, so none depends on the position an earlier one left
    // and the order of the elements does not matter.
    const auto element = [&track](const QString& name) { return QT_EXT::QtTextParse(track).getTagText(name); };
    song.SetURL(element(QStringLiteral("location")));
    song.SetArtist(element(QStringLiteral("creator")));
    song.SetTitle(element(QStringLiteral("title")));
    const QString auth = element(QStringLiteral("lastfm:trackauth"));
    if (!auth.isEmpty())
        song.SetTrackAuth(auth);
    // The playlist counts in milliseconds, the song in whole seconds: 215500 becomes 215. toInt()
    // gives 0 for a missing or unreadable value, and the slot's duration is then left alone.
    const int durationMs = element(QStringLiteral("duration")).toInt();
    if (durationMs > 0)
        song.SetDuration(durationMs / 1000);
    song.SetAlbum(element(QStringLiteral("album")));
    song.SetCoverArt(element(QStringLiteral("image")));
}

} // namespace

LastFMParser::LastFMParser()
{
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &LastFMParser::slot_Ready);
}

LastFMParser::~LastFMParser()
{
    // The override cursor belongs to the whole application, so a client that ends during a sign-in
    // has to give it back.
    restoreCursor();
}

void LastFMParser::setServiceUrls(const QString& radioUrl, const QString& handshakeUrl)
{
    services().set(serviceUrls(radioUrl, handshakeUrl));
}

QString LastFMParser::radioUrl()
{
    return services().get().radio;
}

QString LastFMParser::handshakeUrl()
{
    return services().get().handshake;
}

// Without both values the window's sign-in dialog asks for them; only its
// user name can come back empty, the digest of an empty password is not.
void LastFMParser::login(const QString& userName, const QString& passwordHash)
{
    // The entered values are what the dialog starts from and what storeLogin() saves. The pair
    // used for requests changes only further down, once both values are there, so a cancelled
    // dialog leaves it as it was.
    m_enteredUserName = userName;
    m_enteredPasswordHash = passwordHash;
    if ((userName.isEmpty() || passwordHash.isEmpty()) && !askCredentials()) {
        setError(ErrorLoginCancelled);
        return;
    }
    if (m_enteredUserName.isEmpty() || m_enteredPasswordHash.isEmpty()) {
        setError(ErrorLoginCancelled);
        return;
    }
    m_userName = m_enteredUserName;
    m_passwordHash = m_enteredPasswordHash;
    setStatus(StatusLoggingIn);
    // Emptied before the request, so a sign-in that fails leaves no session of an earlier user
    // behind. The now-playing and submission addresses stay until the scrobbler accepts.
    g_sRadioSession.clear();
    g_sScrobbleSession2.clear();
    // Qt stacks override cursors. The flag keeps a second login() during a pending one from
    // pushing another, which the single restore would not take away.
    if (!m_busyCursor) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        m_busyCursor = true;
    }
    // A new sign-in overwrites the pending id, so a late reply to the former handshake matches
    // nothing and is dropped.
    m_handshakeId = m_http.get(radioUrl() + QStringLiteral("/radio/handshake.php?version=") + kClientVersion
                                   + QStringLiteral("&platform=win32&platformversion=Windows%20Vista&username=")
                                   + encodedUserName() + QStringLiteral("&passwordmd5=") + m_passwordHash
                                   + QStringLiteral("&language=en&player=winamp"),
                               true);
}

bool LastFMParser::askCredentials()
{
    LastFMWindow* window = LastFMWindow::instance();
    QString userName = m_enteredUserName;
    QString passwordHash;
    bool save = false;
    // Locals take the answers, so a cancelled dialog changes none of the members. It is shown with
    // the user name entered so far.
    if (!window || !window->askLastFMLogin(userName, passwordHash, save))
        return false;
    m_enteredUserName = userName;
    m_enteredPasswordHash = passwordHash;
    m_saveLogin = save;
    return true;
}

// Sent raw, an "&" or "+" in a name would change the request.
QString LastFMParser::encodedUserName() const
{
    return QString::fromLatin1(QUrl::toPercentEncoding(m_userName));
}

void LastFMParser::traceReply(const QString&)
{
}

void LastFMParser::requestPlaylist(const QString& url)
{
    if (m_playlistId != 0)
        return;
    setStatus(StatusRefreshingPlaylist);
    m_playlistId = m_http.get(url, false);
}

void LastFMParser::requestAdjust(const QString& url, BASS::Songs* songSlots)
{
    // A dropped request must not change the slots either: the pending station's playlist still
    // goes into those given with it. The slots have to outlive that reply.
    if (m_adjustId != 0)
        return;
    setStatus(StatusRefreshingPlaylist);
    m_slots = songSlots;
    m_adjustId = m_http.get(url, false);
}

bool LastFMParser::isBusy() const
{
    // An id is cleared only when its reply is taken from the queue, so the delay before parsing
    // still counts as busy.
    return m_handshakeId != 0 || m_scrobblerHandshakeId != 0 || m_adjustId != 0 || m_playlistId != 0;
}

void LastFMParser::abort()
{
    // The ids go before the transfers: a reply already queued, or one that still arrives during
    // abortAll(), then finds no pending id and is ignored.
    m_handshakeId = 0;
    m_scrobblerHandshakeId = 0;
    m_adjustId = 0;
    m_playlistId = 0;
    m_http.abortAll();
    restoreCursor();
}

void LastFMParser::setError(LastFMParser::Errors error)
{
    // No reply follows a cancelled login, so the cursor is restored here. Errors found in a reply
    // come after takeReply(), which has done it.
    if (error == ErrorLoginCancelled)
        restoreCursor();
    emit signal_Error(error);
}

void LastFMParser::setStatus(LastFMParser::Status status)
{
    emit signal_Status(status);
}

void LastFMParser::restoreCursor()
{
    if (!m_busyCursor)
        return;
    m_busyCursor = false;
    QGuiApplication::restoreOverrideCursor();
}

// ---- replies ---------------------------------------------------------------------

// Handled from a timer, outside the web client's signal.
// Each reply keeps its own record: two that end close together are both
// handled.
void LastFMParser::slot_Ready(const QT_EXT::QHttpExt::httpInfo* info)
{
    // The fields are copied because parsing happens after this call has returned. One timer starts
    // for each queued reply, and the queue keeps them in order of arrival.
    m_replies.enqueue({info->id, info->error, info->text});
    QTimer::singleShot(kParseDelayMs, this, &LastFMParser::slot_parseResult);
}

void LastFMParser::slot_parseResult()
{
    if (m_replies.isEmpty())
        return;
    const Reply reply = m_replies.dequeue();
    m_lastReplyId = reply.id;
    m_lastReplyFailed = reply.failed;
    m_lastReply = reply.text;
    // A failed playlist request is no error here: its text is parsed like a good one, and without
    // tracks the slots end up empty.
    if (takeReply(m_playlistId)) {
        parsePlaylist(m_lastReply);
    } else if (takeReply(m_adjustId)) {
        if (!endOnFailure(false))
            parseConnect(m_lastReply);
    } else if (takeReply(m_handshakeId)) {
        if (!endOnFailure(true))
            parseHandshake(m_lastReply);
    } else if (takeReply(m_scrobblerHandshakeId)) {
        if (!endOnFailure(true))
            parseScrobblerHandshake(m_lastReply);
    }
}

bool LastFMParser::takeReply(int& pendingId)
{
    // 0 stands for no pending request. The id is cleared before the reply is parsed, since the
    // parser may start a new request of the same kind, as a refused scrobbler handshake does
    // through login().
    if (pendingId == 0 || pendingId != m_lastReplyId)
        return false;
    pendingId = 0;
    restoreCursor();
    return true;
}

// A sign-in without a radio session would only start again. The web client
// shows why a handshake failed; an adjust's failure is silent there.
bool LastFMParser::endOnFailure(bool shownByClient)
{
    if (!m_lastReplyFailed)
        return false;
    // Set only around the signal: a directly connected receiver reads it through failureShown()
    // while it handles the error.
    m_failureShown = shownByClient;
    setError(ErrorConnectFailed);
    m_failureShown = false;
    return true;
}

// Without a radio session nothing can be tuned, and tuning would only sign
// in again.
void LastFMParser::parseHandshake(const QString& text)
{
    traceReply(text);
    // "session=abc" followed by further lines gives "abc"; trimmed() also takes off a carriage
    // return. Without the marker the first line as a whole is the session.
    const QString marker = QStringLiteral("session=");
    const int found = text.indexOf(marker, 0, Qt::CaseInsensitive);
    const QString rest = found < 0 ? text : text.mid(found + marker.size());
    g_sRadioSession = rest.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (g_sRadioSession.isEmpty()) {
        setError(ErrorConnectFailed);
        return;
    }
    sendScrobblerHandshake();
}

// The token proves the password without sending it: the MD5 of its own
// MD5 text followed by the time.
void LastFMParser::sendScrobblerHandshake()
{
    // Read once, because the token and the t parameter have to carry the same second; otherwise
    // the server's own digest would differ.
    const QString now = nowSeconds();
    const QString token = md5HexUtf8(m_passwordHash + now);
    setStatus(StatusVerifying);
    m_scrobblerHandshakeId = m_http.get(handshakeUrl() + QStringLiteral("/?hs=true&p=1.2&c=tst&v=") + kClientVersion
                                            + QStringLiteral("&u=") + encodedUserName() + QStringLiteral("&t=") + now
                                            + QStringLiteral("&a=") + token,
                                        true);
}

// The session id stays out of the log; the addresses carry no secret.
void LastFMParser::parseScrobblerHandshake(const QString& text)
{
    traceReply(text);
    const QStringList lines = replyLines(text);
    const QString status = lines.value(0);
    if (status != QLatin1String("OK")) {
        QT_EXT::showPlainError(scrobblerRefusal(status));
        // The empty password makes login() open the dialog with the same user name. The sign-in
        // then starts over from the radio handshake, as login() drops that session too.
        login(m_userName, QString());
        return;
    }
    // The lines after "OK" have a fixed order. value() gives an empty string for a line the reply
    // does not have.
    g_sScrobbleSession2 = lines.value(1);
    g_sNowPlayingURL = lines.value(2);
    g_sSubmissionURL = lines.value(3);
    qCDebug(QT_EXT::lcNetwork).noquote() << QStringLiteral("g_sScrobbleSession2=")
                                                + (g_sScrobbleSession2.isEmpty() ? QStringLiteral("(none)")
                                                                                 : QStringLiteral("(set)"));
    qCDebug(QT_EXT::lcNetwork).noquote() << QStringLiteral("g_sNowPlayingURL=")
                                                + QT_EXT::addressForLog(g_sNowPlayingURL);
    qCDebug(QT_EXT::lcNetwork).noquote() << QStringLiteral("g_sSubmissionURL=")
                                                + QT_EXT::addressForLog(g_sSubmissionURL);
    traceReply(g_sScrobbleSession2);
    setStatus(StatusLoggedIn);
    // Saved only after the scrobbler has accepted the token, so a mistyped password does not reach
    // the settings.
    if (m_saveLogin)
        storeLogin();
}

void LastFMParser::storeLogin()
{
    AppSettings::instance().SetLastFMLogin(m_enteredUserName, m_enteredPasswordHash);
    if (LastFMWindow* window = LastFMWindow::instance())
        window->setLastFMLoginStored();
}

void LastFMParser::parseConnect(const QString& text)
{
    if (text.contains(QLatin1String("FAILED"), Qt::CaseInsensitive)) {
        setError(ErrorConnectFailed);
        return;
    }
    if (text.contains(QLatin1String("BADSESSION"), Qt::CaseInsensitive)) {
        setError(ErrorBadSession);
        return;
    }
    const QString marker = QStringLiteral("stationname=");
    const int found = text.indexOf(marker);
    // The name serves the log alone; a reply without it still leads to the playlist request.
    const QString stationName = found < 0 ? QString() : text.mid(found + marker.size()).trimmed();
    qCDebug(QT_EXT::lcNetwork).noquote() << QStringLiteral("LastFMParser::parseConnect station_name= ") + stationName;
    // Takes the session as it is now, not as it was when the station was asked for.
    requestPlaylist(radioUrl() + QStringLiteral("/radio/xspf.php?sk=") + g_sRadioSession
                    + QStringLiteral("&discovery=0&desktop=") + kClientVersion + QStringLiteral("&time=")
                    + nowSeconds());
}

void LastFMParser::parsePlaylist(const QString& text)
{
    if (!m_slots)
        return;
    // All slots are emptied first: a playlist of five tracks for ten slots leaves the last five
    // empty instead of showing older songs.
    for (int slot = 0; slot < m_slots->count(); ++slot)
        m_slots->at(slot)->Clear();
    QT_EXT::QtTextParse scan(text);
    // The marker includes the closing bracket, so the enclosing trackList element is not taken for
    // a track.
    const QString open = QStringLiteral("<track>");
    const QString close = QStringLiteral("</track>");
    for (int slot = 0; slot < m_slots->count(); ++slot) {
        const int start = text.indexOf(open, scan.pos());
        if (start < 0)
            break;
        scan.setPos(start + open.size());
        const QString track = scan.readToAndSkip(close);
        // An empty entry ends the reading; the slots filled so far keep their tracks. Tracks
        // beyond the last slot are not read.
        if (track.isEmpty())
            break;
        readTrack(track, *m_slots->at(slot));
    }
    // Sent even when no track was found, so a receiver has to look at the slots.
    emit signal_tracksReady();
}
