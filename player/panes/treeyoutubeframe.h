#pragma once

#include "player/panes/treerefreshbrowserframe.h"

#include <QString>

class TreeGoogle;

// The YouTube page of the Websites pane: the video site's own pages, its
// home page or its results for the playing song or a text the window
// hands over, in the web search view that follows links in place. A
// video link opens the view's menu with "Open here" first. The page fills
// itself the first time it is shown. GUI thread only.
class TreeYouTubeFrame : public TreeRefreshBrowserFrame
{
    Q_OBJECT
public:
    explicit TreeYouTubeFrame(QWidget* parent);

    // Prepares the pane without loading a page.
    void initPane() override;
    // The first call fills the page; later ones do nothing.
    void loadOnce();
    bool isShown() const { return m_shown; }
    // The playing song; with Ctrl held, the text asked for (nothing when
    // the question is cancelled).
    void refresh() override;
    // The site's results of the text, its home page for an empty text;
    // the same text again loads nothing. The flag has no effect here.
    void search(const QString& text, bool startNow);

    // Made at its first use: the first web view of a run starts the web
    // engine, which the pane's construction at the window's start must not.
    TreeGoogle* view();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
    QString m_lastQuery;
    TreeGoogle* m_view = nullptr;
};
