#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class AppStream;

// Owns every stream controller of the program, at most kMaxStreams, and
// answers the main window's questions about them. Controllers are never
// deleted while the manager lives: a stopped one is reused for the next
// connect. A stream "has a channel" while its engine holds an open channel
// (playing or at least connected).
// GUI thread only; the controllers' worker threads never call it.
class StreamManager : public QObject
{
    Q_OBJECT
public:
    static const int kMaxStreams = 32;

    explicit StreamManager(QObject* parent);
    ~StreamManager() override;

    // A new controller; none at the limit (after telling the user) or for a
    // second Last.fm station.
    AppStream* createStream(const QString& url);
    // Chooses the controller for a connect and appends it, or an empty
    // entry when there is none, to the connecting list.
    void getStream(const QString& url, bool byUrl);
    // The last entry of the connecting list.
    AppStream* connectingStream() const;
    void setCurrentStream(AppStream* stream);
    void removeConnecting(AppStream* stream, bool reset);
    void stopConnecting(bool reset);
    // Nothing happens for a stream that is not the current one.
    void releaseCurrentStream(AppStream* stream);
    AppStream* currentStream() const { return m_current; }

    // First matches in creation order; null when none matches.
    AppStream* findByUrl(const QString& url) const;
    AppStream* findByStationId(const QString& id) const;
    AppStream* findByStreamKey(const QString& key) const;
    AppStream* findIdleStream() const;
    AppStream* findLastFMStream() const;
    AppStream* findTrackListStream() const;
    AppStream* findTrackStream() const;
    AppStream* findPlaylistTrackStream() const;
    AppStream* findFileStream() const;

    int activeCount(bool includeConnecting) const;
    // A stream both playing and connecting is appended twice.
    void activeStreams(QList<AppStream*>& streams, bool includeConnecting) const;
    const QList<QSharedPointer<AppStream>>& streams() const { return m_allStreams; }
    void copyStreams(QList<AppStream*>& streams) const;
    // The names of the streams with a channel, one a line.
    QString activeStationNames() const;
    bool isAnyPlaying() const;
    bool isAnyRecording() const;
    bool isPlayingStream(AppStream* stream) const;
    bool isKeyPlaying(const QString& key) const;
    void stopAll(bool fade);
    // Once a second, for every stream with a channel.
    void tick();
    // Whether a stream has a channel, or songs whose tags wait for a tick.
    bool needsTicks() const;

    // Stepping through the streams with a channel; -1 when the current
    // stream is none or has no channel.
    int currentPlayingIndex();
    AppStream* nextStream();
    AppStream* prevStream();
    AppStream* firstPlayingStream();
    AppStream* lastPlayingStream();
    // Empty when there is none.
    QString nextStationName();
    QString prevStationName();

private:
    static bool hasChannel(AppStream* stream);
    static bool isStationStream(AppStream* stream);
    // The first stream of allStreams that matches; null when none does.
    template <typename Match>
    AppStream* findFirst(Match matches) const;
    void rebuildPlayingList();
    static QString stationName(AppStream* stream);

    QList<QSharedPointer<AppStream>> m_allStreams;
    AppStream* m_current = nullptr;
    // Rebuilt whenever an operation needs it.
    QList<AppStream*> m_playingStreams;
    // May hold empty entries: refused creations.
    QList<AppStream*> m_connectingStreams;
};
