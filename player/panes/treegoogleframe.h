#pragma once

#include "player/panes/treerefreshbrowserframe.h"

class TreeGoogle;

// The Google page of the Websites pane: the web search view searching the
// playing song, a text the user types or one the window hands over.
// Ordinary result links open in the desktop browser, video links the
// view's menu. The search page loads at the first initialisation. GUI
// thread only.
class TreeGoogleFrame : public TreeRefreshBrowserFrame
{
    Q_OBJECT
public:
    explicit TreeGoogleFrame(QWidget* parent);

    // The first one loads the search page.
    void initPane() override;
    // The playing song; with Ctrl held, or nothing playing, the text asked for.
    void refresh() override;
    void search(const QString& text, bool startNow);

    // Made at its first use: the first web view of a run starts the web
    // engine, which the pane's construction at the window's start must not.
    TreeGoogle* view();

signals:
    // The window's video download; this page has no command that sends it.
    void signal_downloadVideo(const QString& address);

private:
    TreeGoogle* m_view = nullptr;
};
