#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>

class QUrl;

namespace QT_EXT {

class NetworkReply;

// The process-wide starter of simple GET requests (type-ahead suggestions):
// browser-like headers, on the program's shared manager without its
// cookies, each request watched by a NetworkReply. GUI thread only.
class NetworkAccess : public QObject
{
    Q_OBJECT
public:
    // Created on first use, never destroyed.
    static NetworkAccess* instance();

    NetworkReply* get(const QUrl& url);
    NetworkReply* head(const QUrl& url);
    // GET or HEAD only; null for any other operation.
    QNetworkReply* request(QNetworkAccessManager::Operation operation, const QUrl& url);

public slots:
    void error(QNetworkReply::NetworkError code);

private:
    NetworkAccess() = default;
};

} // namespace QT_EXT
