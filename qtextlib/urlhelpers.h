#pragma once

#include <QString>

class QUrl;

namespace QT_EXT {

// An address as a log line may show it: scheme, host, port and path. User
// info, query and fragment are dropped, since sign-in requests carry
// credentials and digests there.
QString addressForLog(const QUrl& url);
// The same for an address held as text, read in QUrl's tolerant mode.
QString addressForLog(const QString& address);
// True for an address starting "http://" or "https://" (case sensitive);
// anything else is taken as a file path.
bool isWebAddress(const QString& source);
// A service's base address as the settings give it, trimmed; a host typed
// without scheme is an http address.
QString withHttpScheme(const QString& url);
// The value of a request's "Host" header: the host, with the port when the
// address names one.
QString hostHeader(const QUrl& url);

} // namespace QT_EXT
