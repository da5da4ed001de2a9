/*
 * The writer thread blocks in open() until a reader comes, notes it and closes its end.
 */
#include "tests/support/fifoprobe.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

FifoProbe::FifoProbe(const QString& path)
    : m_path(path)
{
    m_valid = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (m_valid)
        m_writer = std::thread([this] { waitForReader(); });
}

// Opening the reading end without waiting ends the writer's wait.
FifoProbe::~FifoProbe()
{
    if (!m_valid)
        return;
    // Set before the open below, so that the writer it wakes does not count it as a reader.
    m_releasing = true;
    const int reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
    m_writer.join();
    // Closed only after the join: a writer that reached its open() late would find no reader and
    // block for good.
    if (reader >= 0)
        ::close(reader);
    ::unlink(QFile::encodeName(m_path).constData());
}

void FifoProbe::waitForReader()
{
    const int writer = ::open(QFile::encodeName(m_path).constData(), O_WRONLY);
    if (writer < 0)
        return;
    if (!m_releasing)
        m_opened = true;
    ::close(writer);
}

} // namespace TestSupport
