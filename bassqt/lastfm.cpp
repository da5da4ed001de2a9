/*
 * Talks to the Last.fm web service through signed form posts. A request starts as a map of names
 * and values, gets the method, the API key and any session key added, and is signed last because
 * the signature covers the other entries. Scrobbles go out through m_http and end in the finished
 * slot; the other requests pass through callMethod, which waits in a dialog and hands back the
 * reply text for parsing. The session key is shared state: authorize or setSessionKey must supply
 * it before scrobbling or tuning sends anything.
 */
#include "bassqt/lastfm.h"

#include "bassqt/constants.h"
#include "bassqt/digesthelpers.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/systemhelpers.h"

#include <QDateTime>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QXmlStreamReader>

namespace BASS {

namespace {

// The service knows the program by this truncated identification.
const QString kBrowserId = QStringLiteral("NotMoz/5.0 (Windows; U; Windows NT 6.");
const QString kEndpoint = QStringLiteral("/2.0/");
constexpr int kBalloonMs = 10000;

// Hands out a reference to one text shared by all LastFM objects, so that setServiceUrls can
// assign to it; the built-in address applies until then.
QString& currentServiceUrl()
{
    static QString url = QString::fromLatin1(kLastFmServiceUrl);
    return url;
}

QString& currentSiteUrl()
{
    static QString url = QString::fromLatin1(kLastFmSiteUrl);
    return url;
}

QString elementText(const QString& reply, const QString& name)
{
    QT_EXT::QtTextParse parse(reply);
    return parse.getTagText(name);
}

} // namespace

LastFM::LastFM(const QString& apiKey, const QString& secret, QObject* parent)
    : QObject(parent)
    , m_apiKey(apiKey.isEmpty() ? QString::fromLatin1(kLastFmApiKey) : apiKey)
    , m_secret(secret.isEmpty() ? QString::fromLatin1(kLastFmSecret) : secret)
    , m_openUrl(&QT_EXT::openUrl)
{
    m_http.setUserAgent(kBrowserId);
    connect(&m_http, &QT_EXT::QHttpExt::signal_Finished, this, &LastFM::slot_httpExt_Finished);
    retranslate();
}

QString LastFM::serviceUrl()
{
    return currentServiceUrl();
}

QString LastFM::siteUrl()
{
    return currentSiteUrl();
}

void LastFM::setServiceUrls(const QString& serviceUrl, const QString& siteUrl)
{
    currentServiceUrl() = serviceUrl;
    currentSiteUrl() = siteUrl;
}

// Takes both values as given: unlike the constructor, it puts no built-in value in place of an
// empty one.
void LastFM::setKeys(const QString& apiKey, const QString& secret)
{
    m_apiKey = apiKey;
    m_secret = secret;
}

// The texts are translated here and kept, so this must run again after a change of language for
// authorize to show the new one.
void LastFM::retranslate()
{
    m_consentText = QStringLiteral("%1.\n\n%2.\n\n%3")
                        .arg(tr("You will need to allow this application to scrobble to your LastFM account"),
                             tr("A browser window will now open allowing you to grant access to this application"),
                             tr("Do you wish to continue?"));
    m_finishText = QStringLiteral("%1.").arg(tr("Click OK when you have finished"));
}

// Names in byte order (QMap's order of texts), each followed by its value,
// then the secret.
QString LastFM::apiSignature(const Parameters& parameters) const
{
    // For auth.getSession with API key K and token T the text is
    // "api_keyKmethodauth.getSessiontokenT", then the secret. Uppercase sorts before lowercase, so
    // a scrobble's text begins with "ChosenByUser".
    QString text;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        text += it.key() + it.value();
    return md5HexUtf8(text + m_secret);
}

void LastFM::signParameters(const QString& method, const QString& sessionKey, Parameters& parameters) const
{
    parameters.insert(QStringLiteral("method"), method);
    parameters.insert(QStringLiteral("api_key"), m_apiKey);
    // An empty key leaves "sk" out, as for auth.gettoken, auth.getSession and user.getPlaylists,
    // which are sent without a session.
    if (!sessionKey.isEmpty())
        parameters.insert(QStringLiteral("sk"), sessionKey);
    // The signature goes in last because the map must not hold it while it is computed; signing
    // the same map twice would mix the old one into the text.
    parameters.insert(QStringLiteral("api_sig"), apiSignature(parameters));
}

// Runs the web sign-in in its fixed order: consent, token, browser page, confirmation, session
// key. A refusal, a failed request or a missing token or key ends it with false, and sessionKey
// and m_sessionKey keep their former values until a new key has arrived.
bool LastFM::authorize(QWidget* parent, QString& sessionKey)
{
    if (QT_EXT::askYesNo(m_consentText, nullptr, parent) != QMessageBox::Yes)
        return false;
    QT_EXT::HttpDownloadDlg dialog(parent);
    QString reply;
    if (!callMethod(dialog, QStringLiteral("auth.gettoken"), QString(), {}, true, &reply))
        return false;
    const QString token = elementText(reply, QStringLiteral("token"));
    if (token.isEmpty()) {
        QT_EXT::showInformation(tr("No token found"));
        return false;
    }
    m_openUrl(siteUrl() + QStringLiteral("/api/auth/?api_key=") + QT_EXT::percentEncode(m_apiKey) + QStringLiteral("&token=")
              + QT_EXT::percentEncode(token));
    // The token yields a session only once the user has granted access in the browser, so the user
    // is asked to confirm before the next request.
    QT_EXT::showInformation(m_finishText);
    if (!callMethod(dialog, QStringLiteral("auth.getSession"), QString(), {{QStringLiteral("token"), token}}, true,
                    &reply))
        return false;
    const QString key = elementText(reply, QStringLiteral("key"));
    if (key.isEmpty()) {
        QT_EXT::showInformation(tr("No key found"));
        return false;
    }
    sessionKey = key;
    m_sessionKey = key;
    QT_EXT::showInformation(QStringLiteral("%1.").arg(tr("Access has been granted")));
    return true;
}

bool LastFM::isScrobbleable(const QString& artist, const QString& track)
{
    // Square brackets, braces, "#", "%" and "_" rule a text out, so "Track_01" is not sent. The
    // pattern is static so that it is built once.
    static const QRegularExpression unwanted(QStringLiteral("[\\[\\]{}#%_]"));
    if (artist.isEmpty() || track.isEmpty())
        return false;
    if (artist.contains(QLatin1String("http://")) || track.contains(QLatin1String("www.")))
        return false;
    return !unwanted.match(artist).hasMatch() && !unwanted.match(track).hasMatch();
}

void LastFM::scrobble(const QString& artist, const QString& track, bool chosenByUser)
{
    if (m_sessionKey.isEmpty() || !isScrobbleable(artist, track))
        return;
    Parameters parameters{
        {QStringLiteral("artist"), artist},
        {QStringLiteral("track"), track},
        {QStringLiteral("ChosenByUser"), chosenByUser ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("timestamp"), QString::number(QDateTime::currentSecsSinceEpoch())},
    };
    signParameters(QStringLiteral("track.scrobble"), m_sessionKey, parameters);
    const int id = m_http.postFields(serviceUrl() + kEndpoint, parameters, false);
    // Filing the kind under the request's id lets the finished slot tell what the call was; an id
    // of 0 is not filed.
    if (id != 0)
        m_pendingCalls.insert(id, PendingScrobble);
}

void LastFM::slot_httpExt_Finished(const QT_EXT::QHttpExt::httpInfo* record)
{
    // take() removes the entry as it reads it, so finished calls do not pile up, and gives 0 for
    // an id that was not filed. A failure is recorded and logged, but the scrobble is not sent
    // again.
    const int kind = m_pendingCalls.take(record->id);
    if (record->error) {
        m_lastError = record->errorText;
        qCDebug(QT_EXT::lcNetwork) << "LastFM::slot_httpExt_Finished call of kind" << kind << "failed:" << m_lastError;
    }
}

bool LastFM::tuneTag(QWidget* parent, const QString& tag)
{
    if (tag.isEmpty())
        return false;
    return tuneStation(parent, QStringLiteral("lastfm://globaltags/%1").arg(tag));
}

bool LastFM::tuneSimilarArtists(QWidget* parent, const QString& artist)
{
    if (artist.isEmpty())
        return false;
    return tuneStation(parent, QStringLiteral("lastfm://artist/%1/similarartists").arg(artist));
}

// Makes two requests in sequence: radio.tune picks the station for the session, then
// radio.getPlaylist, which names no station itself, fetches the tracks. If either fails, parseXspf
// is not reached and tracks() keeps its earlier content.
bool LastFM::tuneStation(QWidget* parent, const QString& stationUrl)
{
    if (m_sessionKey.isEmpty() || stationUrl.isEmpty())
        return false;
    QT_EXT::HttpDownloadDlg dialog(parent);
    identify(dialog);
    QString reply;
    if (!callMethod(dialog, QStringLiteral("radio.tune"), m_sessionKey, {{QStringLiteral("station"), stationUrl}}, false,
                    &reply))
        return false;
    if (!callMethod(dialog, QStringLiteral("radio.getPlaylist"), m_sessionKey, {}, false, &reply))
        return false;
    parseXspf(reply);
    return true;
}

bool LastFM::getPlaylists(QWidget* parent, const QString& user, Playlists& playlists)
{
    if (user.isEmpty())
        return false;
    QT_EXT::HttpDownloadDlg dialog(parent);
    identify(dialog);
    QString reply;
    if (!callMethod(dialog, QStringLiteral("user.getPlaylists"), QString(), {{QStringLiteral("user"), user}}, false,
                    &reply))
        return false;
    // The caller's list is untouched until here; from now on its old entries are gone, even if the
    // reply holds no playlist.
    parsePlaylists(reply, playlists);
    return true;
}

bool LastFM::addTrackToPlaylist(QWidget* parent, const QString& playlistId, const QString& text, QSystemTrayIcon* tray)
{
    QString artist;
    QString track;
    // A text that does not yield both an artist and a title makes addTrack return false before any
    // request.
    QT_EXT::splitArtistTitleTrimmed(text, artist, track);
    return addTrack(parent, playlistId, artist, track, tray);
}

bool LastFM::addTrack(QWidget* parent, const QString& playlistId, const QString& artist, const QString& track,
                      QSystemTrayIcon* tray)
{
    if (playlistId.isEmpty() || artist.isEmpty() || track.isEmpty())
        return false;
    QT_EXT::HttpDownloadDlg dialog(parent);
    identify(dialog);
    QString reply;
    const Parameters parameters{
        {QStringLiteral("playlistID"), playlistId},
        {QStringLiteral("artist"), artist},
        {QStringLiteral("track"), track},
    };
    if (!callMethod(dialog, QStringLiteral("playlist.addTrack"), m_sessionKey, parameters, false, &reply))
        return false;
    // An accepted call with an empty reply counts as success. Other text without the ok status
    // counts as failure and is shown to the user as it stands.
    const bool added = reply.isEmpty() || reply.contains(QLatin1String("status=\"ok\""));
    const QString message = added ? artist + QStringLiteral(" - ") + track + QLatin1Char('\n') + tr("Succeeded") : reply;
    if (tray)
        tray->showMessage(tr("Add to playlist"), message, QSystemTrayIcon::Information, kBalloonMs);
    else
        QT_EXT::showInformation(message);
    return added;
}

void LastFM::parsePlaylists(const QString& text, Playlists& playlists)
{
    playlists.clear();
    QSharedPointer<Playlist> current;
    QXmlStreamReader xml(text);
    // atEnd() also turns true on malformed XML, so the loop stops there and the entries completed
    // before the error remain.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            // The id opens an entry, so a title or description that comes before it is skipped;
            // the closing "playlist" tag stores the entry.
            if (name == QLatin1String("id")) {
                current = QSharedPointer<Playlist>::create();
                current->id = xml.readElementText();
            } else if (current && name == QLatin1String("title")) {
                current->title = xml.readElementText();
            } else if (current && name == QLatin1String("description")) {
                current->description = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("playlist")) {
            if (current)
                playlists.append(current);
            current.reset();
        }
    }
}

void LastFM::parseXspf(const QString& text)
{
    m_tracks.clear();
    QSharedPointer<TrackInfo> current;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            // An entry exists just between a track's start and end tags, which keeps the
            // playlist's own title and other outer elements out of the tracks.
            if (name == QLatin1String("track"))
                current = QSharedPointer<TrackInfo>::create();
            else if (current && name == QLatin1String("creator"))
                current->SetArtist(xml.readElementText());
            else if (current && name == QLatin1String("title"))
                current->SetTitle(xml.readElementText());
            else if (current && name == QLatin1String("location"))
                current->SetURL(xml.readElementText());
            else if (current && name == QLatin1String("image"))
                current->SetPreview(xml.readElementText());
            else if (current && name == QLatin1String("duration"))
                current->SetDuration(xml.readElementText());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("track") && current) {
            m_tracks.append(current);
            current.reset();
        }
    }
}

bool LastFM::callMethod(QT_EXT::HttpDownloadDlg& dialog, const QString& method, const QString& sessionKey,
                        Parameters parameters, bool visible, QString* reply)
{
    // The map was passed by value, so the entries added by signing do not reach the caller's copy.
    signParameters(method, sessionKey, parameters);
    dialog.setPostFields(serviceUrl() + kEndpoint, parameters, true);
    const bool accepted = dialog.exec(visible) == QDialog::Accepted;
    *reply = dialog.result();
    return accepted;
}

void LastFM::identify(QT_EXT::HttpDownloadDlg& dialog)
{
    dialog.http()->setUserAgent(kBrowserId);
}

} // namespace BASS
