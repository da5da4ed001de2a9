#pragma once

namespace QT_BASS {

// Common root of the directory lookup records and the list rows, so that an
// owner can delete any of them through this pointer.
class Object
{
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;
};

} // namespace QT_BASS
