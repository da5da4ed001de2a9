#pragma once

#include "player/panes/treerefreshbrowserframe.h"

class AppWebBrowser;

// The Keyboard pane: the page of keyboard shortcuts, made and loaded on the
// first activation, its texts put in after every load. GUI thread only.
class TreeHelpFrame : public TreeRefreshBrowserFrame
{
    Q_OBJECT
public:
    explicit TreeHelpFrame(QWidget* parent = nullptr);

    // Null until the pane's first activation.
    QWidget* browser() const override;
    // Makes the view when it does not exist yet.
    AppWebBrowser* view();
    void initPane() override;

private slots:
    // Fills the page's texts after each load.
    void slot_fillPageTexts();

private:
    AppWebBrowser* m_view = nullptr;
    bool m_pageRequested = false;
};
