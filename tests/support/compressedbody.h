#pragma once

#include "tests/support/localhttpserver.h"

#include <QByteArray>

namespace TestSupport {

// A body as a server sends it compressed ("Content-Encoding: gzip" or
// "deflate"): `repeats` copies of `block`, packed as they are made, so that
// a small body that unpacks to gigabytes costs the test no more than one block.
class CompressedBody
{
public:
    enum Format { Gzip, Deflate };

    static QByteArray make(const QByteArray& block, int repeats, Format format);
    // A route that answers with such a body and names its encoding.
    static HttpRoute route(const QByteArray& block, int repeats, Format format,
                           const QByteArray& contentType = "text/plain");
};

} // namespace TestSupport
