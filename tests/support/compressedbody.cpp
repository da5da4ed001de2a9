/*
 * Makes compressed HTTP bodies with zlib: make feeds one block to a single stream again and again
 * and then finishes it, and route puts the result into an answer with the matching
 * Content-Encoding.
 */
#include "tests/support/compressedbody.h"

#include <zlib.h>

namespace TestSupport {

namespace {

// zlib's window bits: plus 16 for a gzip header and trailer.
constexpr int kWindowBits = 15;
constexpr int kGzipHeader = 16;
constexpr int kMemoryLevel = 9;

// Runs the stream over the input with the flush given, appending what it makes.
bool pack(z_stream& stream, const QByteArray& input, int flush, QByteArray& out)
{
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    char buffer[64 * 1024];
    int result = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = deflate(&stream, flush);
        // Z_BUF_ERROR is no failure here: it comes when the output before had filled the buffer
        // exactly and nothing is left to write.
        if (result == Z_STREAM_ERROR)
            return false;
        // A full buffer may mean that more output is waiting, so the loop goes round again; when
        // finishing, it runs until Z_STREAM_END.
        out.append(buffer, int(sizeof(buffer) - stream.avail_out));
    } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

} // namespace

QByteArray CompressedBody::make(const QByteArray& block, int repeats, Format format)
{
    z_stream stream {};
    // Without the extra 16 the stream has a zlib header, which is what HTTP calls deflate.
    const int bits = format == Gzip ? kWindowBits + kGzipHeader : kWindowBits;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, bits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out;
    bool ok = true;
    for (int i = 0; ok && i < repeats; ++i)
        ok = pack(stream, block, Z_NO_FLUSH, out);
    ok = ok && pack(stream, QByteArray(), Z_FINISH, out);
    // Needed after a failed pack too, since it frees the stream's memory.
    deflateEnd(&stream);
    return ok ? out : QByteArray();
}

HttpRoute CompressedBody::route(const QByteArray& block, int repeats, Format format, const QByteArray& contentType)
{
    HttpRoute answer = HttpRoute::text(make(block, repeats, format), contentType);
    answer.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray(format == Gzip ? "gzip" : "deflate")));
    return answer;
}

} // namespace TestSupport
