#pragma once

#include <QString>
#include <QtGlobal>

// The 101-multiplier text hash behind station, stream, track and schedule
// ids and cache file names. Stored files and peers hold its values, so the
// arithmetic must never change. Outside QT_EXT: every layer of the program
// calls them by these bare names.

// 0 for an empty text; otherwise h = h * 101 + v over the UTF-16 units with
// 32-bit wrap-around, v being the unit as a signed 8-bit value up to 0xFF
// and 0 above.
quint32 stringHash101(const QString& text);
// stringHash101 of the text's Latin-1 form ("?" for what Latin-1 lacks),
// cut at the first zero character.
quint32 asciiStringHash101(const QString& text);
