#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>

class QTimer;

namespace QT_EXT {

// Watches one request of NetworkAccess: sends it again when no data came
// within 5000 ms of the start (at most twice), follows redirections (at most
// kMaxRedirects, never from https to http) and hands the whole body over in
// one `data` signal, followed by `finished`. It is a child of the reply it
// watches and ends with the last one. GUI thread only.
class NetworkReply : public QObject
{
    Q_OBJECT
public:
    explicit NetworkReply(QNetworkReply* reply);

signals:
    void data(const QByteArray& bytes);
    void error(QNetworkReply* reply);
    void finished(QNetworkReply* reply);

public slots:
    void finished();
    void requestError(QNetworkReply::NetworkError code);
    void downloadProgress(qint64 received, qint64 total);
    void readTimeout();

private:
    void watch(QNetworkReply* reply);
    void replaceReply(QNetworkReply* next);

    QNetworkReply* m_reply = nullptr;
    QTimer* m_timer;
    int m_resends = 0;
    int m_redirects = 0;
};

} // namespace QT_EXT
