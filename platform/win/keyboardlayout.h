#pragma once

#include <QChar>
#include <QString>

namespace Win {

// The keyboard as the hotkey code speaks of it: Windows virtual keys, scan
// codes and key names. Linux has no such numbering, so the layer answers for
// one fixed layout, the US one, whatever the desktop uses: the virtual key of
// a letter or digit is the same on every layout, and X11 finds the physical
// key for it when a hotkey is grabbed. Names follow the Linux desktop: the
// Windows key is "Super". All functions are pure and thread-safe.

// Virtual key to scan code (MapVirtualKey); 0 when the key has none.
int mapVirtualKey(int virtualKey);

// GetKeyNameText: the name of the key whose scan code stands in bits 16 to
// 23 of lParam, bit 24 marking an extended key; empty for an unknown code.
QString keyNameText(int lParam);

// VkKeyScan: the virtual key of the key that types the character in the low
// byte, the shift state it needs in the high byte (1 Shift); -1 when no key
// types it.
int vkKeyScan(QChar character);

// ToUnicode with no modifier held: what the key types; empty when nothing.
QString keyCharacter(int virtualKey);

// The X11 key symbol of a virtual key (its unshifted symbol); 0 when none.
unsigned long keySymbol(int virtualKey);

} // namespace Win
