#pragma once

#include "player/panes/treerefreshbrowserframe.h"

class AppWebBrowser;

// The Keyboard pane: the page of keyboard shortcuts, loaded on the first
// activation, its texts put in after every load. GUI thread only.
class TreeHelpFrame : public TreeRefreshBrowserFrame
{
    Q_OBJECT
public:
    explicit TreeHelpFrame(QWidget* parent = nullptr);

    QWidget* browser() const override;
    AppWebBrowser* view() const { return m_view; }
    void initPane() override;

public slots:
    // Fills the page's texts.
    void slot_PageLoadFinished(QT_EXT::WebBrowser* view);

private:
    AppWebBrowser* m_view;
    bool m_pageRequested = false;
};
