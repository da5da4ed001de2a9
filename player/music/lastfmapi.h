#pragma once

#include "bassqt/song.h"
#include "bassqt/songs.h"
#include "player/music/lastfm_api1.h"
#include "player/music/lastfmparser.h"

#include <QString>
#include <QStringList>

// The Last.fm side of one radio stream: its protocol client, whose signals
// the stream listens to, the ten song slots of the station's playlist with
// the track that plays now, and the track's playable address. GUI thread
// only.
class LastFMApi
{
public:
    static const int kSongSlots = 10;
    static const QString kTrackUserAgent;

    LastFMApi();
    virtual ~LastFMApi();
    LastFMApi(const LastFMApi&) = delete;
    LastFMApi& operator=(const LastFMApi&) = delete;

    LastFMParser& parser() { return m_parser; }

    // With a user name and the MD5 text of the password; with the web
    // service on, its session instead.
    void Login(const QString& userName, const QString& passwordHash);
    // The stored web-service key, else the browser authorisation once.
    void obtainApiSession();
    bool hasApiSession() const;
    // A scrobbling session or a web-service key exists.
    bool isSignedIn() const;
    QString stationUrl() const { return m_stationUrl; }
    // The station's "lastfm://" address; asks for its playlist.
    virtual void tune(const QString& stationUrl);
    // Signs in first when there is no radio session yet.
    virtual void fetchPlaylist();

    virtual bool isBusy();
    // Drops the pending request and forgets the current track.
    virtual void abort();
    // Slots that hold a track.
    virtual int loadedCount();
    // -1 for null or a song that is no slot.
    virtual int indexOf(BASS::Song* song);
    // False for a song that is no slot. The last loaded track asks for the
    // next playlist while it plays.
    virtual bool setCurrentSong(BASS::Song* song);
    // The slot after the current one (the first without one), made current;
    // null after the last slot.
    virtual BASS::Song* nextSong();
    BASS::Song* currentSong() const { return m_currentSong; }
    // Appends the tracks after the current one; the slots keep them.
    virtual void remainingSongs(BASS::Songs& songs);
    BASS::Song* slot(int index) const { return m_songs.at(index); }

    // The playable address behind a track's location; empty on failure.
    // Waits for the server: for a worker thread.
    QString openStream(const QString& location);
    // The redirect target of a plain GET of the address's path; empty when
    // the server cannot be reached or names none.
    virtual QString httpGet(const QString& url, const QString& userAgent, const QString& cookie);

    // Station templates of a user; "%USERNAME%" stands for the user name.
    static QStringList userStations();

    // The user confirms "artist - title" first; an empty user name, a
    // cancelled prompt or an emptied text sends nothing.
    void loveTrack(const QString& userName, const QString& passwordHash, BASS::Song* song);
    void addTrackToPlaylist(const QString& userName, const QString& passwordHash, BASS::Song* song);

private:
    bool usesWebService() const;
    // The web service's tuned playlist into the slots.
    void fetchWebServicePlaylist();
    void runTrackAction(const QString& title, const QString& method, const QString& userName,
                        const QString& passwordHash, BASS::Song* song);

    LastFMParser m_parser;
    LastFM_API1 m_xmlRpc;
    QString m_stationUrl;
    BASS::Songs m_songs {true};
    // The playing track, null when none; it points into the slots.
    BASS::Song* m_currentSong = nullptr;
    QString m_userName;
    QString m_passwordHash;
};
