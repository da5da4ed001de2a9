#include "player/services/httplogo.h"

#include "player/storage/appsettings.h"

#include <QUrl>

namespace {

const QString kResourceImages = QStringLiteral(":/Saffrel/Resources/");

} // namespace

HttpLogo::HttpLogo(QObject* parent)
    : QObject(parent)
{
}

QString HttpLogo::localLogoPath(const QString& url)
{
    if (url.isEmpty() || url.contains(kResourceImages))
        return url;
    return cacheFilePath(QUrl(url));
}

// The name comes from a station's address: cleaned like any outside file
// name, so that a segment such as ".." cannot leave the Logos folder.
QString HttpLogo::cacheFilePath(const QUrl& url)
{
    QString name = url.path();
    const int lastSlash = name.lastIndexOf(QLatin1Char('/'));
    if (lastSlash > 0)
        name = name.mid(lastSlash + 1);
    name.remove(QLatin1Char('/'));
    AppSettings::validFileName(name);
    return AppSettings::instance().logoFilePath(name);
}
