#pragma once

#include "player/panes/treebaseframe.h"

class QLabel;
class TreeBrowserInfo;
class TreeBrowserView;

// The Currently Playing pane: the information bar of the playing track on
// the left, a page with a title bar on the right whose web view shows what
// the bar asks for. GUI thread only.
class TreeBrowserFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeBrowserFrame(QWidget* parent = nullptr);

    // Made on first use: the first web view of a run starts the whole web
    // engine, too slow for the window's start, which makes every pane.
    TreeBrowserView* view();
    TreeBrowserInfo* info() const { return m_info; }
    TreeBaseFrame* pageFrame() const { return m_pageFrame; }
    QLabel* infoLabel() const;
    void setTrackText(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TreeBrowserView* m_view = nullptr;
    TreeBaseFrame* m_pageFrame = nullptr;
    TreeBrowserInfo* m_info = nullptr;
};
