#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace QT_EXT {

// A program-wide value taken from its source at its first use, unless it
// was set before: the web clients read their addresses from the settings
// this way, and a test that points them elsewhere reads no settings.
// Unlocked: one thread uses it.
template <typename T>
class FirstUseValue
{
public:
    explicit FirstUseValue(std::function<T()> source)
        : m_source(std::move(source))
    {
    }

    const T& get()
    {
        if (!m_value)
            m_value = m_source();
        return *m_value;
    }
    void set(T value) { m_value = std::move(value); }

private:
    std::function<T()> m_source;
    std::optional<T> m_value;
};

} // namespace QT_EXT
