#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// Short videos made with ffmpeg, cached beside the audio fixtures: 2 s of
// 160 × 120, red for the first second and blue for the second, with a tone.
class VideoFixtures
{
public:
    enum Format { Mp4, WebM, Flv };

    // Path of the file, made on first use; empty on failure (see
    // MediaFixtures::lastError).
    static QString path(Format format);
    static QByteArray contents(Format format);
    static QString extension(Format format);
    static QByteArray contentType(Format format);

private:
    static QStringList codecArguments(Format format);
};

} // namespace TestSupport
