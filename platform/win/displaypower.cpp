#include "platform/win/displaypower.h"

#include "platform/win/logcategories.h"

#include <QX11Info>

#include <optional>
#include <utility>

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

// Whether DPMS was enabled before the display-off key enabled it to force
// the level; empty while the display is not off by our hand.
std::optional<bool> s_enabledBeforeOff;

bool isDpmsEnabled(Display* display)
{
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    DPMSInfo(display, &level, &enabled);
    return enabled;
}

// Forcing a level needs DPMS enabled.
bool displayOff(Display* display)
{
    if (!s_enabledBeforeOff)
        s_enabledBeforeOff = isDpmsEnabled(display);
    DPMSEnable(display);
    return DPMSForceLevel(display, DPMSModeOff);
}

// A user who had switched DPMS off (a presentation, a video) gets it off
// again; with DPMS off the server keeps the display on already.
bool displayOn(Display* display)
{
    const std::optional<bool> before = std::exchange(s_enabledBeforeOff, std::nullopt);
    if (!isDpmsEnabled(display))
        return true;
    const bool taken = DPMSForceLevel(display, DPMSModeOn);
    if (before && !*before)
        DPMSDisable(display);
    return taken;
}

} // namespace

bool hasDisplayPowerControl()
{
    return dpmsDisplay() != nullptr;
}

bool setDisplayPower(bool on)
{
    Display* display = dpmsDisplay();
    if (!display) {
        qCDebug(lcPlatform) << "Win::setDisplayPower no DPMS";
        return false;
    }
    const bool taken = on ? displayOn(display) : displayOff(display);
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
