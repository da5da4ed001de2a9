/*
 * Cuts a sound into windows of a fiftieth of a second and notes which of the given tones leads in
 * each. The constructor mixes the channels to mono and measures every tone in every window;
 * ofFile() feeds it samples decoded by ffmpeg. The other methods only search the resulting list of
 * tone indexes and turn positions into seconds.
 */
#include "tests/support/tonetrack.h"

#include <QProcess>
#include <QtMath>
#include <cstring>

namespace TestSupport {

namespace {

// Only tones below half this rate, 4000 Hz, can be told apart after decoding.
const int kDecodeRate = 8000;
// The leading tone has at least this many times the power of the next.
const double kLead = 4.0;

// Goertzel: the power of one frequency in a block of samples.
double power(const float* samples, int count, int rate, int hz)
{
    const double coefficient = 2.0 * qCos(2.0 * M_PI * hz / rate);
    double previous = 0.0;
    double before = 0.0;
    for (int i = 0; i < count; ++i) {
        const double current = samples[i] + coefficient * previous - before;
        before = previous;
        previous = current;
    }
    // The power is not divided by the block length, so only blocks of equal length compare.
    return previous * previous + before * before - coefficient * previous * before;
}

} // namespace

ToneTrack::ToneTrack(const QVector<float>& samples, int channels, int rate, const QVector<int>& tonesHz)
{
    const int frames = samples.size() / qMax(1, channels);
    QVector<float> mono(frames);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            mono[i] += samples[i * channels + c] / channels;
    }
    // At 8000 Hz a window has 160 samples; a shorter rest at the end is left out.
    const int window = rate / kWindowsPerSecond;
    for (int start = 0; start + window <= frames; start += window) {
        int best = -1;
        double bestPower = 0.0;
        double secondPower = 0.0;
        for (int t = 0; t < tonesHz.size(); ++t) {
            const double p = power(mono.constData() + start, window, rate, tonesHz.at(t));
            if (p > bestPower) {
                // The old leader becomes the runner-up. Powers 3, 9 and 2 end with 9 for tone 1
                // and 3 as second, and as 9 is not above 4 * 3 the window gets -1.
                secondPower = bestPower;
                bestPower = p;
                best = t;
            } else if (p > secondPower) {
                secondPower = p;
            }
        }
        // The comparison is strict so that pure silence, 0 against 0, gives -1.
        m_tones << (bestPower > kLead * secondPower ? best : -1);
    }
}

ToneTrack ToneTrack::ofFile(const QString& path, const QVector<int>& tonesHz)
{
    QProcess process;
    process.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-ac", "1", "-ar", QString::number(kDecodeRate),
                             "-f", "f32le", "-"});
    // QProcess collects the output while it waits, so a long sound does not block ffmpeg on a full
    // pipe.
    process.waitForFinished(120000);
    const QByteArray bytes = process.readAllStandardOutput();
    QVector<float> samples(bytes.size() / int(sizeof(float)));
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * sizeof(float));
    return ToneTrack(samples, 1, kDecodeRate, tonesHz);
}

double ToneTrack::seconds() const
{
    return double(m_tones.size()) / kWindowsPerSecond;
}

double ToneTrack::secondsBefore(int tone) const
{
    const int first = m_tones.indexOf(tone);
    return first < 0 ? seconds() : double(first) / kWindowsPerSecond;
}

double ToneTrack::secondsAfter(int tone) const
{
    const int last = m_tones.lastIndexOf(tone);
    // A last hit at index 97 of 100 windows leaves two after it, 2 / 50 = 0.04 seconds.
    return last < 0 ? seconds() : double(m_tones.size() - 1 - last) / kWindowsPerSecond;
}

double ToneTrack::change(int from, int to) const
{
    const int first = m_tones.indexOf(to);
    if (first < 0)
        return -1.0;
    // Searches backwards from the first window of `to`, so a `from` that sounds only later gives
    // -1.
    const int last = m_tones.lastIndexOf(from, first);
    if (last < 0)
        return -1.0;
    // last + 1 is where the old tone's window ends. With last 9 and first 12 the middle is (10 +
    // 12) / 2 = 11 windows, or 0.22 seconds.
    return (last + 1 + first) / 2.0 / kWindowsPerSecond;
}

} // namespace TestSupport
