#pragma once

#include <QUrl>

// The port a web address names, else its scheme's usual one.
inline quint16 webPort(const QUrl& url)
{
    return quint16(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}
