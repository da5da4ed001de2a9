#pragma once

#include "player/dialogs/appwebbrowser.h"

class QNetworkRequest;
class QWebFrame;

// The station page's view: every clicked link reaches signal_linkClicked
// with its accept flag as the page set it, so the panel decides alone.
// The view itself never loads a command address: there is no page there.
class StationPanelWebView : public AppWebBrowser
{
    Q_OBJECT
public:
    explicit StationPanelWebView(QWidget* parent = nullptr);

protected:
    void handleNavigation(const QUrl& url, bool& accept) override;

private slots:
    void slot_keepCommandsOnPage(QWebFrame* frame, const QNetworkRequest& request, QWebPage::NavigationType type,
                                 bool& accept);
};
