#pragma once

#include <QtGlobal>

// The ports an address without one means.
namespace WebPorts {

constexpr quint16 kHttpPort = 80;
constexpr quint16 kHttpsPort = 443;

} // namespace WebPorts
