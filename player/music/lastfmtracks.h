#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QNetworkReply;

// Music discovery: one question at a time about artists, tags and albums,
// answered as an ordered list of tracks, and the search for playable files
// of a song. A stream controller keeps one to play a list of tracks instead
// of a station. GUI thread only.
class LastFMTracks : public QObject
{
    Q_OBJECT
public:
    struct Artist
    {
        QString name;
        QString mbid;
        // Not filled by the requests of this class.
        QString spare;
    };

    struct Track
    {
        QString name;
        int rank = -1;
        // Not filled by the requests of this class.
        int spare = 0;
        int playCount = 0;
        int listeners = 0;
        QString url;
        QString smallImage;
        QString mediumImage;
        QString largeImage;
        Artist artist;
    };

    // A playable file of a song as the music search service lists it.
    struct TrackFile
    {
        QString artist;
        QString title;
        QString url;
        int duration = 0;
    };

    explicit LastFMTracks(QObject* parent);
    ~LastFMTracks() override;

    // Aborts the pending reply, when there is one, and forgets it.
    void abortRequest();
    // Entries of the track list.
    int trackCount() const { return m_tracks.size(); }
    // Empties the track list and the track files; the first track becomes current.
    void clear();

private:
    int m_currentPosition = 0;
    // By rank or arrival number, in ascending key order.
    QMap<int, QSharedPointer<Track>> m_tracks;
    QList<QSharedPointer<TrackFile>> m_trackFiles;
    QNetworkReply* m_pendingReply = nullptr;
};
