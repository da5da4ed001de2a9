/*
 * Registers itself as the handler of each given scheme; QDesktopServices then calls the slot
 * open() by its name, and the address is appended to opened.
 */
#include "tests/support/urlcatcher.h"

#include <QDesktopServices>

namespace TestSupport {

UrlCatcher::UrlCatcher(const QStringList& schemes)
    : m_schemes(schemes)
{
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString& scheme : qAsConst(m_schemes))
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl& url)
{
    opened << url;
}

} // namespace TestSupport
