#pragma once

#include "bassqt/qtbassobject.h"

#include <QString>

namespace BASS {

// A radio network of the directory; lists skip networks without a name.
class Network : public QT_BASS::Object
{
public:
    void Clear() { m_name.clear(); }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    bool IsEmpty() const { return m_name.isEmpty(); }

private:
    QString m_name;
};

} // namespace BASS
