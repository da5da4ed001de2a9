#pragma once

#include "player/mainwindow/saffrel.h"
#include "player/playback/appstream.h"
#include "player/storage/preset.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetstream.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QTest>

// Stations played from the main window against loopback servers on the
// audio library's no-sound device.
namespace PlayingTesting {

// Once per test case, after a DatabaseTest::ProgramFolder was made.
inline bool openAudioLibrary()
{
    StreamTesting::closeAudioLibrary();
    return BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr);
}

// What every playing test case needs: a program folder, a directory that
// cannot be reached (the deferred start-up of each window starts offline)
// and the audio library, closed again before the folder goes.
class PlayingWorld
{
public:
    PlayingWorld() { WindowTesting::useDirectory(WindowTesting::kClosedDirectory); }
    ~PlayingWorld() { BASS::CBass::Free(); }
    PlayingWorld(const PlayingWorld&) = delete;
    PlayingWorld& operator=(const PlayingWorld&) = delete;

    bool open() { return openAudioLibrary(); }

private:
    DatabaseTest::ProgramFolder m_folder;
};

// A station server whose streams start at once (a burst of a tone).
inline bool startRadio(TestSupport::IcyTestServer& server, const QByteArray& name = "Velmora Test Radio")
{
    TestSupport::IcyTestServer::Options options;
    options.burstBytes = 64000;
    options.name = name;
    return server.start(TestSupport::MediaFixtures::contents(TestSupport::MediaFixtures::Mp3), options);
}

// A station record with one stream per address, the first current.
inline Preset station(const QString& name, const QStringList& urls, const QString& type = QString())
{
    Preset preset;
    preset.setStationName(name);
    for (const QString& url : urls) {
        PresetStream stream;
        stream.setUrl(url);
        if (!type.isEmpty())
            stream.setStreamType(type);
        preset.addStreamCopy(stream, preset.streamCount() == 0);
    }
    preset.setStationId(makeStationId(name));
    return preset;
}

// A favourite in memory and in the database, in the folder.
inline Preset::PresetPtr storeFavorite(const QString& name, const QString& folder)
{
    Preset preset = station(name, {"http://127.0.0.1:9/" + name});
    preset.setFolder(folder);
    preset.setFavorite(true);
    StationFavoritesDatabase::instance().saveStation(&preset, 1);
    Saffrel::favoriteStations().addStation(preset);
    return Saffrel::favoriteStations().findStation(preset.stationId());
}

// Connects the record as given, not the favourite of the same station.
inline Saffrel::ConnectOptions asGiven(bool* wasOpen = nullptr)
{
    Saffrel::ConnectOptions options;
    options.useFavorite = false;
    options.wasOpen = wasOpen;
    return options;
}

// Waits until the stream plays or fails; false on time-out.
inline bool waitForPlaying(AppStream* stream, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (stream->GetStatus() != AppStream::STATUS_PLAYING && clock.elapsed() < timeoutMs)
        QTest::qWait(20);
    return stream->GetStatus() == AppStream::STATUS_PLAYING;
}

// Stations "Radio 0", "Radio 1", ... playing at once, each on its own
// address of the test radio (MultipleStreams on); empty when one failed.
inline QList<AppStream*> playStations(Saffrel& window, TestSupport::IcyTestServer& radio, int count)
{
    QList<AppStream*> streams;
    for (int index = 0; index < count; ++index) {
        const QString url = radio.url(QStringLiteral("/%1").arg(index)).toString();
        AppStream* stream = window.connectStation(station(QStringLiteral("Radio %1").arg(index), {url}));
        if (!stream || !waitForPlaying(stream))
            return {};
        streams << stream;
    }
    return streams;
}

// The status line as the window showed it after each engine event of a
// stream, distinct texts in order, beginning with the text it shows now.
// Buffering texts are left out: whether a connect shows them depends on how
// fast the machine fills the buffer.
class StatusRecorder : public QObject
{
public:
    StatusRecorder(Saffrel& window, AppStream* stream)
        : m_window(window)
    {
        texts << window.lblStatus->text();
        // Connected after the window's slot, so it sees what that slot showed.
        connect(stream, &BASS::BassQt::sig_bassEvent, this, [this] { take(); });
        // The stream's thread may have sent an event before this listened:
        // the window's call for it is queued already, and this one after it.
        QMetaObject::invokeMethod(this, [this] { take(); }, Qt::QueuedConnection);
    }
    QStringList texts;

private:
    void take()
    {
        const QString text = m_window.lblStatus->text();
        if (texts.last() != text && !text.startsWith(QLatin1String("Buffering")))
            texts << text;
    }
    Saffrel& m_window;
};

// A current stream whose song is announced; it plays nothing.
inline AppStream* announce(Saffrel& window, const QString& artist, const QString& title)
{
    AppStream* stream = window.streamManager().createStream(QStringLiteral("http://127.0.0.1:9/now"));
    window.streamManager().setCurrentStream(stream);
    stream->GetSong().SetArtist(artist);
    stream->GetSong().SetTitle(title);
    return stream;
}

} // namespace PlayingTesting
