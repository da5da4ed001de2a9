#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QWebElement>
#include <QWebPage>
#include <QWebView>

class QContextMenuEvent;
class QLabel;
class QNetworkReply;
class QWebFrame;
class QWheelEvent;

namespace QT_EXT {

// The embeddable web view: a status overlay in the bottom-left corner (load
// state and, once enabled, hovered links), optional busy cursor and load
// signals, text zoom with Ctrl and the wheel, a short context menu, and
// downloads handed to the owner through signals. Derived views take over
// link handling through the virtual hooks. GUI thread only.
class WebBrowser : public QWebView
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Runs once. Without a page a WebPage of the view's own is used; every
    // page goes through the process-wide network manager. The navigations a
    // WebPage asks about go through handleNavigation and signal_linkClicked.
    virtual void init(QWebPage* page = nullptr, bool pluginsEnabled = false, bool javaScriptCanOpenWindows = false);
    bool isInitialised() const { return m_initialised; }
    void setPluginsEnabled(bool enabled);
    // The page must be a WebPage.
    void setUserAgent(const QString& agent);
    void setUrlText(const QString& text);
    QString urlText() const { return m_urlText; }
    // After each load the page hands every clicked link to the view.
    void setDelegateLinks(bool delegate) { m_delegateLinks = delegate; }
    void enableLoadSignals(bool on = true) { m_loadSignals = on; }
    // After init: from now on hovered links and the page's status messages
    // go to showStatusMessage. Views that fill themselves on demand start
    // here, the first time.
    virtual void enableStatusMessages();
    bool areStatusMessagesEnabled() const { return m_statusMessages; }
    void setBusyCursor(bool busy) { m_busyCursor = busy; }
    void setProcessEvents(bool process) { m_processEvents = process; }
    bool isLoading() const { return m_loading; }
    bool isLoadFinished() const { return m_loadFinished; }
    void stop();

    // Null when there is no document.
    QWebElement documentElement() const;
    bool runJavaScript(const QString& script);
    void blurFocusedLink();
    // An empty text hides the overlay; a time-out of 0 keeps it shown.
    void showStatusText(const QString& text, int timeoutMs);
    QLabel* statusLabel() const { return m_statusLabel; }

signals:
    // Emitted for each link the view lets through; a receiver that clears
    // accept keeps the page where it is.
    void signal_linkClicked(const QUrl& url, bool& accept);
    void signal_PageLoadStarted(QT_EXT::WebBrowser* view);
    void signal_PageLoadFinished(QT_EXT::WebBrowser* view);
    void signal_downloadRequested(const QNetworkRequest& request);
    // The receiver owns nothing: the reply is deleted later by the view.
    void signal_downloadAttachment(QNetworkReply* reply, qulonglong size, const QString& fileName);

public slots:
    void slot_clearStatusBar();
    void slot_acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                      QWebPage::NavigationType type, bool& accept);
    void slot_LoadStarted();
    void slot_LoadFinished(bool ok);
    void slot_LinkClicked(const QUrl& url);
    void slot_Cancel();
    void slot_StatusBarMessage(const QString& text);
    void slot_linkHovered(const QString& link, const QString& title, const QString& textContent);
    void slot_startDownload(const QNetworkRequest& request);
    void slot_startDownload(QNetworkReply* reply);

protected:
    virtual void onLoadStarted();
    virtual void onLoadFinished(bool ok);
    // Sets accept to false to keep the view from following the link.
    virtual void handleNavigation(const QUrl& url, bool& accept);
    virtual void showStatusMessage(const QString& text);

    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QLabel* m_statusLabel;
    QString m_urlText;
    bool m_delegateLinks = false;
    bool m_initialised = false;
    bool m_loadFinished = false;
    bool m_loading = false;
    bool m_loadSignals = false;
    bool m_busyCursor = false;
    bool m_processEvents = false;
    bool m_statusMessages = false;
};

} // namespace QT_EXT
