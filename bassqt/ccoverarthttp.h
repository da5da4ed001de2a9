#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QFile;

namespace QT_EXT {
class QHttp;
class QHttpResponseHeader;
} // namespace QT_EXT

namespace BASS {

// The cover-art fetcher's HTTP client: GET requests over one QHttp queue,
// replies kept in memory, redirections followed by itself (at most
// kMaxRedirects per request) and one sig_Finished per request, under the
// id that get returned. Each request keeps its own redirection state, and
// a reply larger than its limit fails without holding its body.
// Threads: GUI thread only.
class CCoverArtHttp : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;
    static constexpr qint64 kMaxImageBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxPageBytes = 2 * 1024 * 1024;

    // One request made through get.
    struct httpInfo
    {
        QFile* file = nullptr; // no request writes to a file here
        int id = 0;            // what get returned; stays through redirections
        QString text;          // body as UTF-8
        QByteArray data;       // raw body
        bool error = false;    // the last transfer failed
        int redirectCount = 0;
        int requestId = 0;     // QHttp's id of the transfer in flight
        QString url;           // address of the transfer in flight

    private:
        friend class CCoverArtHttp;

        bool readable = false;
        qint64 maxBytes = 0;
        QString location;        // "Location" of its last reply
        bool redirect = false;   // its last reply asks to go elsewhere
        bool reported = false;   // sig_Finished was emitted for it
    };

    explicit CCoverArtHttp(QObject* owner);
    ~CCoverArtHttp() override;

    // `readable`: the address is not percent-encoded. Returns the request's
    // id, 0 when nothing was started. A body above maxBytes fails the request.
    int get(const QString& url, bool readable, qint64 maxBytes = kMaxPageBytes);
    httpInfo* findById(int id) const;
    void removeById(int id);
    QString errorString() const;
    // Ends every transfer; a running one is reported as failed, the others
    // and their records are dropped.
    void abort();

signals:
    void sig_Finished(const BASS::CCoverArtHttp::httpInfo* record);

private slots:
    void slot_requestStarted(int id);
    void slot_requestFinished(int id, bool error);
    void slot_stateChanged(int state);
    void slot_readData(const QT_EXT::QHttpResponseHeader& response);
    void slot_readResponseHeader(const QT_EXT::QHttpResponseHeader& response);
    void slot_Redirect();

private:
    int sendRequest(const QString& url, bool readable);
    httpInfo* findByRequestId(int requestId) const;
    bool isQueued(const httpInfo& record) const;
    void dropOversizedReply(httpInfo* record);
    void finish(httpInfo* record);

    QT_EXT::QHttp* m_http = nullptr;
    QList<int> m_pendingRedirects; // request ids waiting for their timer, oldest first
    QList<QSharedPointer<httpInfo>> m_records;
};

} // namespace BASS
