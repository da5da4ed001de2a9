#pragma once

#include "bassqt/cencoderparams.h"
#include "bassqt/recording.h"
#include "bassqt/song.h"
#include "platform/audiolib/bassaddons.h"

#include <QtGlobal>

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>

namespace BASS {

// The recording job of one stream: the encoder handles, the song being
// recorded, the WMA encoder settings, the counters the windows show, and
// the file with its pre-recording buffer.
// Threads: the handles and the song are set on the GUI thread; the byte
// count grows on the download and encoder threads and is atomic; the
// seconds are counted by the GUI thread's timer and the song's are reset
// by the split queue, so they are atomic too. The file side locks itself.
class CRecord
{
public:
    CRecord();
    virtual ~CRecord();
    CRecord(const CRecord&) = delete;
    CRecord& operator=(const CRecord&) = delete;

    // Counters to 0 and the buffer emptied.
    void Reset();
    bool OpenFile(const QString& fileName);
    bool Write(const void* data, int length);
    // Stops the encoder, closes the WMA encoder and the file; the buffer stays.
    void Stop();

    // A previous handle is stopped or closed first.
    void SetEncoder(HENCODE encoder);
    HENCODE GetEncoder() const { return m_encoder; }
    void SetWmaEncoder(HWMENCODE encoder);
    HWMENCODE GetWmaEncoder() const { return m_wmaEncoder; }
    // The WMA encoder's samples, from the channel's output thread. While a
    // split holds them they wait for the next file's encoder.
    void WriteWmaSamples(const void* buffer, DWORD length);
    void HoldWmaSamples();
    // The held samples go to the WMA encoder there is now; without one they go.
    void ReleaseWmaSamples();

    // Also while a stopped encoder finishes its file, which is its own till then.
    bool IsEncoding() const { return m_encoder != 0 || m_wmaEncoder != 0 || m_finishing > 0; }
    bool IsRecording() const { return IsEncoding() || m_recording.IsOpen(); }
    bool HasBufferedData() const { return m_recording.HasBufferedData(); }

    void AddRecordedBytes(DWORD count) { m_bytesWritten += count; }
    quint64 GetRecordedBytes() const { return m_bytesWritten; }
    void IncRecordedSeconds() { ++m_recordedSeconds; }
    int GetRecordedSeconds() const { return m_recordedSeconds; }
    void IncSongSeconds() { ++m_songSeconds; }
    int GetSongSeconds() const { return m_songSeconds; }
    void ResetSongSeconds() { m_songSeconds = 0; }
    void IncBufferedSeconds() { m_recording.IncBufferedSeconds(); }
    int GetBufferedSeconds() const { return m_recording.GetBufferedSeconds(); }

    CRecording& GetRecording() { return m_recording; }
    Song& GetSong() { return m_song; }
    void SetSong(const Song& song) { m_song = song; }
    CEncoderParams& GetEncoderParams() { return m_encoderParams; }

private:
    // Runs `step`, counted as a stop under way when an encoder was running.
    void WhileFinishing(bool encoding, const std::function<void()>& step);

    CRecording m_recording;
    Song m_song;
    CEncoderParams m_encoderParams;
    std::atomic<HWMENCODE> m_wmaEncoder {0};
    // Guards the hold and its samples.
    std::mutex m_wmaHoldLock;
    bool m_holdingWma = false;
    QByteArray m_heldWma;
    std::atomic<HENCODE> m_encoder {0};
    std::atomic<int> m_finishing {0}; // stops under way
    std::atomic<quint64> m_bytesWritten {0};
    std::atomic<int> m_recordedSeconds {0};
    std::atomic<int> m_songSeconds {0};
};

} // namespace BASS
