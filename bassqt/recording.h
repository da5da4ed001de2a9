#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class QFile;

namespace BASS {

// The file of a recording, and the memory that keeps the start of the
// current song while no file is open, so that a recording started in the
// middle of a song can still begin with that song.
// Threads: the download, recording and encoder threads write while the GUI
// thread opens and closes, so the file, the buffer and its fill are guarded
// by m_mutex. The buffered seconds are counted by the GUI thread's timer
// and reset by the writers, so they are atomic.
class CRecording
{
public:
    static const int kCapacity = 5120000;

    CRecording();
    virtual ~CRecording();
    CRecording(const CRecording&) = delete;
    CRecording& operator=(const CRecording&) = delete;

    virtual void ResetBufferedSeconds();
    virtual void ResetBuffer();

    // Creates the file; an existing file of that name is never opened.
    bool Open(const QString& fileName);
    void Close();
    bool IsOpen() const;
    bool HasBufferedData() const;
    // The data kept while no file was open, which the buffer then no
    // longer holds.
    QByteArray TakeBuffer();
    // Without a file the data goes to the buffer, and a block that would
    // fill it empties it instead. With a file, buffered data goes first,
    // unless an encoder makes the file.
    bool Write(const void* data, int length, bool encoding);

    void IncBufferedSeconds() { ++m_bufferedSeconds; }
    int GetBufferedSeconds() const { return m_bufferedSeconds; }
    QString GetFileName() const;
    void SetFileName(const QString& fileName);

private:
    void Buffer(const char* data, int length);
    void EmptyBuffer();
    void SyncEverySecond();

    static const int kSyncIntervalMs = 1000;

    QString m_fileName;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<char[]> m_buffer;
    int m_used = 0;
    bool m_allocated = false;
    QElapsedTimer m_synced; // since the file's data last went to the disk
    std::atomic<int> m_bufferedSeconds {0};
    mutable QMutex m_mutex;
};

} // namespace BASS
