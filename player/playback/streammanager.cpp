/*
 * Keeps the pool of stream controllers and picks one for each connect. getStream takes a matching
 * stream, else an idle one, else a new one, and puts it on the connecting list; the caller fetches
 * it with connectingStream, and setCurrentStream takes it off the list and makes it current. The
 * current stream and the connecting and playing lists are plain pointers into m_allStreams, which
 * owns the controllers and never shrinks, so they stay valid as long as the manager. Most
 * questions about the pool go through findFirst with a different test.
 */
#include "player/playback/streammanager.h"

#include "player/playback/appstream.h"
#include "player/storage/logcategories.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/messageboxes.h"

#include <algorithm>

StreamManager::StreamManager(QObject* parent)
    : QObject(parent)
{
}

StreamManager::~StreamManager()
{
    qCDebug(lcPlayback).noquote() << QStringLiteral("~StreamManager() stream count %1").arg(m_allStreams.size());
}

bool StreamManager::hasChannel(AppStream* stream)
{
    // Accepts null, which counts as having no channel, so callers can pass m_current or a failed
    // lookup.
    return stream && stream->GetHChannel() != 0;
}

// A stream that fades out after a stop, or whose stopped connect has not
// ended yet, is no longer its station's: the station connects anew on
// another stream.
bool StreamManager::isStationStream(AppStream* stream)
{
    // Needs a stream that is not null; getStream tests that first, and findFirst passes only owned
    // controllers.
    return !stream->IsStopping() && !stream->isResetPending();
}

template <typename Match>
AppStream* StreamManager::findFirst(Match matches) const
{
    // Creation order decides between several matches. The test gets a pointer that is never null.
    for (const QSharedPointer<AppStream>& stream : m_allStreams) {
        if (matches(stream.data()))
            return stream.data();
    }
    return nullptr;
}

// ---- getting a stream for a connect ------------------------------------------

AppStream* StreamManager::createStream(const QString& url)
{
    // Idle controllers count towards the limit too, but getStream comes here only after it found
    // none to reuse.
    if (m_allStreams.size() >= kMaxStreams) {
        QT_EXT::showInformation(tr("You have reached the maximum number of open streams"));
        return nullptr;
    }
    // Refused without a message, unlike the limit above.
    if (isLastFMUrl(url) && findLastFMStream())
        return nullptr;
    m_allStreams.append(QSharedPointer<AppStream>::create());
    // The list may move its shared pointers when it grows, but the controller itself stays where
    // it is, so the plain pointer remains good.
    return m_allStreams.last().data();
}

void StreamManager::getStream(const QString& url, bool byUrl)
{
    // Without byUrl the current stream is taken over whatever its address is; with byUrl only a
    // stream that has a channel for this very address matches.
    AppStream* stream = byUrl ? findByUrl(url) : m_current;
    // A current stream that is fading out or waiting for its reset must finish undisturbed, so the
    // connect goes to another controller.
    if (stream && !isStationStream(stream))
        stream = nullptr;
    if (!stream)
        stream = findIdleStream();
    if (!stream)
        stream = createStream(url);
    // A null is appended as well, so that connectingStream reports this refusal and not the stream
    // of an earlier connect.
    m_connectingStreams.append(stream);
}

AppStream* StreamManager::connectingStream() const
{
    return m_connectingStreams.isEmpty() ? nullptr : m_connectingStreams.last();
}

void StreamManager::setCurrentStream(AppStream* stream)
{
    m_current = stream;
    // The same stream can be on the list more than once, for example after repeated connects on
    // the current stream, so all its entries go.
    m_connectingStreams.removeAll(stream);
}

void StreamManager::removeConnecting(AppStream* stream, bool reset)
{
    // Takes off one entry only. A stream that is not listed is left alone and not reset, even when
    // reset is true; null removes one refused entry.
    if (!m_connectingStreams.removeOne(stream))
        return;
    if (reset && stream)
        stream->Reset();
}

// Cancels the listed connects and empties the list. m_current keeps its value, even when that
// stream was among the connecting ones.
void StreamManager::stopConnecting(bool reset)
{
    for (AppStream* stream : qAsConst(m_connectingStreams)) {
        if (!stream)
            continue;
        stream->abortConnect();
        stream->CancelConnect();
        if (reset)
            stream->Reset();
    }
    m_connectingStreams.clear();
}

void StreamManager::releaseCurrentStream(AppStream* stream)
{
    // Null stands for whichever stream is current; another stream than the current one is ignored.
    if (stream && stream != m_current)
        return;
    // The controller stays in m_allStreams, where findIdleStream can offer it again once it has no
    // channel and is not connecting.
    if (m_current)
        m_current->Reset();
    m_current = nullptr;
}

// ---- lookups ----------------------------------------------------------------------

AppStream* StreamManager::findByUrl(const QString& url) const
{
    return findFirst([&url](AppStream* stream) {
        return hasChannel(stream) && isStationStream(stream) && stream->GetStationConst().GetURL() == url;
    });
}

AppStream* StreamManager::findByStationId(const QString& id) const
{
    // No channel is required here, unlike in findByUrl, so a stream that is still connecting can
    // match.
    return findFirst([&id](AppStream* stream) {
        return isStationStream(stream) && stream->GetStationConst().GetStationID() == id;
    });
}

AppStream* StreamManager::findByStreamKey(const QString& key) const
{
    // Compares the stream's own GetStationID(), not the one of its station that findByStationId
    // uses.
    return findFirst([&key](AppStream* stream) { return isStationStream(stream) && stream->GetStationID() == key; });
}

AppStream* StreamManager::findIdleStream() const
{
    // A connecting stream has no channel yet, so the channel test alone would hand it out twice.
    return findFirst([](AppStream* stream) { return !hasChannel(stream) && !stream->IsConnecting(); });
}

AppStream* StreamManager::findLastFMStream() const
{
    return findFirst([](AppStream* stream) { return hasChannel(stream) && stream->isLastFMStation(); });
}

AppStream* StreamManager::findTrackListStream() const
{
    return findFirst([](AppStream* stream) { return hasChannel(stream) && stream->hasTrackList(); });
}

AppStream* StreamManager::findTrackStream() const
{
    return findFirst([](AppStream* stream) { return hasChannel(stream) && stream->isTrack(); });
}

AppStream* StreamManager::findPlaylistTrackStream() const
{
    // Matches without a channel too, as findFileStream does, so a result need not be playing.
    return findFirst([](AppStream* stream) { return stream->isPlaylistTrack(); });
}

AppStream* StreamManager::findFileStream() const
{
    return findFirst([](AppStream* stream) { return stream->IsLocalFile(); });
}

// ---- counts and tests -------------------------------------------------------------

int StreamManager::activeCount(bool includeConnecting) const
{
    // Counts list entries, not distinct streams: three streams with a channel, one of them also
    // connecting, give 4 when includeConnecting is set.
    QList<AppStream*> active;
    activeStreams(active, includeConnecting);
    return active.size();
}

void StreamManager::activeStreams(QList<AppStream*>& streams, bool includeConnecting) const
{
    // Appends to what the caller's list already holds; the list is not cleared first.
    for (const QSharedPointer<AppStream>& stream : m_allStreams) {
        if (hasChannel(stream.data()))
            streams.append(stream.data());
    }
    if (!includeConnecting)
        return;
    for (AppStream* stream : m_connectingStreams) {
        if (stream && stream->IsConnecting())
            streams.append(stream);
    }
}

void StreamManager::copyStreams(QList<AppStream*>& streams) const
{
    for (const QSharedPointer<AppStream>& stream : m_allStreams)
        streams.append(stream.data());
}

QString StreamManager::activeStationNames() const
{
    QStringList names;
    for (const QSharedPointer<AppStream>& stream : m_allStreams) {
        if (hasChannel(stream.data()))
            names << stationName(stream.data());
    }
    return names.join(QLatin1Char('\n'));
}

bool StreamManager::isAnyPlaying() const
{
    return findFirst(hasChannel) != nullptr;
}

bool StreamManager::isAnyRecording() const
{
    if (findFirst([](AppStream* stream) { return stream->IsRecording(); }) != nullptr)
        return true;
    for (AppStream* stream : m_connectingStreams) {
        if (stream && stream->IsRecording())
            return true;
    }
    return false;
}

bool StreamManager::isPlayingStream(AppStream* stream) const
{
    return hasChannel(stream);
}

bool StreamManager::isKeyPlaying(const QString& key) const
{
    // A stream that fades out still counts while its channel is open, whereas findByStreamKey
    // passes over it.
    return findFirst([&key](AppStream* stream) { return hasChannel(stream) && stream->GetStationID() == key; })
        != nullptr;
}

void StreamManager::stopAll(bool fade)
{
    // Goes to controllers without a channel as well, so a connect under way is told to stop too.
    for (const QSharedPointer<AppStream>& stream : qAsConst(m_allStreams))
        stream->stopStream(fade);
}

void StreamManager::tick()
{
    for (const QSharedPointer<AppStream>& stream : qAsConst(m_allStreams)) {
        // Streams without a channel get a tick of their own kind, so that songs still queued for
        // tags are handled after playing ends. needsTicks looks at the same two cases.
        if (hasChannel(stream.data()))
            stream->connectionTick();
        else
            stream->tagTick();
    }
}

bool StreamManager::needsTicks() const
{
    return std::any_of(m_allStreams.cbegin(), m_allStreams.cend(), [](const QSharedPointer<AppStream>& stream) {
        return hasChannel(stream.data()) || stream->tagQueue().hasQueuedSongs();
    });
}

// ---- stepping through the playing streams -----------------------------------------

void StreamManager::rebuildPlayingList()
{
    m_playingStreams.clear();
    for (const QSharedPointer<AppStream>& stream : qAsConst(m_allStreams)) {
        if (hasChannel(stream.data()))
            m_playingStreams.append(stream.data());
    }
}

int StreamManager::currentPlayingIndex()
{
    // Returns before the rebuild, so m_playingStreams may be out of date after a -1; the fallbacks
    // in nextStream and prevStream rebuild it themselves.
    if (!m_current)
        return -1;
    rebuildPlayingList();
    return m_playingStreams.indexOf(m_current);
}

AppStream* StreamManager::nextStream()
{
    const int index = currentPlayingIndex();
    if (index < 0)
        return lastPlayingStream();
    // Wraps round at the end: with three streams, index 2 gives 3 % 3 = 0. An index of 0 or more
    // means that the list is not empty, so the division is defined.
    return m_playingStreams.at((index + 1) % m_playingStreams.size());
}

AppStream* StreamManager::prevStream()
{
    const int index = currentPlayingIndex();
    if (index < 0)
        return firstPlayingStream();
    // Wraps the other way: with three streams, index 0 gives 2.
    return m_playingStreams.at(index > 0 ? index - 1 : m_playingStreams.size() - 1);
}

AppStream* StreamManager::firstPlayingStream()
{
    rebuildPlayingList();
    return m_playingStreams.isEmpty() ? nullptr : m_playingStreams.first();
}

AppStream* StreamManager::lastPlayingStream()
{
    rebuildPlayingList();
    return m_playingStreams.isEmpty() ? nullptr : m_playingStreams.last();
}

QString StreamManager::nextStationName()
{
    return stationName(nextStream());
}

QString StreamManager::prevStationName()
{
    return stationName(prevStream());
}

QString StreamManager::stationName(AppStream* stream)
{
    return stream ? stream->GetStationName(0) : QString();
}
