/*
 * Measures an audio file by running ffprobe for its format and ffmpeg for its decoded samples and
 * mean volume, then picks the values out of their printed text with regular expressions. If a
 * program is missing or prints no figures, the fields concerned stay empty or zero.
 */
#include "tests/support/audioprobe.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace TestSupport {

namespace {

QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // ffmpeg logs to standard error, the volumedetect figures included, so both channels are read
    // as one.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromLocal8Bit(process.readAll());
}

QString captured(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).captured(1);
}

} // namespace

double AudioMeasure::seconds() const
{
    // The samples of all channels are counted together: 88200 samples in 2 channels at 44100 Hz
    // last one second.
    return channels > 0 && sampleRate > 0 ? double(samples) / channels / sampleRate : 0.0;
}

double AudioMeasure::kbps() const
{
    return seconds() > 0 ? double(fileBytes) * 8 / seconds() / 1000 : 0.0;
}

AudioMeasure AudioProbe::measure(const QString& path)
{
    AudioMeasure measure;
    measure.fileBytes = QFileInfo(path).size();
    const QString probe = outputOf("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                          "format=format_name:stream=codec_name,sample_rate,channels", "-of",
                                          "default=noprint_wrappers=1", path});
    measure.container = captured(probe, "^format_name=(.*)$");
    measure.codec = captured(probe, "^codec_name=(.*)$");
    measure.sampleRate = captured(probe, "^sample_rate=(\\d+)").toInt();
    measure.channels = captured(probe, "^channels=(\\d+)").toInt();
    const QString volume = outputOf("ffmpeg", {"-nostdin", "-hide_banner", "-i", path, "-af", "volumedetect", "-f", "null", "-"});
    bool counted = false;
    bool measured = false;
    measure.samples = captured(volume, "n_samples: (\\d+)").toLongLong(&counted);
    measure.meanVolume = captured(volume, "mean_volume: (-?[0-9.]+) dB").toDouble(&measured);
    // A volume of 0 dB is a real reading, so the conversion flags, not the values, tell whether
    // the figures were found.
    measure.valid = counted && measured && measure.channels > 0;
    return measure;
}

QString AudioProbe::decodeErrors(const QString& path)
{
    return outputOf("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"}).trimmed();
}

} // namespace TestSupport
