// Recording the stream: the state of the recording job, the encoder kinds
// and the recording errors, with the hooks around a recording.

#include "bassqt/basscpp.h"

#include "bassqt/encoderoptions.h"
#include "bassqt/encoderprogram.h"
#include "bassqt/logcategories.h"
#include "bassqt/openingpaths.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>

#include <exception>

namespace BASS {

namespace {

const int kWmaDefaultRate = 44100;
const int kWmaDefaultChannels = 2;
const int kWmaDefaultBitrate = 128000;
const int kWmaDefaultQuality = 90;
// The recording types with an encoder of their own.
const QList<int> kEncodedTypes {1, 2, 3, 4, 6, 8};

// The first of the zero-terminated rates not above `wanted`, else the last.
int firstNotAbove(const DWORD* rates, int wanted)
{
    int last = 0;
    for (; *rates; ++rates) {
        if (int(*rates) <= wanted)
            return int(*rates);
        last = int(*rates);
    }
    return last;
}

int lastOf(const DWORD* rates)
{
    int last = 0;
    for (; *rates; ++rates)
        last = int(*rates);
    return last;
}

// VBR when the encoder offers quality levels, else the nearest constant
// bitrate the encoder offers.
void chooseWmaBitrate(CEncoderParams& params)
{
    int fallback = kWmaDefaultBitrate;
    if (params.mode == CEncoderParams::ModeVbr) {
        const DWORD* levels = BASS_WMA_EncodeGetRates(DWORD(params.sampleRate), DWORD(params.channels),
                                                      BASS_WMA_ENCODE_RATES_VBR);
        if (!levels) {
            params.mode = CEncoderParams::ModeCbr;
        } else {
            fallback = kWmaDefaultQuality;
            if (params.bitrate > lastOf(levels))
                params.bitrate = lastOf(levels);
        }
    }
    if (params.mode == CEncoderParams::ModeCbr) {
        const DWORD* rates = BASS_WMA_EncodeGetRates(DWORD(params.sampleRate), DWORD(params.channels),
                                                     BASS_WMA_ENCODE_STANDARD);
        if (rates)
            params.bitrate = firstNotAbove(rates, params.bitrate == 0 ? kWmaDefaultBitrate : params.bitrate);
    }
    if (params.bitrate == 0)
        params.bitrate = fallback;
}

// What the exception being handled says, for the log.
QString currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}

} // namespace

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

void CBass::OnRecordingStopped()
{
}

void CBass::OverrideEncoderCommandLine(QString&, int)
{
}

bool CBass::StartRecording(const QString& folder, int recordingType)
{
    m_recordingFolder = QDir::toNativeSeparators(folder);
    QString path = folder;
    QT_EXT::addTrailingSlash(path);
    path = QDir::toNativeSeparators(path);
    // An encoder's file begins with the sound heard, which may still be of
    // a song before the title shown.
    if (RecordsByEncoder(recordingType))
        GetRecordingFileNameFor(GetHeardSong(), path, m_recordingMode);
    else
        GetRecordingFileName(path, m_recordingMode);
    return StartRecordingFile(path, m_recordingMode, recordingType);
}

CBass::RecordingToResume CBass::GetRecordingToResume()
{
    if (!IsRecording() && !m_recordingEndedWithStream)
        return RecordingToResume();
    return {m_recordingMode, m_recordingType, m_recordingFolder};
}

bool CBass::StartRecordingFile(QString& path, int mode, int recordingType)
{
    m_recordingEndedWithStream = false;
    m_recordingMode = mode;
    m_recordingType = recordingType;
    const bool byCopy = CanRecordByCopy(GetStreamType(), recordingType);
    if (byCopy)
        m_recordingType = GetStreamType();
    const QString name = path;
    path = OpeningPaths::reserve([&](const QSet<QString>& opening) { return UniqueRecordingPath(name, opening); });
    const auto opened = qScopeGuard([&path] { OpeningPaths::release(path); });
    m_outputFilePath = path;
    m_outputFileName = QFileInfo(QDir::fromNativeSeparators(path)).fileName();

    bool started = false;
    if (recordingType == 0)
        started = StartStreamCopy(path, mode);
    else if (kEncodedTypes.contains(recordingType))
        started = byCopy ? StartStreamCopy(path, mode) : StartEncoderOfType(recordingType, path);
    if (!started)
        StopRecording();
    return started;
}

bool CBass::StartEncoderOfType(int recordingType, const QString& path)
{
    switch (recordingType) {
    case 1:
        return StartLameEncoder(path);
    case 2:
        return StartWMAEncoder(path);
    case 3:
        return StartAacPlusEncoder(path);
    case 4:
        return StartOggEncoder(path);
    case 6:
        return StartFlacEncoder(path);
    case 8:
        return StartFaacEncoder(path);
    default:
        return false;
    }
}

// Formats an encoder cannot copy byte for byte go through their own encoder.
bool CBass::StartStreamCopy(const QString& path, int mode)
{
    m_recordingMode = mode;
    ChannelInfo info;
    ChannelGetInfo(&info);
    if (info.IsWMA())
        return StartWMAEncoder(path);
    if (info.IsOgg())
        return StartOggEncoder(path);
    if (info.IsFLAC())
        return StartFlacEncoder(path);
    if (IsSplitting() ? m_record.OpenFile(path) : OpenCopyAtFrame(path))
        return true;
    // The error text already ends with the system's reason.
    ShowError(GetRecordingErrorText(3) + QLatin1Char('\n') + QDir::toNativeSeparators(path), true);
    return false;
}

// The data kept before the start, and the data received after it, begin
// where the station stood, mostly inside a frame: a copy begins at the
// first whole frame of them, as a split's file begins with the frame its
// cut found (see SplitCopyAtCut).
bool CBass::OpenCopyAtFrame(const QString& path)
{
    QMutexLocker lock(&m_downloadLock);
    if (!m_record.OpenFile(path))
        return false;
    m_copyCut.beginCopy(CopyHasFrames(), m_record.GetRecording().TakeBuffer());
    return TakeCopyBlock(nullptr, 0);
}

void CBass::StopRecording()
{
    if (!BeginStop())
        return;
    // An encoder's file ends with the sound heard, a copy's with the data received.
    m_stopEndedFile = m_record.IsRecording();
    m_stoppedFileSong = m_record.IsEncoding() ? GetHeardSong() : m_song;
    if (m_hRecord) {
        BASS_ChannelStop(m_hRecord);
        m_hRecord = 0;
        // The device stays initialised; the next RecordStart initialises it again.
        s_inputOpen = false;
    }
    m_record.Stop();
    // A split's samples waiting for the next file have no file to go to.
    if (const DWORD channel = GetHChannel())
        BASS_Encode_DropHeld(channel);
    OnRecordingStopped();
    ResetWriteFailures();
    EndStop();
    SendBassEvent(WM_BASS_RECORDING_STOPPED, 0);
}

// Only a program that ended while it was fed is a failure. An encoder the
// engine stopped meanwhile (a split, a stop on another thread) is no longer
// the job's; one the library no longer knows, while it still is, ended with
// its channel, and so does the recording.
void CBass::CheckEncoder()
{
    const HENCODE encoder = m_record.GetEncoder();
    if (!encoder || BASS_Encode_IsActive(encoder) != BASS_ACTIVE_STOPPED)
        return;
    const bool freedWithChannel = ErrorGetCode() == BASS_ERROR_HANDLE;
    if (m_record.GetEncoder() != encoder)
        return;
    if (!freedWithChannel)
        ShowRecordingError(5, m_encoderCommandLine);
    StopRecording();
}

QString CBass::GetEncoderProgram(int recordingType)
{
    switch (recordingType) {
    case 1:
        return QStringLiteral("lame.exe");
    case 3:
        return QStringLiteral("enc_aacplus.exe");
    case 4:
        return QStringLiteral("oggenc2.exe");
    case 6:
        return QStringLiteral("flac.exe");
    case 8:
        return QStringLiteral("faac.exe");
    default:
        return QString();
    }
}

bool CBass::CheckEncoderProgram(const QString& path)
{
    if (EncoderProgram::IsProgram(path))
        return true;
    ShowRecordingError(2, EncoderProgram::SearchText(path));
    return false;
}

bool CBass::StartProgramEncoder(int recordingType, const QString& path, const OptionsBuilder& buildOptions)
{
    const QString parameters = m_encoderParameters.value(recordingType);
    QString folder = GetEncoderFolder();
    QT_EXT::addTrailingSlash(folder);
    const QString program = EncoderProgram::Find(folder + GetEncoderProgram(recordingType));
    if (!CheckEncoderProgram(program))
        return false;
    ChannelInfo info;
    ChannelGetInfo(&info);
    QString options = buildOptions(parameters, info);
    OverrideEncoderCommandLine(options, recordingType);
    if (options.isEmpty())
        return false;
    return StartEncoder(program + QLatin1Char(' ') + options, path, GetEncoderFlags(recordingType), recordingType);
}

bool CBass::StartLameEncoder(const QString& path)
{
    return StartProgramEncoder(1, path, [this](const QString& parameters, const ChannelInfo& info) {
        return EncoderOptions::Lame(parameters, info.freq, info.chans, m_mp3Bitrate);
    });
}

bool CBass::StartAacPlusEncoder(const QString& path)
{
    return StartProgramEncoder(3, path, [](const QString& parameters, const ChannelInfo& info) {
        return EncoderOptions::AacPlus(parameters, info.freq, info.chans);
    });
}

bool CBass::StartOggEncoder(const QString& path)
{
    return StartProgramEncoder(4, path, [this](const QString& parameters, const ChannelInfo&) {
        return EncoderOptions::Ogg(parameters, m_station.GetStream().GetBitrate());
    });
}

bool CBass::StartFlacEncoder(const QString& path)
{
    return StartProgramEncoder(6, path, [](const QString& parameters, const ChannelInfo& info) {
        return EncoderOptions::Flac(parameters, info.freq, info.chans);
    });
}

bool CBass::StartFaacEncoder(const QString& path)
{
    return StartProgramEncoder(8, path, [](const QString& parameters, const ChannelInfo& info) {
        return EncoderOptions::Faac(parameters, info.freq, info.chans);
    });
}

// The file opens before the program starts, and the received data waits
// meanwhile: a program's first output (the Ogg and FLAC headers) can come
// before the encoder handle is known, and with no file it would be lost.
// Stopping an encoder waits for the channel's callbacks, so a previous one
// stops before the received data is held.
bool CBass::StartEncoder(const QString& commandLine, const QString& path, DWORD flags, int recordingType)
{
    if (!Check(flags != 0, "flags!=0", "StartEncoder")
        || !Check(!commandLine.isEmpty(), "!cmdline.isEmpty()", "StartEncoder"))
        return false;
    flags |= BASS_UNICODE;
    const QString nativeLine = QDir::toNativeSeparators(commandLine);
    // The splits of an encoder's files run there.
    m_splitQueue.start();
    m_record.SetEncoder(0);
    QMutexLocker lock(&m_downloadLock);
    // What was received before is the station's own data, never part of an encoder's file.
    m_record.GetRecording().ResetBuffer();
    if (!m_record.OpenFile(path)) {
        ShowRecordingError(3, commandLine);
        return false;
    }
    const HENCODE encoder = BASS_Encode_Start(GetEncoderHandle(), nativeLine.utf16(), flags,
                                              GetEncodeProc(recordingType), this);
    if (!encoder) {
        // No message of its own: the start fails, and the stop follows.
        qCWarning(lcEngine).noquote() << QStringLiteral("CBass::StartEncoder: the encoder did not start:")
                                      << GetLibraryErrorText(0) << nativeLine;
        m_record.GetRecording().Close();
        QFile::remove(path);
        return false;
    }
    m_record.SetEncoder(encoder);
    m_encoderCommandLine = nativeLine;
    return true;
}

bool CBass::StartWMAEncoder(const QString& path)
{
    if (!GetHChannel() && !m_hRecord)
        return false;
    try {
        CEncoderParams& params = m_record.GetEncoderParams();
        params.Clear();
        ChannelInfo info;
        ChannelGetInfo(&info);
        params.sampleRate = info.freq ? int(info.freq) : kWmaDefaultRate;
        params.channels = info.chans ? int(info.chans) : kWmaDefaultChannels;
        params.mode = CEncoderParams::ModeVbr;
        params.bitrate = GetBitrate();
        if (params.bitrate < 1000)
            params.bitrate *= 1000;
        chooseWmaBitrate(params);
        // The splits of its files run there.
        m_splitQueue.start();
        StartDSP();
        const HWMENCODE encoder = BASS_WMA_EncodeOpenFile(DWORD(params.sampleRate), DWORD(params.channels),
                                                          GetEncoderFlags(2), DWORD(params.bitrate),
                                                          QDir::toNativeSeparators(path).utf16());
        m_record.SetWmaEncoder(encoder);
        if (!encoder) {
            ShowRecordingError(1, GetStationName(0));
            return false;
        }
        m_record.GetRecording().SetFileName(path);
        return true;
    } catch (...) {
        qCWarning(lcEngine).noquote() << QStringLiteral("CBass::StartWMAEncoder:") << currentExceptionText();
        ShowRecordingError(0, QString());
        return false;
    }
}

} // namespace BASS
