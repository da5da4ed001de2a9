/*
 * Adds loading an address into the pane's view to the common wrapper.
 */
#include "player/panes/treewrapperbrowser.h"

#include "player/panes/treestationview.h"

#include <QUrl>

TreeWrapperBrowser::TreeWrapperBrowser(QObject* parent)
    : TreeWrapper(parent)
{
}

void TreeWrapperBrowser::setUrl(const QString& url)
{
    if (view())
        view()->load(QUrl(url));
}
