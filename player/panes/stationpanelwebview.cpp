#include "player/panes/stationpanelwebview.h"

#include "qtextlib/webpage.h"

#include <QNetworkRequest>
#include <QWebFrame>

namespace {
const QString kStationCommandScheme = QStringLiteral("dravik");
}

// Connected after the base's own handler, so the link has reached the
// panel before the load is refused.
StationPanelWebView::StationPanelWebView(QWidget* parent)
    : AppWebBrowser(parent)
{
    if (auto* webPage = qobject_cast<QT_EXT::WebPage*>(page()))
        connect(webPage, &QT_EXT::WebPage::signal_acceptNavigationRequest, this,
                &StationPanelWebView::slot_keepCommandsOnPage);
}

void StationPanelWebView::handleNavigation(const QUrl&, bool&) {}

void StationPanelWebView::slot_keepCommandsOnPage(QWebFrame*, const QNetworkRequest& request,
                                                  QWebPage::NavigationType, bool& accept)
{
    if (request.url().scheme() == kStationCommandScheme)
        accept = false;
}
