#pragma once

#include "bassqt/songs.h"
#include "qtextlib/qhttpext.h"

#include <QObject>
#include <QQueue>
#include <QString>

// Process-wide values of the Last.fm radio sign-in, shared by every radio
// stream and empty at start: the radio session, the scrobbling session with
// its now-playing and submission addresses, and the web service's session
// key. GUI thread only.
extern QString g_sRadioSession;
extern QString g_sScrobbleSession2;
extern QString g_sNowPlayingURL;
extern QString g_sSubmissionURL;
extern QString g_sLastFMSessionKey;

// The Last.fm radio protocol client of one radio stream: the sign-in, the
// station tuning and the playlist requests, one in flight at a time, each
// remembered by its request id. Progress and failures leave as signals,
// which the owning stream controller turns into status texts and its next
// step. GUI thread only, the service addresses included.
class LastFMParser : public QObject
{
    Q_OBJECT
public:
    enum Errors { ErrorConnectFailed = 1, ErrorLoginCancelled = 2, ErrorBadSession = 3 };
    Q_ENUM(Errors)
    enum Status { StatusRefreshingPlaylist = 1, StatusLoggingIn = 2, StatusVerifying = 3, StatusLoggedIn = 4 };
    Q_ENUM(Status)

    static const QString kClientVersion;

    LastFMParser();
    ~LastFMParser() override;

    // Base addresses (scheme, host, optional port) of the radio service and
    // of the scrobbler's handshake; a bare host is taken as http. The
    // settings' at the first use, until these replace them for the run.
    static void setServiceUrls(const QString& radioUrl, const QString& handshakeUrl);
    static QString radioUrl();
    static QString handshakeUrl();

    // Starts a sign-in with a user name and the MD5 text of the password;
    // without either, the window's sign-in dialog asks for them.
    virtual void login(const QString& userName, const QString& passwordHash);
    // Sees the raw handshake replies; does nothing here.
    virtual void traceReply(const QString& text);
    // Nothing happens while a playlist request is pending.
    virtual void requestPlaylist(const QString& url);
    // Tunes a station; its playlist then fills the given slots (not owned).
    // Nothing happens while an adjust request is pending.
    void requestAdjust(const QString& url, BASS::Songs* songSlots);
    virtual void parsePlaylist(const QString& text);
    virtual void parseConnect(const QString& text);
    virtual void parseHandshake(const QString& text);
    virtual void parseScrobblerHandshake(const QString& text);
    virtual void setError(LastFMParser::Errors error);
    virtual void setStatus(LastFMParser::Status status);

    // Read while ErrorConnectFailed is signalled: the web client has shown
    // the failure already (a handshake's), else it is not told yet.
    bool failureShown() const { return m_failureShown; }
    // A request of any kind is pending.
    bool isBusy() const;
    // Forgets every pending request and aborts the transfers.
    void abort();

signals:
    void signal_Error(LastFMParser::Errors error);
    void signal_tracksReady();
    void signal_Status(LastFMParser::Status status);

public slots:
    void slot_Ready(const QT_EXT::QHttpExt::httpInfo* info);
    void slot_parseResult();

private:
    // The window's sign-in dialog; false when there is none or it was
    // cancelled.
    bool askCredentials();
    QString encodedUserName() const;
    // After a good sign-in through the dialog with "Save password" ticked.
    void storeLogin();
    void restoreCursor();
    // True when the last reply answers this pending request, which is then
    // no longer pending.
    bool takeReply(int& pendingId);
    // A failed adjust or handshake request ends the step with
    // ErrorConnectFailed; the handshakes' failures the web client shows.
    bool endOnFailure(bool shownByClient);
    void sendScrobblerHandshake();

    QT_EXT::QHttpExt m_http;
    QString m_userName;
    QString m_passwordHash;
    QString m_enteredUserName;
    QString m_enteredPasswordHash;
    int m_handshakeId = 0;
    int m_scrobblerHandshakeId = 0;
    int m_adjustId = 0;
    int m_playlistId = 0;
    BASS::Songs* m_slots = nullptr;
    struct Reply
    {
        int id = 0;
        bool failed = false;
        QString text;
    };
    QQueue<Reply> m_replies;
    bool m_saveLogin = false;
    int m_lastReplyId = 0;
    bool m_lastReplyFailed = false;
    bool m_failureShown = false;
    QString m_lastReply;
    bool m_busyCursor = false;
};
