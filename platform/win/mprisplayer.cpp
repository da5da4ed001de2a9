/*
 * Publishes the player's state on the session bus as an MPRIS media player. The constructor
 * attaches the adaptors, and registerOnSessionBus makes the object reachable. The setters of
 * playback state skip values that change nothing, store the others and pass them to announce,
 * which sends a signal only once the object is registered; until then the values are just kept.
 */
#include "platform/win/mprisplayer.h"

#include "platform/win/logcategories.h"
#include "platform/win/mprisplayeradaptor.h"
#include "platform/win/mprisrootadaptor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>

namespace Win {

namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.velmora");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
const QString kTrackPath = QStringLiteral("/com/ondrel/velmora/track/%1");

QVariantMap noTrackMetadata()
{
    return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
}

} // namespace

MprisPlayer::MprisPlayer(const QString& desktopEntry, QObject* parent)
    : QObject(parent)
    , m_desktopEntry(desktopEntry)
    , m_metadata(noTrackMetadata())
{
    // The parent owns the adaptors, and registerObject exports those it finds among its children,
    // so they have to exist before it runs.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

MprisPlayer::~MprisPlayer()
{
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath);
    bus.unregisterService(kServiceName);
}

// A quick exchange with the local bus daemon, once at start.
bool MprisPlayer::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcPlatform) << "Win::MprisPlayer no session bus";
        return false;
    }
    // The object goes up before the name, so a client that sees the name appear can already call
    // it.
    if (!bus.registerObject(kObjectPath, this))
        return false;
    if (!bus.registerService(kServiceName)) {
        qCDebug(lcPlatform) << "Win::MprisPlayer the name is taken";
        bus.unregisterObject(kObjectPath);
        return false;
    }
    m_registered = true;
    return true;
}

QString MprisPlayer::playbackStatus() const
{
    if (!m_playing)
        return QStringLiteral("Stopped");
    return m_paused ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

void MprisPlayer::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    announce(QStringLiteral("PlaybackStatus"), playbackStatus());
}

void MprisPlayer::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    const QString before = playbackStatus();
    m_paused = paused;
    // A pause set while stopped leaves the status at "Stopped"; it is stored without a signal and
    // shows once playing starts.
    if (playbackStatus() != before)
        announce(QStringLiteral("PlaybackStatus"), playbackStatus());
}

void MprisPlayer::setNowPlaying(const QString& station, const QString& artist, const QString& title)
{
    QVariantMap metadata = noTrackMetadata();
    if (!title.isEmpty()) {
        metadata.insert(QStringLiteral("xesam:title"), title);
        if (!artist.isEmpty())
            metadata.insert(QStringLiteral("xesam:artist"), QStringList{artist});
        if (!station.isEmpty())
            metadata.insert(QStringLiteral("xesam:album"), station);
    }
    // The stored map may hold a numbered track id, while the new one still has the no-track id.
    // Giving both the same id makes the comparison turn on title, artist and station, so a
    // repeated call neither sends a signal nor uses up a number.
    QVariantMap previous = m_metadata;
    previous.insert(QStringLiteral("mpris:trackid"), metadata.value(QStringLiteral("mpris:trackid")));
    if (metadata == previous)
        return;
    if (!title.isEmpty())
        metadata.insert(QStringLiteral("mpris:trackid"),
                        QVariant::fromValue(QDBusObjectPath(kTrackPath.arg(++m_trackNumber))));
    m_metadata = metadata;
    announce(QStringLiteral("Metadata"), m_metadata);
}

void MprisPlayer::setVolume(double volume)
{
    // qFuzzyCompare is relative and does not work against 0, a muted volume, so both sides are
    // shifted by 1.
    if (qFuzzyCompare(1.0 + volume, 1.0 + m_volume))
        return;
    m_volume = volume;
    announce(QStringLiteral("Volume"), m_volume);
}

void MprisPlayer::setCanGoNext(bool can)
{
    if (can == m_canGoNext)
        return;
    m_canGoNext = can;
    announce(QStringLiteral("CanGoNext"), can);
}

void MprisPlayer::setCanGoPrevious(bool can)
{
    if (can == m_canGoPrevious)
        return;
    m_canGoPrevious = can;
    announce(QStringLiteral("CanGoPrevious"), can);
}

// Schemes must be in lower case, since openableUri lowers the one it looks up. Suffixes are
// compared with the end of the file name, so a dot counts only when it is part of the suffix.
void MprisPlayer::setOpenableUris(const QStringList& schemes, const QStringList& fileSuffixes,
                                  const QStringList& mimeTypes)
{
    m_uriSchemes = schemes;
    m_fileSuffixes = fileSuffixes;
    m_mimeTypes = mimeTypes;
}

// Gives the URL's text for a remote address, a plain absolute path for a local file and an empty
// string for a refusal. With "file" among the schemes and ".m3u" among the suffixes, an existing
// local file /tmp/a.M3U comes back as that path; a folder, a missing file or a remote URL without
// a host is refused.
QString MprisPlayer::openableUri(const QString& uri) const
{
    const QUrl url(uri, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !m_uriSchemes.contains(scheme))
        return QString();
    if (!url.isLocalFile())
        return url.host().isEmpty() ? QString() : url.toString();
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile())
        return QString();
    for (const QString& suffix : m_fileSuffixes) {
        if (file.fileName().endsWith(suffix, Qt::CaseInsensitive))
            return file.absoluteFilePath();
    }
    return QString();
}

void MprisPlayer::announce(const QString& property, const QVariant& value)
{
    if (!m_registered)
        return;
    // Qt's adaptors do not emit PropertiesChanged by themselves, so it is built by hand: the
    // interface, the changed values and the list of invalidated names, here empty.
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << QVariantMap{{property, value}} << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

} // namespace Win
