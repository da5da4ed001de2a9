#pragma once

#include "bassqt/coverarttransfers.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QFile;

namespace BASS {

// The cover-art fetcher's HTTP client: GET requests over one queue, replies
// kept in memory, redirections followed by itself (at most kMaxRedirects
// per request) and one sig_Finished per request, under the id that get
// returned. Each request keeps its own redirection state, and a reply
// larger than its limit fails without holding its body. The transfers run
// on the network thread, so that the GUI thread only takes the replies.
// Threads: GUI thread only.
class CCoverArtHttp : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = CoverArtTransfers::kMaxRedirects;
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
        QString url;           // address of the last transfer

    private:
        friend class CCoverArtHttp;

        bool reported = false; // sig_Finished was emitted for it
    };

    explicit CCoverArtHttp(QObject* owner);
    ~CCoverArtHttp() override;

    // `readable`: the address is not percent-encoded. Returns the request's
    // id, 0 when nothing was started. A body above maxBytes fails the request.
    int get(const QString& url, bool readable, qint64 maxBytes = kMaxPageBytes);
    httpInfo* findById(int id) const;
    void removeById(int id);
    // The reason of the last failed request.
    QString errorString() const;
    // Ends every transfer; a running one is reported as failed, the others
    // and their records are dropped.
    void abort();

signals:
    void sig_Finished(const BASS::CCoverArtHttp::httpInfo* record);

private slots:
    void slot_transferFinished(const BASS::CoverArtTransfers::Reply& reply);

private:
    void finish(httpInfo* record);

    CoverArtTransfers* m_transfers = nullptr; // lives on the network thread
    QList<QSharedPointer<httpInfo>> m_records;
    QString m_errorString;
};

} // namespace BASS
