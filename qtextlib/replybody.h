#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QNetworkReply;
class QNetworkRequest;

namespace QT_EXT {

// The body of a reply read into memory, up to a limit: a page or an answer
// of a few megabytes, a picture of some more. Left to itself, Qt inflates a
// compressed body a whole read at a time and without any limit (a
// megabyte of gzip can hold a gigabyte), so the request names the
// encodings itself and the body is inflated here, a slice at a time,
// counted as it grows. Past its limit, or when it does not inflate, the
// body stops growing and says why.
//
// Belongs to the thread of its reply.
class ReplyBody
{
public:
    // Pages, lists and other answers read as text.
    static constexpr qint64 kMostTextBytes = 8 * 1024 * 1024;
    // Pictures and other answers read as bytes.
    static constexpr qint64 kMostBinaryBytes = 32 * 1024 * 1024;

    explicit ReplyBody(qint64 mostBytes);
    ~ReplyBody();
    ReplyBody(const ReplyBody&) = delete;
    ReplyBody& operator=(const ReplyBody&) = delete;

    // Asks for the encodings this body inflates by itself; a request that
    // names its own encodings keeps them.
    static void prepare(QNetworkRequest& request);

    // Appends what the reply holds now, inflated as its Content-Encoding
    // says; false once the body failed (the reply is to be stopped then).
    bool read(QNetworkReply* reply);
    bool failed() const { return !m_error.isEmpty(); }
    // Why the body failed, for the user.
    QString errorText() const { return m_error; }
    QByteArray takeBytes();
    // Forgets the body and its failure: the next reply starts afresh.
    void clear();

private:
    struct Inflater;

    bool append(const char* bytes, qint64 size);
    bool inflate(const QByteArray& input);
    bool startInflating(QNetworkReply* reply);

    const qint64 m_mostBytes;
    QByteArray m_bytes;
    QString m_error;
    bool m_started = false;
    std::unique_ptr<Inflater> m_inflater; // null: the body comes as it is
};

} // namespace QT_EXT
