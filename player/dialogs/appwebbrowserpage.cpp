#include "player/dialogs/appwebbrowserpage.h"

#include "player/dialogs/appwebbrowser.h"
#include "player/storage/appsettings.h"

#include <QWebSettings>

AppWebBrowserPage::AppWebBrowserPage(QObject* parent)
    : QT_EXT::WebPage(parent)
{
    setNetworkAccessManager(webNetworkAccessManager());
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
}

QString AppWebBrowserPage::artistAddress()
{
    return AppSettings::instance().webSiteUrl(QStringLiteral("/?artist="));
}

// Only an address that begins with the artist address counts: another
// site may carry it in its query.
bool AppWebBrowserPage::isOfferedToOwner(const QNetworkRequest& request, NavigationType type) const
{
    return QT_EXT::WebPage::isOfferedToOwner(request, type)
        || request.url().toString().startsWith(artistAddress());
}
