/*
 * Stateless helpers that bring addresses into the form a log line, a request or a file-or-web
 * decision needs.
 */
#include "qtextlib/urlhelpers.h"

#include <QUrl>

namespace QT_EXT {

QString addressForLog(const QUrl& url)
{
    if (!url.isValid())
        return QStringLiteral("<invalid address>");
    // A blank stays encoded, so that the address is one word of the line.
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::EncodeSpaces);
}

QString addressForLog(const QString& address)
{
    return addressForLog(QUrl(address));
}

bool isWebAddress(const QString& source)
{
    return source.startsWith(QLatin1String("http://")) || source.startsWith(QLatin1String("https://"));
}

QString withHttpScheme(const QString& url)
{
    const QString trimmed = url.trimmed();
    return trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("http://") + trimmed;
}

QString hostHeader(const QUrl& url)
{
    return url.port() < 0 ? url.host() : url.host() + QLatin1Char(':') + QString::number(url.port());
}

} // namespace QT_EXT
