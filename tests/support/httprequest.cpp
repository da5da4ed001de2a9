/*
 * Cuts HTTP requests out of a receive buffer and answers questions about them. take() is called
 * again as bytes arrive and fills a request only once head and body are both there; the other
 * methods just read its fields.
 */
#include "tests/support/httprequest.h"

namespace TestSupport {

QByteArray HttpRequest::path() const
{
    const int q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray HttpRequest::query() const
{
    const int q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool HttpRequest::keepAlive() const
{
    const QByteArray connection = header("Connection").toLower();
    // HTTP/1.0 closes unless the client asks for keep-alive; any other version stays open unless
    // it says close.
    if (version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

// The head ends at the first blank line and Content-Length gives the body, counted as 0 when
// absent. With the blank line at offset 36 and a length of 3, total is 36 + 4 + 3 = 43. Bytes
// after that stay in the buffer for the next call.
bool HttpRequest::take(QByteArray& buffer, HttpRequest* request)
{
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    HttpRequest r;
    // value() gives an empty array for a missing word, so a short request line leaves fields
    // empty.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.target = first.value(1);
    r.version = first.value(2);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            addHeader(r.headers, line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    const int bodyLength = r.header("Content-Length").toInt();
    const int total = end + 4 + bodyLength;
    if (buffer.size() < total)
        return false;
    r.body = buffer.mid(end + 4, bodyLength);
    r.raw = buffer.left(total);
    buffer.remove(0, total);
    *request = r;
    return true;
}

} // namespace TestSupport
