#pragma once

#include "player/panes/treewrapper.h"

class QString;

// The wrapper of a pane whose view also shows web pages.
class TreeWrapperBrowser : public TreeWrapper
{
    Q_OBJECT
public:
    explicit TreeWrapperBrowser(QObject* parent = nullptr);

    // Nothing without a view.
    void setUrl(const QString& url);
};
