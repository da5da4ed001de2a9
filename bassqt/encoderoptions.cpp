/*
 * Builds encoder command lines as plain text. User parameters replace the built-in choices wholly
 * or in part, depending on the encoder, and a lone "-" stands for standard input or output.
 */
#include "bassqt/encoderoptions.h"

namespace BASS {

namespace {

const unsigned kDefaultRate = 44100;
const unsigned kDefaultChannels = 2;
const unsigned kAacPlusHighRate = 44100;
const unsigned kAacPlusLowRate = 32000;
const int kHighestVbrLevel = 9;
const int kLowestCbr = 32;
const int kHighestCbr = 320;
const int kFallbackCbr = 128;

unsigned orDefault(unsigned value, unsigned fallback)
{
    return value == 0 ? fallback : value;
}

} // namespace

// Up to 0 gives "-V 4" and 1 to 9 the VBR level of that number. From 10 on it is a bitrate: 192
// gives "--cbr -b 192", while 20 or 400 becomes 128.
QString EncoderOptions::LameQuality(int& mp3Bitrate)
{
    if (mp3Bitrate <= 0)
        return QStringLiteral("-V 4");
    if (mp3Bitrate <= kHighestVbrLevel)
        return QStringLiteral("-V %1").arg(mp3Bitrate);
    if (mp3Bitrate > kHighestCbr || mp3Bitrate < kLowestCbr)
        mp3Bitrate = kFallbackCbr;
    return QStringLiteral("--cbr -b %1").arg(mp3Bitrate);
}

QString EncoderOptions::Lame(const QString& parameters, unsigned rate, unsigned channels, int& mp3Bitrate)
{
    // With user parameters LameQuality() is not called, so mp3Bitrate stays as it is; the raw
    // format options are still added.
    QString options = parameters.isEmpty() ? LameQuality(mp3Bitrate) + QStringLiteral(" -t") : parameters;
    // In kHz without trailing zeros: 44100 gives "44.1", 48000 gives "48".
    options += QStringLiteral(" -r -s %1 ").arg(QString::number(orDefault(rate, kDefaultRate) / 1000.0, 'g', 6));
    if (orDefault(channels, kDefaultChannels) == 1)
        options += QStringLiteral("-m mono ");
    return options + QStringLiteral(" -");
}

QString EncoderOptions::Faac(const QString& parameters, unsigned rate, unsigned channels)
{
    if (!parameters.isEmpty())
        return parameters;
    return QStringLiteral("-b64 -P -X -R%1 -C%2 - -")
        .arg(orDefault(rate, kDefaultRate))
        .arg(orDefault(channels, kDefaultChannels));
}

QString EncoderOptions::AacPlus(const QString& parameters, unsigned rate, unsigned channels)
{
    if (!parameters.isEmpty())
        return QStringLiteral(" - -") + parameters;
    // Only two rates come out: 48000 gives 44100, while 22050 or an unknown 0 gives 32000.
    const unsigned encoderRate = rate > kAacPlusLowRate ? kAacPlusHighRate : kAacPlusLowRate;
    return QStringLiteral(" - - --silent --rawpcm %1 %2 16").arg(encoderRate).arg(orDefault(channels, kDefaultChannels));
}

QString EncoderOptions::Ogg(const QString& parameters, int stationBitrate)
{
    QString options;
    if (stationBitrate != 0)
        options = QStringLiteral("-b%1 ").arg(stationBitrate);
    // A station bitrate of 128 without parameters gives "-b128 -q5 -".
    options += parameters.isEmpty() ? QStringLiteral("-q5") : parameters;
    return options + QStringLiteral(" -");
}

// 16-bit signed samples are what the engine sends.
QString EncoderOptions::Flac(const QString& parameters, unsigned rate, unsigned channels)
{
    // The numbers are filled in before the parameters are joined on, so a "%1" in the user's text
    // is left alone.
    return QStringLiteral("-c --force-raw-format --endian=little --sample-rate=%1 --channels=%2 --bps=16 "
                          "--sign=signed")
               .arg(orDefault(rate, kDefaultRate))
               .arg(channels)
           + parameters + QStringLiteral(" -");
}

} // namespace BASS
