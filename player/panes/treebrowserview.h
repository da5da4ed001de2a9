#pragma once

#include "player/dialogs/appwebbrowser.h"

#include <QList>
#include <QString>

class QAction;

// The web view of the Currently Playing and Websites panes: lyrics and
// artist pages, without pictures or scripts until browsing is enabled. A
// lyrics wiki page is replaced by its words alone on the program's plain
// page. A clicked link offers to open here, in the desktop browser or as a
// radio station; only web links open anywhere. GUI thread only.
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
    const QList<QAction*>& linkActions() const { return m_linkActions; }

signals:
    // A link the user played as a radio station.
    void signal_saveLink(const QUrl& url);

public slots:
    void slot_setHtml();

protected:
    void onLoadStarted() override;
    void onLoadFinished(bool ok) override;
    void handleNavigation(const QUrl& url, bool& accept) override;
    void showStatusMessage(const QString& text) override;

private:
    void createLinkActions();
    void setBusy(bool busy);
    QString plainPage(const QString& body) const;
    // The songs of a track list page go to the Playlist pane.
    void addPageTracksToPlaylist();
    // False when the user cancels the question.
    bool showElementText();
    void runLinkMenu(const QUrl& url, bool& accept);

    QList<QAction*> m_linkActions;
    QString m_pendingHtml;
    // One busy cursor however many loads overlap.
    bool m_busy = false;
    bool m_browsingEnabled = false;
};
