#pragma once

#include "qtextlib/slideposition.h"

#include <QList>
#include <QVector>

// One field of every slide of a side, nearest first.
inline QList<int> indexes(const QVector<SlidePosition>& slides)
{
    QList<int> result;
    for (const SlidePosition& slide : slides)
        result << slide.index;
    return result;
}

inline QList<int> blends(const QVector<SlidePosition>& slides)
{
    QList<int> result;
    for (const SlidePosition& slide : slides)
        result << slide.blend;
    return result;
}
