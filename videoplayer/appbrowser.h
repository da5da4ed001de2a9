#pragma once

#include "qtextlib/webbrowser.h"

#include <QStringList>

class AppBrowserPage;

// The web view of Corvane's pages: exposes itself to its page as
// "AppBrowserEvents" (only to pages of its own folder), queues script
// calls until the page has loaded and runs them a second after the load,
// and reports load progress and readiness. GUI thread only.
class AppBrowser : public QT_EXT::WebBrowser
{
    Q_OBJECT
    Q_PROPERTY(QString json READ json WRITE setJson)
    Q_PROPERTY(QString html READ html WRITE setHtml)
public:
    static const QString kBridgeName;

    explicit AppBrowser(QWidget* parent = nullptr);
    ~AppBrowser() override;

    // Runs the script now when the page is ready, else after its load.
    void runJavaScript(const QString& script);
    // A text as a script literal: quotes, backslashes and line breaks
    // escaped, so the text can never end the literal.
    static QString scriptString(const QString& text);

    bool isPageReady() const { return m_pageReady; }
    bool isPageRequested() const { return m_pageRequested; }
    void setPageRequested(bool requested) { m_pageRequested = requested; }
    // Loads the page; the bridge is given to the documents under its folder.
    void setPageUrl(const QUrl& url);

    QString json() const { return m_json; }
    void setJson(const QString& json) { m_json = json; }
    QString html() const { return m_html; }
    void setHtml(const QString& html) { m_html = html; }

signals:
    void signal_NotifyServer(uint code);
    void signal_loadProgress(const QString& text);
    void signal_browserReady();

public slots:
    void slot_NotifyServer(uint code);
    void slot_loadProgress(int percent);
    void slot_connectEvents();
    void slot_execJavaScripts();

protected:
    void onLoadStarted() override;
    void onLoadFinished(bool ok) override;

    bool m_showLoadProgress = true;

private:
    AppBrowserPage* m_page;
    QString m_json;
    QString m_html;
    bool m_pageReady = false;
    bool m_pageRequested = false;
    bool m_eventsConnected = false;
    QStringList m_scripts;
};
