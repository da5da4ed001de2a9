// Recording the stream: the state of the recording job, the encoder kinds
// and the recording errors, with the hooks around a recording.

#include "bassqt/basscpp.h"

#include "qtextlib/messageboxes.h"

namespace BASS {

bool CBass::IsRecording()
{
    return m_record.IsRecording() || m_hRecord != 0;
}

bool CBass::IsRecordingFileOnly()
{
    return m_record.HasBufferedData() && !m_record.IsEncoding();
}

bool CBass::RestartRecording()
{
    return StartRecording(m_recordingFolder, m_recordingType);
}

bool CBass::StartRecordingSplit(const QString& folder, int recordingType)
{
    m_recordingMode = 1;
    return StartRecording(folder, recordingType);
}

bool CBass::StartRecordingContinuous(const QString& folder, int recordingType)
{
    m_recordingMode = 2;
    return StartRecording(folder, recordingType);
}

bool CBass::StartRecordingFileSplit(QString& path, int recordingType)
{
    return StartRecordingFile(path, 1, recordingType);
}

bool CBass::StartRecordingFileContinuous(QString& path, int recordingType)
{
    return StartRecordingFile(path, 2, recordingType);
}

quint64 CBass::GetRecordedBytes()
{
    return m_record.GetRecordedBytes();
}

DWORD CBass::GetEncoderHandle()
{
    return GetHChannel();
}

ENCODEPROC* CBass::GetEncodeProc(int)
{
    return EncodeCallback;
}

DWORD CBass::GetEncoderFlags(int recordingType)
{
    DWORD flags = BASS_ENCODE_AUTOFREE | BASS_ENCODE_FP_16BIT;
    switch (recordingType) {
    case 1:
    case 6:
    case 8:
        flags = BASS_ENCODE_AUTOFREE | BASS_ENCODE_FP_16BIT | BASS_ENCODE_NOHEAD;
        break;
    case 4:
        flags = BASS_ENCODE_AUTOFREE | BASS_ENCODE_FP_32BIT;
        break;
    case 2:
        flags = BASS_WMA_ENCODE_STANDARD | BASS_SAMPLE_FLOAT;
        break;
    default:
        break;
    }
    return flags | BASS_UNICODE;
}

QString CBass::GetRecordingErrorText(int code)
{
    const QString failed = tr("Recording failed") + QStringLiteral(" - ");
    QString text;
    switch (code) {
    case 0:
        return tr("Internal Error");
    case 1:
        return GetErrorText();
    case 2:
        return failed + tr("Missing encoder");
    case 3:
        text = tr("Recording failed: Unable to create output file");
        break;
    case 4:
        text = failed + tr("Unable to write to disk");
        break;
    case 5:
        return failed + tr("Encoder has stopped working");
    default:
        return tr("Unknown Error");
    }
    QString reason;
    QT_EXT::lastSystemErrorText(reason);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

void CBass::OnRecordingStarted()
{
}

void CBass::OnStoppingRecording()
{
}

void CBass::OnRecordingStopped()
{
}

void CBass::OverrideEncoderCommandLine(QString&, int)
{
}

void CBass::AdjustWMAEncoderParams(CEncoderParams*)
{
}

// Starting, naming and stopping recordings, the encoder programs and the
// messenger text come with issue 10; until then nothing records.
bool CBass::StartRecording(const QString&, int)
{
    return false;
}

bool CBass::StartRecordingFile(QString&, int, int)
{
    return false;
}

bool CBass::StartStreamCopy(const QString&, int)
{
    return false;
}

void CBass::StopRecording()
{
}

void CBass::CheckEncoder()
{
}

void CBass::GetRecordingFileName(QString&, int)
{
}

QString CBass::GetRecordingFileExtension(bool)
{
    return QString();
}

QString CBass::GetEncoderProgram(int)
{
    return QString();
}

bool CBass::CheckEncoderProgram(const QString&)
{
    return false;
}

bool CBass::StartEncoder(const QString&, const QString&, DWORD, int)
{
    return false;
}

bool CBass::StartFlacEncoder(const QString&)
{
    return false;
}

bool CBass::StartWMAEncoder(const QString&)
{
    return false;
}

bool CBass::StartLameEncoder(const QString&)
{
    return false;
}

bool CBass::StartAacPlusEncoder(const QString&)
{
    return false;
}

bool CBass::StartFaacEncoder(const QString&)
{
    return false;
}

bool CBass::StartOggEncoder(const QString&)
{
    return false;
}

void CBass::PublishNowPlaying(bool)
{
}

} // namespace BASS
