#pragma once

#include <QQueue>
#include <QUrl>
#include <QWebPage>

// The page object of Corvane's views: passes codes posted to it as
// NotifyEvent on, each 500 ms after it came, in order; and keeps the view
// on its own pages: a link to another address opens in the desktop
// browser (http and https only) instead.
class AppBrowserPage : public QWebPage
{
    Q_OBJECT
public:
    explicit AppBrowserPage(QObject* parent = nullptr);

    // The address the page's own documents begin with.
    void setPagesUrl(const QString& pagesUrl) { m_pagesUrl = pagesUrl; }
    bool isOwnPage(const QUrl& url) const;

    bool event(QEvent* event) override;

signals:
    void signal_NotifyServer(uint code);

public slots:
    void slot_NotifyServer();

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;

private:
    QString m_pagesUrl;
    QQueue<uint> m_codes;
};
