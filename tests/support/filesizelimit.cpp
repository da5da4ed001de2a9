/*
 * Lowers only the soft limit and later puts the saved one back; the hard limit stays, so raising
 * it again needs no privilege.
 */
#include "tests/support/filesizelimit.h"

#include <csignal>
#include <sys/resource.h>

namespace TestSupport {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    // By default this signal ends the process; ignored, the write fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_savedSoftLimit = limit.rlim_cur;
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (!m_active)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_savedSoftLimit);
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace TestSupport
