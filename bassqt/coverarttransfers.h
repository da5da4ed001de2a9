#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <atomic>

namespace QT_EXT {
class QHttp;
class QHttpResponseHeader;
} // namespace QT_EXT

namespace BASS {

// The network side of CCoverArtHttp: one QHttp queue, the redirections (at
// most kMaxRedirects per request) and the size limits. Each request ends
// with one finished, its body already read as text.
// Threads: made on the owner's thread, then moved to the network thread,
// where every call and signal happens; runningId may be read from any
// thread.
class CoverArtTransfers : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;

    // What a request ended with.
    struct Reply
    {
        int id = 0;
        QString url; // address of the last transfer
        QByteArray data;
        QString text;
        bool error = false;
        QString errorString;
        int redirectCount = 0;
    };

    CoverArtTransfers();
    ~CoverArtTransfers() override;

    // `readable`: the address is not percent-encoded. A body above
    // maxBytes fails the request.
    void start(int id, const QString& url, bool readable, qint64 maxBytes);
    // Ends every transfer without reporting any.
    void abort();
    // The id of the request whose transfer runs, 0 between transfers.
    int runningId() const { return m_running; }

signals:
    void finished(const BASS::CoverArtTransfers::Reply& reply);

private:
    struct Transfer
    {
        Reply reply;
        bool readable = false;
        qint64 maxBytes = 0;
        int requestId = 0;     // QHttp's id of the transfer in flight
        QString location;      // "Location" of its last reply
        bool redirect = false; // its last reply asks to go elsewhere
    };

    void onRequestStarted(int requestId);
    void onRequestFinished(int requestId, bool error);
    void onReadyRead();
    void onResponseHeader(const QT_EXT::QHttpResponseHeader& response);
    void redirectNext();
    int sendRequest(const QString& url, bool readable);
    Transfer* findByRequestId(int requestId) const;
    bool isQueued(const Transfer& transfer) const;
    void dropOversizedReply(Transfer* transfer);
    void finish(Transfer* transfer);

    QT_EXT::QHttp* m_http = nullptr;
    QList<int> m_pendingRedirects; // request ids waiting for their timer, oldest first
    QList<QSharedPointer<Transfer>> m_transfers;
    std::atomic<int> m_running {0};
};

} // namespace BASS

Q_DECLARE_METATYPE(BASS::CoverArtTransfers::Reply)
