#pragma once

#include <QPoint>
#include <QRect>
#include <QProcess>

namespace TestSupport {

// A real notification area on the test's X display: Debian's trayer,
// started by the test and stopped when the object dies. It also clicks
// like a user, through the X server (XTest), so that the click reaches
// the tray icon the way a desktop's would.
class TrayHost
{
public:
    TrayHost() = default;
    ~TrayHost();

    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    // False when trayer is missing, there is no X display, or no
    // notification area appears within a few seconds.
    bool start();
    // Left button clicks at a point of the screen: one, or two in a row.
    static void click(const QPoint& global, int clicks);
    // Where the host put the program's tray icon on the screen, asked of
    // the X server (Qt knows only the icon's place inside the host); empty
    // when no icon is embedded.
    static QRect iconArea();
    // The icon's area once the host has placed it (not at the screen's
    // corner, and still there a moment later); empty when that takes
    // longer than the time-out.
    static QRect settledIconArea(int timeoutMs = 20000);

private:
    QProcess m_trayer;
};

} // namespace TestSupport
