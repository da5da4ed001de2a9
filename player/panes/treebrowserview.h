#pragma once

#include "player/dialogs/appwebbrowser.h"

#include <QString>

// The web view of the Currently Playing pane: lyrics and artist pages,
// without pictures or scripts. A lyrics wiki page is replaced by its words
// alone on the program's plain page. GUI thread only.
class TreeBrowserView : public AppWebBrowser
{
    Q_OBJECT
public:
    explicit TreeBrowserView(QWidget* parent = nullptr);
    ~TreeBrowserView() override;

    // The body inside the program's plain page, loaded without a start
    // report.
    void showBody(const QString& body);
    // A view for browsing outside sites: scripts and pictures on, the
    // page's status messages shown. Done once.
    bool isBrowsingEnabled() const { return m_browsingEnabled; }
    void enableBrowsing(bool pluginsEnabled);

public slots:
    void slot_setHtml();

protected:
    void onLoadStarted() override;
    void onLoadFinished(bool ok) override;

private:
    void setBusy(bool busy);
    QString plainPage(const QString& body) const;

    QString m_pendingHtml;
    // One busy cursor however many loads overlap.
    bool m_busy = false;
    bool m_browsingEnabled = false;
};
