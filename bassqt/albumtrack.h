#pragma once

#include <QString>

namespace BASS {

// One track of an album disc; number -1 marks an empty entry.
class AlbumTrack
{
public:
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }

private:
    QString m_name;
    int m_number = -1;
};

} // namespace BASS
