#pragma once

#include <QString>

namespace TestSupport {

// What FFmpeg reads back from an audio file.
struct AudioMeasure
{
    bool valid = false;
    QString container; // ffprobe's format name, such as "asf" or "ogg"
    QString codec; // such as "wmav2"
    int sampleRate = 0;
    int channels = 0;
    qint64 samples = 0; // decoded samples of all channels
    double meanVolume = 0.0; // dB of full scale, over the whole decoded sound
    qint64 fileBytes = 0;

    double seconds() const;
    // The file's average bitrate: its bytes over its decoded length.
    double kbps() const;
};

// Measures audio files with the ffprobe and ffmpeg programs (the volumedetect filter).
class AudioProbe
{
public:
    static AudioMeasure measure(const QString& path);
    // What ffmpeg reports while it decodes the whole file: empty for a file
    // that decodes cleanly to its end.
    static QString decodeErrors(const QString& path);
};

} // namespace TestSupport
