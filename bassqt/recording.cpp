#include "bassqt/recording.h"

#include "bassqt/logcategories.h"
#include "platform/win/filebuffers.h"
#include "platform/win/filelock.h"

#include <QFile>
#include <QMutexLocker>

#include <cstring>
#include <new>

namespace BASS {

CRecording::CRecording() = default;

CRecording::~CRecording()
{
    Close();
}

void CRecording::ResetBufferedSeconds()
{
    m_bufferedSeconds = 0;
}

void CRecording::ResetBuffer()
{
    QMutexLocker lock(&m_mutex);
    EmptyBuffer();
}

// The buffer's memory stays for the next song.
void CRecording::EmptyBuffer()
{
    m_used = 0;
    ResetBufferedSeconds();
    qCDebug(lcEngine) << "CRecording::ResetBuffer()";
}

bool CRecording::Open(const QString& fileName)
{
    if (fileName.isEmpty()) {
        qCWarning(lcEngine) << "CRecording::Open check failed: false";
        return false;
    }
    QMutexLocker lock(&m_mutex);
    m_file.reset();
    // Created exclusively: two recordings that picked the same free name
    // must not write into one file. Unbuffered, so that every block is with
    // the system once written: a crash loses nothing received.
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        qCWarning(lcEngine) << "CRecording::Open" << fileName << file->errorString();
        return false;
    }
    // The tag writer leaves a file alone while a recording writes it.
    if (!Win::FileLock::lockOpenFile(*file))
        qCDebug(lcEngine) << "CRecording::Open no lock on" << fileName;
    m_file = std::move(file);
    m_fileName = fileName;
    m_synced.start();
    return true;
}

void CRecording::Close()
{
    QMutexLocker lock(&m_mutex);
    m_file.reset();
}

bool CRecording::IsOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file != nullptr;
}

bool CRecording::HasBufferedData() const
{
    QMutexLocker lock(&m_mutex);
    return m_buffer && m_used > 0;
}

QByteArray CRecording::TakeBuffer()
{
    QMutexLocker lock(&m_mutex);
    const QByteArray kept = m_buffer ? QByteArray(m_buffer.get(), m_used) : QByteArray();
    EmptyBuffer();
    return kept;
}

bool CRecording::Write(const void* data, int length, bool encoding)
{
    const char* bytes = static_cast<const char*>(data);
    QMutexLocker lock(&m_mutex);
    if (!m_file) {
        Buffer(bytes, length);
        return true;
    }
    // While an encoder runs the file holds its output, never the station's own data.
    if (m_buffer && m_used > 0 && !encoding) {
        m_file->write(m_buffer.get(), m_used);
        EmptyBuffer();
    }
    const bool written = m_file->write(bytes, length) > 0;
    SyncEverySecond();
    return written;
}

// Written blocks are with the system at once; a power loss would still take
// what it has not put on the disk, so that goes once a second.
void CRecording::SyncEverySecond()
{
    if (m_synced.isValid() && m_synced.elapsed() < kSyncIntervalMs)
        return;
    Win::flushFileBuffers(*m_file);
    m_synced.start();
}

// Allocated once, on first use; when that fails there is no pre-recording
// for the life of the object.
void CRecording::Buffer(const char* data, int length)
{
    if (!m_buffer && !m_allocated) {
        m_buffer.reset(new (std::nothrow) char[size_t(kCapacity)]);
        m_allocated = true;
    }
    if (!m_buffer)
        return;
    if (m_used + length < kCapacity) {
        std::memcpy(m_buffer.get() + m_used, data, size_t(length));
        m_used += length;
    } else {
        EmptyBuffer();
    }
}

QString CRecording::GetFileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileName;
}

void CRecording::SetFileName(const QString& fileName)
{
    QMutexLocker lock(&m_mutex);
    m_fileName = fileName;
}

} // namespace BASS
