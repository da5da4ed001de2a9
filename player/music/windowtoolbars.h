#pragma once

#include <QList>

class QAction;
class QDropEvent;
class QToolBar;
class QWidget;

// The window's station tool bars as the dialogs that edit them ask for
// them. GUI thread only.
class WindowToolBars
{
public:
    // The window that runs (AppWindow), null while none does.
    static WindowToolBars* instance();

    // The station tool bars, in the order the window keeps them.
    virtual void getToolBars(QList<QToolBar*>& list) const = 0;
    // Whether a station tool bar holds the action; false for null.
    virtual bool isActionOnToolBar(QAction* action) const = 0;
    virtual void removeActionFromToolBars(QAction* action) = 0;
    // The tool bar customisation; true when the user accepted it.
    virtual bool showToolBarDialog(QWidget* parent) = 0;
    // A drop on a station tool bar, at a point of the window; true when
    // the window took it.
    virtual bool takeDrop(QDropEvent* event)
    {
        Q_UNUSED(event)
        return false;
    }

protected:
    WindowToolBars() = default;
    ~WindowToolBars() = default;
    WindowToolBars(const WindowToolBars&) = delete;
    WindowToolBars& operator=(const WindowToolBars&) = delete;
};
