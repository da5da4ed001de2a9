#include "player/dialogs/appwebbrowserpage.h"

#include "player/dialogs/appwebbrowser.h"

#include <QWebSettings>

AppWebBrowserPage::AppWebBrowserPage(QObject* parent)
    : QT_EXT::WebPage(parent)
{
    setNetworkAccessManager(webNetworkAccessManager());
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
}
