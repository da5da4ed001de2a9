#pragma once

#include "player/panes/treerefreshbrowserframe.h"

#include <QString>

class AppWebBrowser;
class QUrl;

// The Last.fm page of the Websites pane: the Last.fm site in a web view,
// first the user's own page (the user name asked for once when none is
// stored), then the pages of tracks and artists the window asks for.
// Links to the site's track and artist pages offer to play, queue or
// search them, and a link to an artist's listening page plays the
// artist's station; links of other sites are followed. GUI thread only.
class TreeLastFMBrowserFrame : public TreeRefreshBrowserFrame
{
    Q_OBJECT
public:
    explicit TreeLastFMBrowserFrame(QWidget* parent);

    // The first one opens the start page.
    void initPane() override;
    // The music page of the artist, or of the track for "artist - title".
    void showTrackPage(const QString& text);

    // Made at its first use: the first web view of a run starts the web
    // engine, which the pane's construction at the window's start must not.
    AppWebBrowser* view();

protected slots:
    void slot_linkClicked(const QUrl& url, bool& accept);
    void slot_LoadFinished(bool ok);

private:
    void openPage(const QString& path);
    // A user name asked for is stored with an empty password.
    QString userName(bool askWhenNone);
    bool isSitePage(const QUrl& url) const;
    void playArtistStation(const QString& artist);
    // The index of the chosen entry among the menu's entries and
    // separators; -1 when the menu was dismissed.
    int execLinkMenu(const QString& first, const QString& second);
    // Whether the link is followed after the menu.
    bool execTrackMenu(const QString& track);
    bool execArtistMenu(const QString& artist);

    AppWebBrowser* m_view = nullptr;
};
