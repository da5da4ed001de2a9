#pragma once

#include <QProcess>

namespace TestSupport {

// A window manager on the test's X display, Debian's openbox, so that
// windows get the frames and title bars a desktop gives them; started by
// the test and stopped when the object dies.
class WindowManager
{
public:
    WindowManager() = default;
    ~WindowManager();

    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False without an X display, without openbox, or when it does not
    // take the screen within a few seconds.
    bool start();

private:
    QProcess m_openbox;
};

} // namespace TestSupport
