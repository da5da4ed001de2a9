#pragma once

#include "qtextlib/qhttpext.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

class AppStream;
class Preset;
class QAction;

// Finds station logos in the Logos folder of the data folder, where every
// downloaded logo is cached, and keeps the last logo found for its owner (a
// stream controller or the main window), which hears of each through
// signal_logoFound. GUI thread only.
class HttpLogo : public QObject
{
    Q_OBJECT
public:
    explicit HttpLogo(QObject* parent);

    // The logo of the stream's station (its id given by the caller) at
    // logoUrl (or, without one, its directory logo). False when answered at
    // once or a request for this stream is pending; true when a download
    // was started.
    bool getLogo(AppStream* stream, const QString& stationId, const QString& logoUrl);
    // The same, the downloaded logo written to the given file (a bare name
    // in the Logos folder) instead of the cache file of its address.
    bool getLogoAs(AppStream* stream, const QString& stationId, const QString& logoUrl, const QString& cacheFileName);
    // The logo at the address; the caller's number comes back with its answer.
    bool getUrlLogo(int tag, const QString& url);
    // While signal_logoFound is emitted: the number given to getUrlLogo for
    // the answered address, 0 for any other answer.
    int tag() const { return m_tag; }
    // The logo of the preset's station for an action that shows it (a tool
    // bar button, a menu entry). Each request keeps its own action, so
    // that several may run at once; its signal carries no stream, and
    // action() names the action while the signal is emitted. A failed
    // download reports nothing: the action keeps its icon. False when
    // answered at once or there is nothing to fetch.
    bool requestLogo(QAction* action, Preset* preset);
    QAction* action() const { return m_action; }
    // The cached logo of url at once, else a request for it whose reply is
    // written to target (a bare name in the Logos folder, or by default the
    // cache file of url) and answered with tag; always true.
    virtual bool download(const QString& url, const QString& target, int tag);

    QPixmap logo() const { return m_logo; }
    bool hasLogo() const { return !m_logo.isNull(); }
    // A reused stream controller starts without its last station's logo:
    // the reply of a download still running for it is ignored, so that it
    // can neither show nor cache the old station's picture as the new one's.
    void clearLogo();

private slots:
    void slot_Ready(const QT_EXT::QHttpExt::httpInfo* record);

signals:
    // The loader, the station id, the stream asked for (may be null) and the picture.
    void signal_logoFound(HttpLogo* loader, QString stationId, AppStream* stream, QPixmap logo);

private:
    struct ActionRequest
    {
        QPointer<QAction> action;
        QString stationId;
        QString url;
    };

    bool getLogo(AppStream* stream, const QString& stationId, const QString& logoUrl, const QString& target);
    virtual void emitLogo(const QPixmap& logo, int tag);
    void emitActionLogo(const ActionRequest& request, const QPixmap& logo);
    void takeActionReply(const ActionRequest& request, const QT_EXT::QHttpExt::httpInfo* record);
    void readLater(const QByteArray& data, const std::function<void(const QPixmap&)>& done);
    static bool isWebAddress(const QString& url);
    static void writeCacheFile(const QString& path, const QByteArray& data);

    // Where each download's reply is cached and the number it is answered
    // with: a later request must not change those of one still running.
    struct Download
    {
        QUrl url;
        QString target;
        int tag = 0;
    };
    QHash<int, Download> m_downloads;
    QString m_stationId;
    QT_EXT::QHttpExt m_http;
    QPixmap m_defaultLogo;
    QPixmap m_logo;
    AppStream* m_stream = nullptr;
    // The request in flight for m_stream, and those whose replies are
    // ignored (asked for before the owner was reset).
    int m_requestId = 0;
    QSet<int> m_droppedRequests;
    QHash<int, ActionRequest> m_actionRequests;
    QAction* m_action = nullptr;
    int m_tag = 0;
};
