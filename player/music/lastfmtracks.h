#pragma once

#include "bassqt/trackinfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QNetworkReply;

// Music discovery: one question at a time about artists, tags and albums,
// answered as an ordered list of tracks, and the search for playable files
// of a song. A stream controller keeps one to play a list of tracks instead
// of a station. GUI thread only, the service settings included.
class LastFMTracks : public QObject
{
    Q_OBJECT
public:
    enum RequestKind {
        KindTopTracks = 1,
        KindTrackFiles = 2,
        KindPlaylist = 3,
        KindTopAlbums = 5,
        KindAlbumTracks = 6,
        KindTopArtists = 7
    };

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

    // An application's access to the music search service; the secret is
    // only mixed into the signature, never sent.
    struct Credential
    {
        QString userId;
        QString applicationId;
        QString secret;
    };

    explicit LastFMTracks(QObject* parent);
    ~LastFMTracks() override;

    // The music search service's base address (a bare host is taken as
    // http) and its credentials, "user id:application id:secret" each. The
    // settings' at the first use, until these replace them for the run;
    // objects made later use them.
    static void setTrackSearchService(const QString& url, const QStringList& credentials);
    static QString trackSearchUrl();

    // ---- requests ------------------------------------------------------------------
    // Without returnAtOnce the call returns once the reply was handled.
    virtual void startRequest(const QString& url, int kind, bool returnAtOnce);
    // Aborts the pending reply, when there is one, and forgets it.
    void abortRequest();

    // ---- the track list ------------------------------------------------------------
    // Entries of the track list.
    int trackCount() const { return m_tracks.size(); }
    // Makes a valid position current; null for any other.
    Track* trackAt(int position);
    Track* nextTrack();
    // Makes the entry that holds this very track current.
    void selectTrack(const Track* track);
    // Bookmarked songs as the list, the chosen one first, from key 1 on.
    void fillFromTracks(const QMap<int, BASS::TrackInfo*>& tracks, int currentKey);
    // Empties the track list and the track files; the first track becomes current.
    void clear();

    // ---- playable files of a song --------------------------------------------------
    // Asks the music search service; nothing happens for an empty text.
    void searchTrackFiles(const QString& text, bool returnAtOnce);
    bool trackFilesEmpty() const { return m_trackFiles.isEmpty(); }
    TrackFile* trackFileAt(int position) const;
    // The first file whose artist and title both occur in the text, else
    // the first file; null without files.
    TrackFile* findTrack(const QString& text) const;
    // Null without credentials.
    QSharedPointer<Credential> currentCredential();
    // "user id:application id:secret"; other rows are passed over.
    void addCredential(const QString& row);
    virtual void parseTrackFiles(const QVariant& value);

signals:
    void signal_Started(int kind);
    void signal_Ready(int kind);

public slots:
    void slot_downloadFinished(QNetworkReply* reply);
    // Repeats the last search with the next credential.
    void slot_downloadTrackFiles();

private:
    // False while a rejected credential is retried with the next one.
    bool takeTrackFiles(const QString& reply);
    void walkTrackFiles(const QVariantMap& map);

    QString m_searchText;
    int m_requestKind = 0;
    int m_credentialIndex = 0;
    int m_failedAttempts = 0;
    int m_currentPosition = 0;
    QVector<QSharedPointer<Credential>> m_credentials;
    // By rank or arrival number, in ascending key order.
    QMap<int, QSharedPointer<Track>> m_tracks;
    QList<QSharedPointer<TrackFile>> m_trackFiles;
    QNetworkReply* m_pendingReply = nullptr;
};
