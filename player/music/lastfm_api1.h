#pragma once

#include "bassqt/song.h"
#include "qtextlib/qhttp.h"

#include <QMap>
#include <QObject>
#include <QString>

// The Last.fm XML-RPC track actions, love and add to the user's playlist,
// signed with the challenge and the password digest. One action per song
// and method is in flight at a time; the outcome shows in a message box.
// GUI thread only, the endpoint included.
class LastFM_API1 : public QObject
{
    Q_OBJECT
public:
    static const QString kXmlRpcPath;

    LastFM_API1();

    // The endpoint's base address (scheme, host, optional port); the
    // settings' at the first use, until this replaces it for the run.
    static void setEndpoint(const QString& url);
    static QString endpoint();

    void loveTrack(const QString& userName, const QString& passwordHash, const BASS::Song& song, bool show);
    void addTrackToUserPlaylist(const QString& userName, const QString& passwordHash, const BASS::Song& song,
                                bool show);
    virtual void callMethod(const QString& method, const QString& userName, const QString& passwordHash,
                            const BASS::Song& song, bool show);
    virtual void parseReply(const QString& text);

    bool isPending(const QString& actionKey) const { return m_pending.contains(actionKey); }
    static QString actionKey(const QString& method, const BASS::Song& song);

public slots:
    void slot_Ready(int id, bool error);

private:
    QMap<QString, int> m_pending;
    QT_EXT::QHttp m_http;
};
