/*
 * Makes each video once per format with ffmpeg and afterwards takes it from the cache folder.
 * path() joins the shared source arguments, the format's codec arguments and the output name into
 * one command line; contents() reads the file path() names.
 */
#include "tests/support/videofixtures.h"

#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"

#include <QFile>
#include <QMutex>
#include <QStringList>

namespace TestSupport {

namespace {

QMutex g_videoMutex;

// Red, then blue, a second each, a key frame every half second, and a tone.
const QStringList kSource = {
    "-nostdin", "-v", "error", "-y",
    "-f", "lavfi", "-i", "color=c=red:s=160x120:r=24:d=1",
    "-f", "lavfi", "-i", "color=c=blue:s=160x120:r=24:d=1",
    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2",
    "-filter_complex", "[0:v][1:v]concat=n=2:v=1:a=0,format=yuv420p[v]",
    "-map", "[v]", "-map", "2:a", "-g", "12", "-map_metadata", "-1",
};

} // namespace

QString VideoFixtures::extension(Format format)
{
    switch (format) {
    case Mp4:
        return QStringLiteral("mp4");
    case WebM:
        return QStringLiteral("webm");
    case Flv:
        return QStringLiteral("flv");
    }
    return QString();
}

QByteArray VideoFixtures::contentType(Format format)
{
    // "mp4" gives "video/mp4", but the type for Flv has an "x-" and cannot be built from the
    // extension.
    return format == Flv ? QByteArray("video/x-flv") : "video/" + extension(format).toLatin1();
}

QStringList VideoFixtures::codecArguments(Format format)
{
    switch (format) {
    case Mp4:
        return {"-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac", "-movflags", "+faststart", "-f", "mp4"};
    case WebM:
        return {"-c:v", "libvpx", "-b:v", "300k", "-c:a", "libvorbis", "-f", "webm"};
    case Flv:
        return {"-c:v", "flv", "-q:v", "3", "-c:a", "libmp3lame", "-f", "flv"};
    }
    return {};
}

QString VideoFixtures::path(Format format)
{
    // Held over both the check and the making, so two threads that want the same missing file do
    // not both run ffmpeg.
    QMutexLocker lock(&g_videoMutex);
    const QString target = MediaFixtures::cacheFolder() + "/video-red-blue-160x120." + extension(format);
    if (QFile::exists(target))
        return target;
    return MediaFixtures::made(target, [format](const QString& partial) {
        // The output name comes last, since ffmpeg applies options to the file that follows them;
        // the "-f" in the codec arguments fixes the container whatever the partial name ends in.
        return MediaFixtures::run("ffmpeg", kSource + codecArguments(format) + QStringList{partial});
    });
}

QByteArray VideoFixtures::contents(Format format)
{
    return fileContents(path(format));
}

} // namespace TestSupport
