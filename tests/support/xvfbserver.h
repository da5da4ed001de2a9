#pragma once

#include <QString>

#include <sys/types.h>

namespace TestSupport {

// A private X server for tests that need a real display: Xvfb on a display
// number it picks itself, stopped when the object dies. Started before the
// application object, so it uses no Qt event machinery.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when Xvfb is missing or does not come up within a few seconds.
    // The screen is Xvfb's "-screen 0" value, width x height x depth.
    bool start(const char* screen = "1280x1024x24");
    // ":N" once started.
    QString display() const { return m_display; }

private:
    void stop();

    pid_t m_pid = -1;
    QString m_display;
};

} // namespace TestSupport
