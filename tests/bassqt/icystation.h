#pragma once

#include "tests/support/audioprobe.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>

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
