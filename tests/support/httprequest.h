#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace TestSupport {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

inline void addHeader(HeaderList& headers, const QByteArray& name, const QByteArray& value)
{
    headers.append(qMakePair(name, value));
}

// One request as a loopback server received it.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;  // path and query, as sent
    QByteArray version; // "HTTP/1.1"
    HeaderList headers; // in the order received, names as sent
    QByteArray body;
    QByteArray raw;     // request line, headers and body, byte for byte

    QByteArray path() const;
    QByteArray query() const;
    // First header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    bool keepAlive() const;

    // Takes one complete request off the front of `buffer`. Returns false and
    // leaves the buffer alone while the request is still incomplete.
    static bool take(QByteArray& buffer, HttpRequest* request);
};

} // namespace TestSupport
