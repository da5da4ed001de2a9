/*
 * Ties the encoder handles, the recording file and the counters of one stream together. Replacing
 * a handle stops the encoder before it, and m_finishing keeps IsEncoding() true until that stop
 * returns, so Write() goes on telling the file side that an encoder is at work.
 */
#include "bassqt/crecord.h"

namespace BASS {

CRecord::CRecord()
{
    Reset();
}

CRecord::~CRecord()
{
    Stop();
}

void CRecord::Reset()
{
    m_bytesWritten = 0;
    m_recordedSeconds = 0;
    m_songSeconds = 0;
    m_recording.ResetBuffer();
}

bool CRecord::OpenFile(const QString& fileName)
{
    if (!m_recording.Open(fileName))
        return false;
    m_recordedSeconds = 0;
    m_songSeconds = 0;
    return true;
}

bool CRecord::Write(const void* data, int length)
{
    return m_recording.Write(data, length, IsEncoding());
}

// The encoders' last output reaches the file before it closes, and no
// received data gets in meanwhile (IsEncoding stays true). A copy's file
// closes at once and keeps taking the received data till then.
void CRecord::Stop()
{
    // IsEncoding() is evaluated before the step clears the handles. The setters inside count as
    // well, so with one encoder running m_finishing goes 1, 2, 1, 0.
    WhileFinishing(IsEncoding(), [this] {
        SetEncoder(0);
        SetWmaEncoder(0);
        m_recording.Close();
    });
}

void CRecord::SetEncoder(HENCODE encoder)
{
    WhileFinishing(m_encoder != 0, [this, encoder] {
        // The exchange hands each old handle to one caller only, so it is not stopped twice.
        if (const HENCODE previous = m_encoder.exchange(encoder))
            BASS_Encode_Stop(previous);
    });
}

void CRecord::SetWmaEncoder(HWMENCODE encoder)
{
    WhileFinishing(m_wmaEncoder != 0, [this, encoder] {
        if (const HWMENCODE previous = m_wmaEncoder.exchange(encoder))
            BASS_WMA_EncodeClose(previous);
    });
}

void CRecord::WriteWmaSamples(const void* buffer, DWORD length)
{
    std::lock_guard<std::mutex> lock(m_wmaHoldLock);
    if (m_holdingWma)
        m_heldWma.append(static_cast<const char*>(buffer), int(length));
    else if (const HWMENCODE encoder = m_wmaEncoder)
        BASS_WMA_EncodeWrite(encoder, buffer, length);
}

void CRecord::HoldWmaSamples()
{
    std::lock_guard<std::mutex> lock(m_wmaHoldLock);
    m_holdingWma = true;
}

void CRecord::ReleaseWmaSamples()
{
    std::lock_guard<std::mutex> lock(m_wmaHoldLock);
    // Written under the lock, so that newer samples cannot get ahead of the held ones.
    if (const HWMENCODE encoder = m_wmaEncoder; encoder && !m_heldWma.isEmpty())
        BASS_WMA_EncodeWrite(encoder, m_heldWma.constData(), DWORD(m_heldWma.size()));
    m_heldWma.clear();
    m_holdingWma = false;
}

void CRecord::WhileFinishing(bool encoding, const std::function<void()>& step)
{
    const int finishing = encoding ? 1 : 0;
    m_finishing += finishing;
    step();
    m_finishing -= finishing;
}

} // namespace BASS
