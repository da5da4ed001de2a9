#pragma once

#include "qtextlib/qhttpext.h"

#include <QObject>

// The Last.fm radio protocol client of one radio stream: the sign-in, the
// station tuning and the playlist requests, one in flight at a time, each
// remembered by its request id. Progress and failures leave as signals,
// which the owning stream controller turns into status texts and its next
// step. GUI thread only.
class LastFMParser : public QObject
{
    Q_OBJECT
public:
    enum Errors { ErrorConnectFailed = 1, ErrorLoginCancelled = 2, ErrorBadSession = 3 };
    Q_ENUM(Errors)
    enum Status { StatusRefreshingPlaylist = 1, StatusLoggingIn = 2, StatusVerifying = 3, StatusLoggedIn = 4 };
    Q_ENUM(Status)

    LastFMParser();
    ~LastFMParser() override;

    // A request of any kind is pending.
    bool isBusy() const;
    // Forgets every pending request and aborts the transfers.
    void abort();

signals:
    void signal_Error(LastFMParser::Errors error);
    void signal_tracksReady();
    void signal_Status(LastFMParser::Status status);

private:
    QT_EXT::QHttpExt m_http;
    int m_handshakeId = 0;
    int m_scrobblerHandshakeId = 0;
    int m_adjustId = 0;
    int m_playlistId = 0;
};
