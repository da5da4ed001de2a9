#pragma once

#include <QList>

namespace TestSupport {

// Presses and releases a key (an X key symbol) with the modifiers held, as
// the user would at the X display the application uses (XTest).
void pressX11Key(const QList<unsigned long>& modifiers, unsigned long key);

} // namespace TestSupport
