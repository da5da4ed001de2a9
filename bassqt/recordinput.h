#pragma once

#include <QString>

namespace BASS {

// One input line of the sound card: its name and whether it is switched on.
class RecordInput
{
public:
    RecordInput() = default;
    RecordInput(bool enabled, const QString& name)
        : m_enabled(enabled)
        , m_name(name)
    {
    }

    void Clear() { *this = RecordInput(); }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

private:
    bool m_enabled = false;
    QString m_name;
};

} // namespace BASS
