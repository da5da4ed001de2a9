#pragma once

#include "player/dialogs/appwebbrowser.h"
#include "qtextlib/qhttpext.h"

#include <QHash>
#include <QString>

class QAction;
class QNetworkRequest;

// The web view of the Google and YouTube pages. In the Google page it shows
// the program's search page, asks the search service for the web, video,
// blog and image results of a text itself and hands them to the page's
// script, which writes them as text and links; the page runs no script from
// outside. A followed link to a video's watch page opens a menu (the desktop
// browser, VLC, the video player, bookmarks); other links open in the
// desktop browser, or with openLinksHere in the view. GUI thread only.
class TreeGoogle : public AppWebBrowser
{
    Q_OBJECT
public:
    TreeGoogle(QWidget* parent, bool openLinksHere);

    // Loads the search page the first time; a text is searched once the
    // page is there. While it loads only the first text given is kept.
    void search(const QString& text, bool startNow);
    // Runs the page's search for the text and asks the service.
    virtual void startSearch(const QString& text);
    // The first call loads the search page.
    void enableStatusMessages() override;

protected:
    void onLoadStarted() override;
    void onLoadFinished(bool ok) override;
    void handleNavigation(const QUrl& url, bool& accept) override;

private slots:
    void slot_actionOpen();
    void slot_actionPlayer();
    void slot_actionVLCPlayer();
    void slot_actionBrowser();
    void slot_actionBookmark();
    void slot_downloadRequested(const QNetworkRequest& request);
    void slot_resultsFinished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    QAction* createAction(const QString& text, void (TreeGoogle::*slot)());
    // True when the user chose to open the video here.
    bool execVideoMenu();
    void askService(const QString& text);
    void showResults(const QString& area, const QString& answer);
    // A failed search writes the service and its reason in the area.
    void showFailure(const QString& area, const QString& error);
    void showMessage(const QString& area, const QString& text);

    QAction* m_openHereAction;
    QAction* m_browserAction;
    QAction* m_vlcAction;
    QAction* m_playerAction;
    QAction* m_bookmarkAction;
    QString m_searchText;
    QString m_videoUrl;
    const bool m_openLinksHere;
    QT_EXT::QHttpExt m_http;
    // The result area of each request of the running search.
    QHash<int, QString> m_pendingAreas;
};
