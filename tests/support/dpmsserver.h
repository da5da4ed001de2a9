#pragma once

#include <QString>

namespace TestSupport {

// Why the display-power tests cannot run here: no X server, or one that
// offers no DPMS (Xvfb does not); empty when they can.
QString missingDpms();

} // namespace TestSupport
