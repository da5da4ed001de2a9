#pragma once

#include <cstdint>

namespace TestSupport {

// While it lives, the process may write no file beyond the given size:
// writes past it fail as on a full disk (SIGXFSZ is ignored from then on).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool isActive() const { return m_active; }

private:
    std::uint64_t m_savedSoftLimit = 0;
    bool m_active = false;
};

} // namespace TestSupport
