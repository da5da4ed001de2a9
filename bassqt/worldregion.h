#pragma once

#include "bassqt/qtbassobject.h"

#include <QString>

namespace BASS {

// A world region, named as in the countries file.
class WorldRegion : public QT_BASS::Object
{
public:
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

} // namespace BASS
