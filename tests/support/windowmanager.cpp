/*
 * Starts openbox as a child process and reports success only once a check window is named on the
 * root, so a test does not go on while the manager is still starting. The destructor asks it to
 * end and kills it if it outlasts the wait.
 */
#include "tests/support/windowmanager.h"

#include <QGuiApplication>
#include <QX11Info>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/support/waitfor.h"

namespace TestSupport {

namespace {

constexpr int kStartTimeoutMs = 10000;

// A window manager that took the screen names its check window on the root.
bool managerRuns()
{
    Display* display = QX11Info::display();
    // True means the atom is not created by asking; None then shows that no client has used the
    // name on this display.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, QX11Info::appRootWindow(), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data);
    if (data)
        XFree(data);
    // A missing property also returns Success, with a count of 0, so the count decides.
    return status == Success && count == 1;
}

} // namespace

WindowManager::~WindowManager()
{
    if (m_openbox.state() == QProcess::NotRunning)
        return;
    m_openbox.terminate();
    if (!m_openbox.waitForFinished())
        m_openbox.kill();
}

bool WindowManager::start()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_openbox.waitForStarted())
        return false;
    return TestSupport::waitFor(managerRuns, kStartTimeoutMs);
}

} // namespace TestSupport
