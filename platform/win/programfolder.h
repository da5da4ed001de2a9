#pragma once

#include <QString>

namespace Win {

// Environment variable that, when set, replaces the folder of the executable.
// Tests use it to try installed and portable layouts without moving binaries.
inline constexpr char kProgramFolderVariable[] = "VELMORA_PROGRAM_FOLDER";

// The folder the running program was started from, with "/" separators.
QString programFolder();

} // namespace Win
