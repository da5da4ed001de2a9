#pragma once

#include <QtGlobal>

namespace QT_BASS {

// Common root of the directory lookup records and the list rows, so that an
// owner can delete any of them through this pointer. The mark is a number
// the users give a meaning of their own (a list's loaded mark of a node).
class Object
{
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    qint32 mark() const { return m_mark; }
    void setMark(qint32 mark) { m_mark = mark; }

private:
    qint32 m_mark = 0;
};

} // namespace QT_BASS
