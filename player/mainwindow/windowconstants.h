#pragma once

#include <QString>

// Values several parts of the main window share.
namespace WindowConstants {

// Where the window's pictures are compiled in.
inline const QString kResources = QStringLiteral(":/Saffrel/Resources/");
// The favourites database's save mode: insert or update, the play count kept.
constexpr int kSaveWithUpdate = 1;
// The longest station name a menu entry shows.
constexpr int kMenuTextLength = 50;

} // namespace WindowConstants
