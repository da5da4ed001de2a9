#pragma once

#include "tests/support/audioprobe.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QVector>

// A station of IcyTestServer for the recording tests: a long tone, from the
// start of the stream, with a title when one is given.
inline TestSupport::ToneSignal stationSignal()
{
    TestSupport::ToneSignal signal;
    signal.seconds = 30;
    return signal;
}

inline bool startStation(TestSupport::IcyTestServer& server, TestSupport::MediaFixtures::Format format,
                         const QByteArray& title = QByteArray())
{
    TestSupport::IcyTestServer::Options options;
    if (format == TestSupport::MediaFixtures::OggVorbis)
        options.contentType = "application/ogg";
    options.burstBytes = 16000;
    if (!title.isEmpty())
        server.setTitle(title);
    return server.start(TestSupport::MediaFixtures::contents(format, stationSignal()), options);
}

// A station that plays songs one after the other, each a tone of its own,
// and sends each song's title from the byte where the song begins.
struct SongStation
{
    QByteArray audio;
    QList<QPair<qint64, QByteArray>> titles;
    QVector<int> tonesHz;
    QStringList fileNames; // of each song's recording, without extension
};

// At most four songs, of the given lengths.
inline SongStation songStation(TestSupport::MediaFixtures::Format format, const QList<int>& seconds)
{
    static const char* const kSingers[] = {"Singer One", "Singer Two", "Singer Three", "Singer Four"};
    SongStation station;
    for (int i = 0; i < seconds.size() && i < 4; ++i) {
        TestSupport::ToneSignal signal;
        signal.seconds = seconds.at(i);
        signal.toneHz = 500 * (i + 1);
        // At 48 kHz every 128 kbit/s MP3 frame has 384 bytes.
        signal.sampleRate = 48000;
        const QByteArray name = QByteArray(kSingers[i]) + " - Song " + QByteArray::number(i + 1);
        station.titles << qMakePair(qint64(station.audio.size()), name);
        station.tonesHz << signal.toneHz;
        station.fileNames << QString::fromLatin1(name);
        station.audio += TestSupport::MediaFixtures::contents(format, signal);
    }
    return station;
}

// The same station as a chained Ogg Vorbis stream whose songs carry their
// artist and title in their own comments, as an Ogg station sends them;
// its titles are those a server would tell from each song's first byte.
inline SongStation chainedOggStation(const QList<int>& seconds, const QString& folder)
{
    SongStation station = songStation(TestSupport::MediaFixtures::Wav, seconds);
    station.audio.clear();
    station.titles.clear();
    for (int i = 0; i < station.fileNames.size(); ++i) {
        TestSupport::ToneSignal signal;
        signal.seconds = seconds.at(i);
        signal.toneHz = station.tonesHz.at(i);
        signal.sampleRate = 48000;
        const QStringList artistTitle = station.fileNames.at(i).split(QStringLiteral(" - "));
        const QString ogg = folder + QStringLiteral("/song%1.ogg").arg(i + 1);
        QProcess::execute(QStringLiteral("oggenc"),
                          {"--quiet", "-b", "128", "-a", artistTitle.first(), "-t", artistTitle.last(), "-o", ogg,
                           TestSupport::MediaFixtures::path(TestSupport::MediaFixtures::Wav, signal)});
        QFile file(ogg);
        station.titles << qMakePair(qint64(station.audio.size()), station.fileNames.at(i).toUtf8());
        if (file.open(QIODevice::ReadOnly))
            station.audio += file.readAll();
    }
    return station;
}

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The mean volume of the station's sound, in dB.
inline double stationLoudness()
{
    using TestSupport::MediaFixtures;
    return TestSupport::AudioProbe::measure(MediaFixtures::path(MediaFixtures::Wav, stationSignal())).meanVolume;
}
