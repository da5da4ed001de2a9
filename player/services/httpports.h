#pragma once

#include <QtGlobal>

// The ports an address without one is reached on.
inline constexpr quint16 kHttpPort = 80;
inline constexpr quint16 kHttpsPort = 443;
