#pragma once

class QWidget;

namespace Win {

// Asks the window manager to activate the window even when another program
// has the focus (SetForegroundWindow after attaching to the foreground
// thread's input): an EWMH activation request sent as a pager would send
// it, which focus-stealing prevention lets through. False where there is no
// X display or the window has no native window yet.
bool setForegroundWindow(QWidget* window);

} // namespace Win
