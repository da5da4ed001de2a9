#pragma once

#include <QWebView>

class NewWindowBrowserPage;

// The window a view hands the web engine when a page asks for a new
// browser window: kept unseen, its page reports the address the window
// was to load instead of loading it. GUI thread only.
class NewBrowserWindow : public QWebView
{
    Q_OBJECT
public:
    explicit NewBrowserWindow(QWidget* parent = nullptr);

    NewWindowBrowserPage* windowPage() const { return m_page; }

private:
    NewWindowBrowserPage* m_page;
};
