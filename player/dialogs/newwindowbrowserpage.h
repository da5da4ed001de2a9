#pragma once

#include <QWebPage>

class QNetworkReply;

// The page of a browser window that is never shown: it loads only the
// blank page a new window starts with and reports every other address it
// is asked for, so that the view that asked for the window can act on
// the address itself. GUI thread only.
class NewWindowBrowserPage : public QWebPage
{
    Q_OBJECT
public:
    explicit NewWindowBrowserPage(QObject* parent = nullptr);

signals:
    // The address the new window was to load, as the request gives it.
    void signal_newWindow(const QString& url);

public slots:
    // Shows the reply's address and headers; nothing is read or saved.
    void slot_unsupportedContent(QNetworkReply* reply);

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;
};
