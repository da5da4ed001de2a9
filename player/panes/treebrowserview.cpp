#include "player/panes/treebrowserview.h"

#include "player/storage/htmlpagehead.h"

#include <QUrl>
#include <QWebSettings>

TreeBrowserView::TreeBrowserView(QWidget* parent)
    : AppWebBrowser(parent)
{
    settings()->setAttribute(QWebSettings::AutoLoadImages, false);
    settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
}

void TreeBrowserView::showBody(const QString& body)
{
    setLoading();
    setHtml(htmlPageHead(font()).replace(QLatin1String("{BODY}"), body), QUrl());
}
