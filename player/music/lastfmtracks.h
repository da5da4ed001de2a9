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

    struct Album
    {
        QString name;
        QString artist;
        // Not filled by the requests of this class.
        QString spare;
        QString url;
        QString id;
        QString mbid;
        QString smallImage;
        QString mediumImage;
        QString largeImage;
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

    // The Last.fm key of the discovery requests and the Echo Nest service's
    // base address and key: the settings' at the first use, until this
    // replaces them for the run.
    struct DiscoveryServices
    {
        QString lastFMKey;
        QString echoNestUrl;
        QString echoNestKey;
    };
    static void setDiscoveryServices(const DiscoveryServices& services);
    static const DiscoveryServices& discoveryServices();

    // ---- requests ------------------------------------------------------------------
    // An empty argument asks nothing. Without returnAtOnce the call returns
    // once its own reply was handled, or the service stayed silent for the
    // program's silence time-out.
    void getTagTopArtists(const QString& tag, bool returnAtOnce);
    void getTagTopTracks(const QString& tag, bool returnAtOnce);
    // Keeps only tracks whose artist the artist text contains.
    void getArtistTopTracks(const QString& artist, bool returnAtOnce);
    void getArtistTopAlbums(const QString& artist, bool returnAtOnce);
    void getAlbumInfoByMbid(const QString& mbid, bool returnAtOnce);
    // The album is required, the artist may be empty.
    void getAlbumInfo(const QString& artist, const QString& album, bool returnAtOnce);
    // Echo Nest playlists of a style, or of an artist and those like it.
    void getStylePlaylist(const QString& description, bool returnAtOnce);
    void getArtistRadio(const QString& artist, bool returnAtOnce);

    // A newer request abandons the pending one: its reply, should it still
    // come, is neither read nor announced.
    virtual void startRequest(const QString& url, int kind, bool returnAtOnce);
    // Aborts the pending reply, when there is one, and forgets it.
    void abortRequest();
    // The last reply brought nothing for a network failure, which was shown.
    bool lastRequestFailed() const { return m_lastRequestFailed; }

    // ---- replies ---------------------------------------------------------------------
    // Tracks by rank (kinds 1 and 6) or in reply order (Echo Nest songs);
    // a reader error is shown, what was read before it stays.
    virtual void parseTracks(const QString& text, int kind);
    virtual void parseTopAlbums(const QString& text);
    virtual void parseTopArtists(const QString& text);
    QList<QSharedPointer<Album>>& albums() { return m_albums; }
    QStringList& artistNames() { return m_artistNames; }
    // An album's title and artist, from outside its tracks.
    QString albumTitle() const { return m_albumTitle; }
    QString albumArtist() const { return m_albumArtist; }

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
    // Appends the tracks in key order; the list keeps owning them.
    void tracks(QList<Track*>& out) const;
    // New track records of "artist - name", in key order or by their id.
    void toTrackInfoList(QList<QSharedPointer<BASS::TrackInfo>>& out) const;
    void toTrackInfoMap(QMap<QString, QSharedPointer<BASS::TrackInfo>>& out) const;

    // ---- playable files of a song --------------------------------------------------
    // Asks the music search service; nothing happens for an empty text.
    void searchTrackFiles(const QString& text, bool returnAtOnce);
    bool trackFilesEmpty() const { return m_trackFiles.isEmpty(); }
    // Why the last search found no file, as a sentence; empty after one
    // that found some.
    QString trackFileFailure() const { return m_trackFileFailure; }
    TrackFile* trackFileAt(int position) const;
    // Appends the files in reply order; the list keeps owning them.
    void trackFiles(QList<TrackFile*>& out) const;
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
    void requestLastFM(const QString& query, int kind, bool returnAtOnce);
    void requestEchoNest(const QString& query, bool returnAtOnce);
    void parseReply(const QString& text);
    // A request that brought nothing: its network error, not the reader's.
    void reportFailure(const QNetworkReply* reply);
    static QSharedPointer<BASS::TrackInfo> toTrackInfo(const Track& track);
    // False while a rejected credential is retried with the next one.
    bool takeTrackFiles(const QString& reply);
    QString describeTrackFileFailure(const QNetworkReply* reply, const QString& text) const;
    void walkTrackFiles(const QVariantMap& map);

    QString m_searchText;
    QString m_albumTitle;
    QString m_albumArtist;
    int m_requestKind = 0;
    int m_credentialIndex = 0;
    int m_failedAttempts = 0;
    int m_currentPosition = 0;
    // The artist of the last artist-based request: top tracks by others are dropped.
    QString m_artistFilter;
    QVector<QSharedPointer<Credential>> m_credentials;
    // By rank or arrival number, in ascending key order.
    QMap<int, QSharedPointer<Track>> m_tracks;
    QList<QSharedPointer<TrackFile>> m_trackFiles;
    QList<QSharedPointer<Album>> m_albums;
    QStringList m_artistNames;
    QNetworkReply* m_pendingReply = nullptr;
    bool m_lastRequestFailed = false;
    QString m_trackFileFailure;
};
