#pragma once

#include <QString>
#include <QVector>

namespace TestSupport {

// Which of a few tones sounds in each short window of a sound, for tests
// that tell songs apart by the tone each one carries. A window where no tone
// clearly leads (silence, or the step from one tone to the next) has none.
class ToneTrack
{
public:
    // Interleaved float samples of any channel count.
    ToneTrack(const QVector<float>& samples, int channels, int rate, const QVector<int>& tonesHz);
    // The file's sound as the ffmpeg program decodes it; empty when it does not.
    static ToneTrack ofFile(const QString& path, const QVector<int>& tonesHz);

    double seconds() const;
    // Index into the tones for each window, -1 where none leads.
    QVector<int> tones() const { return m_tones; }
    // Seconds from the start until the tone first sounds, and after it last
    // sounds until the end; the whole length when it never does.
    double secondsBefore(int tone) const;
    double secondsAfter(int tone) const;
    // Seconds into the sound where `to` takes over from `from`: the middle
    // of the step between the last window of the one and the first window
    // of the other after it; -1 when there is no such step.
    double change(int from, int to) const;

private:
    static const int kWindowsPerSecond = 50;

    QVector<int> m_tones;
};

} // namespace TestSupport
