#pragma once

#include "bassqt/trackinfo.h"
#include "qtextlib/qhttpext.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QSystemTrayIcon;
class QWidget;

namespace QT_EXT {
class HttpDownloadDlg;
} // namespace QT_EXT

namespace BASS {

// The client of the Last.fm web service (2.0): web authorisation of the
// program for the user's account, scrobbles, radio tuning and playlists.
// Every call is a form POST to "/2.0/" signed with the shared secret.
// Scrobbles run in the background; the other calls wait in a download dialog
// (visible for the authorisation, hidden otherwise) while events go on.
// Threads: GUI thread only; the service addresses too.
class LastFM : public QObject
{
    Q_OBJECT
public:
    struct Playlist
    {
        QString id;
        QString title;
        QString description;
    };
    using Playlists = QList<QSharedPointer<Playlist>>;
    using Parameters = QMap<QString, QString>;
    using UrlOpener = std::function<void(const QString&)>;

    // An empty key or secret selects the built-in one.
    explicit LastFM(const QString& apiKey = QString(), const QString& secret = QString(), QObject* parent = nullptr);

    // Scheme and host of the web service and of the web site.
    static QString serviceUrl();
    static QString siteUrl();
    static void setServiceUrls(const QString& serviceUrl, const QString& siteUrl);

    void setKeys(const QString& apiKey, const QString& secret);
    void setSessionKey(const QString& key) { m_sessionKey = key; }
    QString sessionKey() const { return m_sessionKey; }
    QString lastError() const { return m_lastError; }
    QList<QSharedPointer<TrackInfo>>& tracks() { return m_tracks; }
    // How the authorisation page reaches the browser (the desktop's by default).
    void setUrlOpener(const UrlOpener& opener) { m_openUrl = opener; }

    void retranslate();
    QString apiSignature(const Parameters& parameters) const;
    void signParameters(const QString& method, const QString& sessionKey, Parameters& parameters) const;

    bool authorize(QWidget* parent, QString& sessionKey);
    void scrobble(const QString& artist, const QString& track, bool chosenByUser);
    bool tuneTag(QWidget* parent, const QString& tag);
    bool tuneSimilarArtists(QWidget* parent, const QString& artist);
    // On success the tuned playlist fills tracks().
    bool tuneStation(QWidget* parent, const QString& stationUrl);
    bool getPlaylists(QWidget* parent, const QString& user, Playlists& playlists);
    // `text` is "artist - title".
    bool addTrackToPlaylist(QWidget* parent, const QString& playlistId, const QString& text, QSystemTrayIcon* tray);
    bool addTrack(QWidget* parent, const QString& playlistId, const QString& artist, const QString& track,
                  QSystemTrayIcon* tray);

    virtual void parsePlaylists(const QString& text, Playlists& playlists);
    virtual void parseXspf(const QString& text);

public slots:
    void slot_httpExt_Finished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    enum PendingKind { PendingScrobble = 1 };

    // False when the transfer failed or was refused; `reply` gets the text.
    bool callMethod(QT_EXT::HttpDownloadDlg& dialog, const QString& method, const QString& sessionKey,
                    Parameters parameters, bool visible, QString* reply);
    static void identify(QT_EXT::HttpDownloadDlg& dialog);
    static bool isScrobbleable(const QString& artist, const QString& track);

    QString m_sessionKey;
    QString m_apiKey;
    QString m_secret;
    QString m_consentText;
    QString m_lastError;
    QString m_finishText;
    QMap<int, int> m_pendingCalls;
    QT_EXT::QHttpExt m_http;
    QList<QSharedPointer<TrackInfo>> m_tracks;
    UrlOpener m_openUrl;
};

} // namespace BASS
