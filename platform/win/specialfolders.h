#pragma once

#include <QString>

namespace Win {

// The special folders the program asks for, under their Windows numbers.
enum SpecialFolder : int {
    CSIDL_MYMUSIC = 13,
    CSIDL_MYVIDEO = 14,
    CSIDL_APPDATA = 26,
    CSIDL_INTERNET_CACHE = 32,
    CSIDL_PROGRAM_FILES = 38,
};

// The folder's path with "/" separators and no trailing one; empty for a
// number not listed above. On Linux: program files is the root of the
// installed tree the program runs from, empty for a build tree or an
// unpacked folder (installationFolder); application data the XDG config
// folder, music and videos the XDG user folders, the internet cache the XDG
// cache folder.
QString SHGetSpecialFolderPath(int csidl);

} // namespace Win
