#include "platform/win/displaypower.h"

#include "platform/win/logcategories.h"

#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace Win {

namespace {

Display* dpmsDisplay()
{
    if (!QX11Info::isPlatformX11())
        return nullptr;
    Display* display = QX11Info::display();
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display))
        return nullptr;
    return display;
}

} // namespace

bool hasDisplayPowerControl()
{
    return dpmsDisplay() != nullptr;
}

// Forcing a level needs DPMS enabled; the server keeps it enabled afterwards,
// as the desktop's own screen saver does.
bool setDisplayPower(bool on)
{
    Display* display = dpmsDisplay();
    if (!display) {
        qCDebug(lcPlatform) << "Win::setDisplayPower no DPMS";
        return false;
    }
    DPMSEnable(display);
    const bool taken = DPMSForceLevel(display, on ? DPMSModeOn : DPMSModeOff);
    XFlush(display);
    return taken;
}

bool isDisplayOn()
{
    Display* display = dpmsDisplay();
    if (!display)
        return true;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    DPMSInfo(display, &level, &enabled);
    return !enabled || level == DPMSModeOn;
}

} // namespace Win
