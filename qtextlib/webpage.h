#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QWebPage>

class QNetworkReply;
class QWebFrame;

namespace QT_EXT {

// The page behind the web views: may present its own User-Agent, lets its
// owner refuse clicked links (and what a derived page offers it), and hands over content WebKit cannot show.
// GUI thread only.
class WebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit WebPage(QObject* parent = nullptr);

    void setUserAgent(const QString& agent) { m_userAgent = agent; }
    // A page that cannot be reached shows a page of the program's in its
    // place: the service by this name (else the address's host) could not
    // be reached, the network's reason, and what the user can do. The
    // engine's own page names an error number only, wider than a pane.
    void setServiceName(const QString& name) { m_service = name; }
    bool supportsExtension(Extension extension) const override;
    bool extension(Extension extension, const ExtensionOption* option, ExtensionReturn* output) override;

signals:
    // A receiver sets `accept` to false to refuse the navigation.
    void signal_acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                        QWebPage::NavigationType type, bool& accept);

public slots:
    void slot_unsupportedContent(QNetworkReply* reply);

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;
    QString userAgentForUrl(const QUrl& url) const override;
    // Whether the owner sees this navigation before it loads: clicked links.
    virtual bool isOfferedToOwner(const QNetworkRequest& request, NavigationType type) const;

private:
    QString unreachablePage(const QUrl& url, const QString& reason) const;

    QString m_userAgent;
    QString m_service;
};

} // namespace QT_EXT
