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

void CRecord::Stop()
{
    SetEncoder(0);
    SetWmaEncoder(0);
    m_recording.Close();
}

void CRecord::SetEncoder(HENCODE encoder)
{
    if (const HENCODE previous = m_encoder.exchange(encoder))
        BASS_Encode_Stop(previous);
}

void CRecord::SetWmaEncoder(HWMENCODE encoder)
{
    if (const HWMENCODE previous = m_wmaEncoder.exchange(encoder))
        BASS_WMA_EncodeClose(previous);
}

} // namespace BASS
