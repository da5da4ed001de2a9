#pragma once

#include <QByteArray>
#include <QUrl>

// Fetches a cover picture from an http or https address on the calling
// (worker) thread, which it holds until the answer or the limits end it:
// 15 s, 10 MB, redirects to http and https only.
class CoverDownload
{
public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

    static bool isWebAddress(const QUrl& url);
    // The body of a successful answer; empty on any failure.
    static QByteArray fetch(const QUrl& url);
};
