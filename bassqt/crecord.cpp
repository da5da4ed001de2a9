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
// received data gets in meanwhile (IsEncoding stays true).
void CRecord::Stop()
{
    ++m_finishing;
    SetEncoder(0);
    SetWmaEncoder(0);
    m_recording.Close();
    --m_finishing;
}

void CRecord::SetEncoder(HENCODE encoder)
{
    ++m_finishing;
    if (const HENCODE previous = m_encoder.exchange(encoder))
        BASS_Encode_Stop(previous);
    --m_finishing;
}

void CRecord::SetWmaEncoder(HWMENCODE encoder)
{
    ++m_finishing;
    if (const HWMENCODE previous = m_wmaEncoder.exchange(encoder))
        BASS_WMA_EncodeClose(previous);
    --m_finishing;
}

} // namespace BASS
