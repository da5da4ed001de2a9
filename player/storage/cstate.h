#pragma once

#include <QString>

namespace NS_COUNTRIES {

// A state or province of a country with a states section.
struct CState
{
    QString code; // "AL"
    QString name; // "Alabama"
};

} // namespace NS_COUNTRIES
