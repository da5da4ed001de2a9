#pragma once

#include <QString>

namespace Win {

// Environment variable that, when set, replaces the folder of the executable.
// Tests use it to try installed and portable layouts without moving binaries.
inline constexpr char kProgramFolderVariable[] = "VELMORA_PROGRAM_FOLDER";

// The folder the running program was started from, with "/" separators.
QString programFolder();

// The root of the installed tree a program folder belongs to: its parent,
// when the folder is named "bin" and "share/velmora" lies beside it (the
// layout `cmake --install` makes, wherever the tree was put or moved).
// Empty for a build tree or an unpacked folder.
QString installationFolder(const QString& programFolder);

// Where the files shipped with the program lie (database templates, encoder
// stand-ins): "share/velmora" of an installed tree, else the program folder.
QString shippedFilesFolder(const QString& programFolder);

} // namespace Win
