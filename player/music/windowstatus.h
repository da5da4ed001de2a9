#pragma once

#include <QFont>
#include <QString>

class QWidget;

// What the floors below the main window show through it: the status bar,
// the busy state, the program's font and the parent of their prompts.
// GUI thread only.
class WindowStatus
{
public:
    // The window that runs (AppWindow), null while none does.
    static WindowStatus* instance();

    virtual void showStatusMessage(const QString& text, int milliseconds) = 0;
    // The status bar's own text again, after a passing message.
    virtual void showStatusText() = 0;
    // The program's font of HTML pages, menus and lists.
    virtual QFont applicationFont() const = 0;
    // The busy cursor and the cancel button while a request runs.
    virtual void showBusy(bool busy) { Q_UNUSED(busy) }
    // The parent of the prompts of the floors below.
    virtual QWidget* dialogParent() { return nullptr; }

protected:
    WindowStatus() = default;
    ~WindowStatus() = default;
    WindowStatus(const WindowStatus&) = delete;
    WindowStatus& operator=(const WindowStatus&) = delete;
};
