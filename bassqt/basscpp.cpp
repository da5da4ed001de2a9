// The engine object: construction, reset, release, errors, counters and the
// small per-stream settings.

#include "bassqt/basscpp.h"

#include "bassqt/logcategories.h"
#include "platform/win/programfolder.h"
#include "qtextlib/messageboxes.h"

#include <QCoreApplication>
#include <QDir>

namespace BASS {

QString CBass::s_encoderFolder;
bool CBass::s_inputOpen = false;
bool CBass::s_muted = false;
int CBass::s_savedVolume = -1;

CBass::CBass()
{
    SetUpPendingTimer();
    CBass::Reset();
}

// The sound-card input calls back into this object, so it ends here too.
CBass::~CBass()
{
    if (m_hRecord)
        BASS_ChannelStop(m_hRecord);
    StreamFree();
    ReleaseChannel();
}

// Handles, texts and settings stay; what belongs to the stream played goes.
void CBass::Reset()
{
    m_titleFields.Clear();
    m_channelInfo.Clear();
    m_headerValues.Clear();
    m_record.Reset();
    m_song.Clear();
    m_previousSong.Clear();
    m_cancelRequested = false;
    m_channelMuted = false;
    m_flagged = false;
    m_localFile = false;
    m_recordRequest = 0;
    m_recordingMode = 1;
    ResetWriteFailures();
    m_savedVolume = 0.0f;
    m_codecKind = CodecNone;
    m_lastErrorCode = 0;
    m_station.Clear();
    m_recordingType = 0;
    m_recordingEndedWithStream = false;
    m_downloadedBytes = 0;
    m_playSeconds = 0;
    m_bitrateSeconds = 0;
    m_bitrateMark = 0;
    ClearMessenger();
}

void CBass::ReleaseChannel()
{
    if (m_hFX) {
        ChannelRemoveFX(m_hFX);
        m_hFX = 0;
    }
    EndCopyCut();
    WaitForSplits();
    m_record.Stop();
    m_record.GetRecording().ResetBuffer();
    StreamFree();
    {
        // The next channel's titles and data owe nothing to this one's.
        QMutexLocker lock(&m_downloadLock);
        m_copyCut = CopyCut();
    }
    m_hStream = 0;
    ClearTitlesAhead();
}

bool CBass::Check(bool condition, const char* text, const char* where)
{
    if (!condition)
        qCDebug(lcEngine).noquote()
            << QStringLiteral("CBass::%1 check failed: %2").arg(QLatin1String(where), QLatin1String(text));
    return condition;
}

// Invalid handles are what a freed channel gives; they say nothing new.
void CBass::UpdateLastError()
{
    const int code = ErrorGetCode();
    if (code == BASS_OK || code == BASS_ERROR_HANDLE)
        return;
    m_lastErrorCode = code;
    m_errorText = GetLibraryErrorText(code);
    AddLog(QStringLiteral("%1: %2").arg(tr("Error"), m_errorText));
}

QString CBass::GetErrorText()
{
    UpdateLastError();
    return QCoreApplication::translate("QObject", m_errorText.toUtf8().constData());
}

// The engine has no display of its own, but no error goes unseen: each
// reaches the log, also one that no user is to see.
void CBass::ShowError(const QString& message, bool)
{
    qCWarning(lcEngine).noquote() << QStringLiteral("CBass::ShowError:") << message;
}

void CBass::ShowRecordingError(int code, const QString& detail)
{
    QString text = GetRecordingErrorText(code);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    ShowError(text, !m_station.HasConnectOption());
}

int CBass::ReportConnectFailure(bool ask)
{
    const auto field = [](const QString& name, const QString& value) {
        return QStringLiteral("<b>%1</b>: %2<br>").arg(name, value);
    };
    QString text = QStringLiteral("<html>") + field(QObject::tr("Error"), QObject::tr("Failed to connect at this time"))
        + field(QObject::tr("Reason"), GetErrorText()) + field(QObject::tr("Station"), GetStationName(0))
        + field(QObject::tr("URL"), GetURL()) + field(QObject::tr("Tags"), m_headerValues.GetHeaderText());
    if (ask)
        text += QStringLiteral("<br>Would you like to report it?");
    text += QStringLiteral("</html>");
    if (ask)
        return QT_EXT::askYesNo(text);
    QT_EXT::showInformation(text);
    return 0;
}

QString CBass::GetOutputFilePath()
{
    return QDir::toNativeSeparators(m_outputFilePath);
}

QString CBass::GetOutputFileName()
{
    return m_outputFileName;
}

bool CBass::IsPlainCodec()
{
    return m_codecKind == CodecPlain;
}

bool CBass::IsWMACodec()
{
    return m_codecKind == CodecWMA;
}

bool CBass::IsAACCodec()
{
    return m_codecKind == CodecAAC;
}

void CBass::SetFlagged()
{
    m_flagged = true;
}

bool CBass::IsFlagged()
{
    return m_flagged;
}

void CBass::ClearRecordRequest()
{
    m_recordRequest = 0;
}

int CBass::GetRecordRequest()
{
    return m_recordRequest;
}

void CBass::SetRecordRequest(int request)
{
    m_recordRequest = request;
}

bool CBass::HasRecordRequest()
{
    return m_recordRequest != 0;
}

quint64 CBass::GetDownloadedBytes()
{
    return m_downloadedBytes;
}

void CBass::CountPlaySecond()
{
    ++m_playSeconds;
    ++m_bitrateSeconds;
}

void CBass::CountRecordingSecond()
{
    m_record.IncRecordedSeconds();
    m_record.IncSongSeconds();
}

void CBass::CountBufferedSecond()
{
    m_record.IncBufferedSeconds();
}

// Only while the network buffer has run dry; -1 otherwise.
int CBass::GetBufferingPercent()
{
    if (!IsStalled())
        return -1;
    const quint64 end = StreamGetFilePosition(BASS_FILEPOS_END);
    if (end == 0 || end == QWORD(-1))
        return -1;
    const quint64 buffered = StreamGetFilePosition(BASS_FILEPOS_BUFFER);
    return int(buffered * 100.0 / end);
}

bool CBass::RecordStart(DWORD frequency, DWORD channels, DWORD flags, int device, int)
{
    if (m_hRecord)
        return true;
    if (!s_inputOpen) {
        if (RecordInit(device))
            s_inputOpen = true;
        else
            ShowError(GetLibraryErrorText(0), true);
    }
    return RecordStartChannel(frequency, channels, flags, RecordCallback, this);
}

// Only a network download feeds the copy: a local file or a decoding
// channel has no received data, and a copy of it would stay empty.
bool CBass::CanRecordByCopy(int streamType, int recordingType)
{
    return !m_localFile && streamType == 1 && recordingType == 1;
}

void CBass::StartDSP()
{
    if (!m_hDSP)
        SetDSP();
}

void CBass::StopDSP()
{
    RemoveDSP();
}

void CBass::StopFX()
{
    RemoveFX();
    m_hFX = 0;
}

// Our encoder stand-ins lie beside the program, or with the shipped files
// of an installed tree (not in its bin, where they would hide real ones).
QString CBass::GetEncoderFolder()
{
    if (s_encoderFolder.isEmpty())
        return Win::shippedFilesFolder(QCoreApplication::applicationDirPath());
    return s_encoderFolder;
}

void CBass::SetEncoderFolder(const QString& folder)
{
    s_encoderFolder = folder;
}

} // namespace BASS
