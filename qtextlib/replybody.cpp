/*
 * Collects the body of a network reply piece by piece, inflating it where needed and holding it to
 * a size limit. prepare() belongs before the request is sent; read() then takes what has arrived,
 * and its first call picks the plain or the inflating path from the reply's header. Both paths end
 * in append(), the one place that checks the limit. A non-empty m_error is the failed state: it
 * drops the bytes and makes further reads return false until clear().
 */
#include "qtextlib/replybody.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

#include <zlib.h>

namespace QT_EXT {

namespace {

// Each step of the inflater writes at most this much: the body grows by
// slices, and its limit is checked between them.
constexpr int kSliceBytes = 64 * 1024;
// Window bits for zlib and gzip alike, told apart by their header.
constexpr int kAnyZlibHeader = 15 + 32;

QString translated(const char* text)
{
    return QCoreApplication::translate("QT_EXT::ReplyBody", text);
}

bool isInflated(const QByteArray& encoding)
{
    // Names of encodings ignore case, so " GZIP " counts as gzip.
    const QByteArray name = encoding.trimmed().toLower();
    return name == "gzip" || name == "x-gzip" || name == "deflate";
}

} // namespace

struct ReplyBody::Inflater
{
    Inflater() { ok = inflateInit2(&stream, kAnyZlibHeader) == Z_OK; }
    ~Inflater() { inflateEnd(&stream); }

    // Zeroed because inflateInit2 reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream stream {};
    bool ok = false;
    bool ended = false;
};

ReplyBody::ReplyBody(qint64 mostBytes)
    : m_mostBytes(mostBytes)
{
}

ReplyBody::~ReplyBody() = default;

void ReplyBody::prepare(QNetworkRequest& request)
{
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
}

bool ReplyBody::read(QNetworkReply* reply)
{
    if (failed())
        return false;
    // The encoding is looked at once, so the first read must come after the reply's headers have
    // arrived.
    if (!m_started && !startInflating(reply))
        return false;
    const QByteArray input = reply->readAll();
    if (input.isEmpty())
        return true;
    return m_inflater ? inflate(input) : append(input.constData(), input.size());
}

bool ReplyBody::startInflating(QNetworkReply* reply)
{
    m_started = true;
    if (!isInflated(reply->rawHeader("Content-Encoding")))
        return true;
    m_inflater = std::make_unique<Inflater>();
    if (m_inflater->ok)
        return true;
    m_error = translated("The answer could not be unpacked");
    return false;
}

QByteArray ReplyBody::takeBytes()
{
    // The inflater stays, so reading can go on after the bytes are taken; the limit then counts
    // from zero again.
    return std::exchange(m_bytes, QByteArray());
}

void ReplyBody::clear()
{
    m_bytes.clear();
    m_error.clear();
    m_started = false;
    m_inflater.reset();
}

bool ReplyBody::append(const char* bytes, qint64 size)
{
    // A body of exactly m_mostBytes still passes; one byte more fails and frees what was held.
    if (m_bytes.size() + size > m_mostBytes) {
        m_bytes.clear();
        m_error = translated("The answer is larger than %1 MB").arg(m_mostBytes / (1024 * 1024));
        return false;
    }
    m_bytes.append(bytes, int(size));
    return true;
}

// What follows the end of the compressed data is not part of the body.
bool ReplyBody::inflate(const QByteArray& input)
{
    z_stream& stream = m_inflater->stream;
    // zlib takes a non-const pointer here but does not write to the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    char slice[kSliceBytes];
    while (stream.avail_in > 0 && !m_inflater->ended) {
        stream.next_out = reinterpret_cast<Bytef*>(slice);
        stream.avail_out = kSliceBytes;
        const uInt before = stream.avail_in;
        const int result = ::inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible with the bytes at hand; a later read
        // may bring more.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            m_bytes.clear();
            m_error = translated("The answer could not be unpacked");
            return false;
        }
        const int produced = kSliceBytes - int(stream.avail_out);
        if (!append(slice, produced))
            return false;
        m_inflater->ended = result == Z_STREAM_END;
        // Nothing written and nothing consumed: another round would do the same forever.
        if (produced == 0 && stream.avail_in == before)
            break;
    }
    return true;
}

} // namespace QT_EXT
