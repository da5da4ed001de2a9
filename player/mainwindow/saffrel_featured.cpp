// The Featured Stations pane filled from the directory: a random pick by
// genre, tag or country, or the most liked stations.
#include "player/mainwindow/saffrel.h"

#include "player/panes/treefeaturedframe.h"
#include "player/panes/treefeaturedview.h"
#include "player/panes/treetabsframe.h"

TreeFeaturedView* Saffrel::featuredView() const
{
    auto* frame = qobject_cast<TreeFeaturedFrame*>(paneOfType(TreeTabsFrame::FeaturedPane));
    return frame ? frame->featuredView() : nullptr;
}

void Saffrel::showFeaturedList(const QString& name, const QString& group)
{
    TreeFeaturedView* view = featuredView();
    if (!view)
        return;
    view->setTexts(name, group);
    view->reloadSource(true);
    showPane(TreeTabsFrame::FeaturedPane, false);
}

void Saffrel::showFeaturedTop()
{
    TreeFeaturedView* view = featuredView();
    if (!view)
        return;
    view->loadPopular(true);
    showPane(TreeTabsFrame::FeaturedPane, false);
}
