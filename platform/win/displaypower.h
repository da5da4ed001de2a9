#pragma once

namespace Win {

// The display's power through X's DPMS extension. Where the server does not
// offer it (or there is no X display) nothing happens. Switching the display
// off enables DPMS; switching it on again puts back the state it found.
// True when the server took the level. GUI thread only.
bool setDisplayPower(bool on);
// Whether the server offers DPMS at all.
bool hasDisplayPowerControl();
// The level the server reports: true while the display is on.
bool isDisplayOn();

} // namespace Win
