#pragma once

#include "bassqt/qtbassobject.h"

#include <QIcon>
#include <QString>

namespace BASS {

// A country of the directory: its English name, its code from the
// countries file and its flag.
class Country : public QT_BASS::Object
{
public:
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString GetCode() const { return m_code; }
    void SetCode(const QString& code) { m_code = code; }
    // By reference, so that lists draw the flag in place.
    const QIcon& GetFlag() const { return m_flag; }
    void SetFlag(const QIcon& flag) { m_flag = flag; }

private:
    QString m_name;
    QString m_code;
    QIcon m_flag;
};

} // namespace BASS
