#pragma once

#include "qtextlib/webbrowser.h"

#include <QLabel>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QWheelEvent;

// The program's HTML view on an AppWebBrowserPage. Load progress, and once
// enabled the page's status messages and hovered links, are shown in a
// label of the owner's choosing, else in the main window's status bar. Its
// load and link signals are the base's; a load the program starts itself
// (setLoading) announces no start. Wheel turns end here, scrolled or not,
// so that the pane behind never scrolls with the page. GUI thread only.
class AppWebBrowser : public QT_EXT::WebBrowser
{
    Q_OBJECT
public:
    explicit AppWebBrowser(QWidget* parent = nullptr);
    ~AppWebBrowser() override;

    // The label belongs to the owner.
    void setStatusLabel(QLabel* label) { m_statusLabel = label; }
    // True from the end of a load to the start of the next.
    bool isPageLoaded() const { return isLoadFinished(); }
    // The next load starts without signal_PageLoadStarted.
    void setLoading();

public slots:
    void slot_loadProgress(int percent);

protected:
    void onLoadStarted() override;
    void onLoadFinished(bool ok) override;
    void showStatusMessage(const QString& text) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QLabel> m_statusLabel;
    bool m_programLoad = false;
};

// The manager every web page shares, with one cookie jar and one disk cache.
QNetworkAccessManager* webNetworkAccessManager();
