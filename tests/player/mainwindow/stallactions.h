#pragma once

#include "player/music/lastfmparser.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/waitfor.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

// What the user does with stations in the main window, each from its start
// to its end state while a probe watches the GUI thread's event loop: the
// stall test and the stall benchmark run the same actions.
namespace StallTesting {

using namespace PlayingTesting;
using TestSupport::GuiStallProbe;
using TestSupport::IcyTestServer;
using TestSupport::LastFMRadioServer;
using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;

enum Action { Connect, StopOne, StopAll, Record, Split, StopConnecting, Buffering, LastFMTrack, LocalFile, StartUp };

struct StallMeasurement
{
    // Processor time of the GUI thread; -1 when the action did not reach
    // its end state.
    qint64 longestStallMs = -1;
    qint64 actionMs = 0;
    qint64 longestWallMs = 0;
};

const int kManyStations = 8;
// A silent server holds a connect this long; a stop must not wait it out.
const DWORD kShortNetTimeoutMs = 1500;
// A buffer that runs dry soon after the server pauses.
const DWORD kSmallNetBufferMs = 1000;
const int kMp3Recording = 1;

inline bool isFading(AppStream* stream)
{
    return stream->GetHChannel() && BASS_ChannelIsSliding(stream->GetHChannel(), BASS_ATTRIB_VOL);
}

// Plays until the window's un-mute fade has ended.
inline bool playedAndUnmuted(AppStream* stream)
{
    return stream && waitForPlaying(stream) && TestSupport::waitFor([stream] { return !isFading(stream); }, 10000);
}

// Sets an engine setting for the life of the object.
class EngineConfig
{
public:
    EngineConfig(DWORD option, DWORD value)
        : m_option(option)
        , m_saved(BASS::CBass::GetConfig(option))
    {
        BASS::CBass::SetConfig(option, value);
    }
    ~EngineConfig() { BASS::CBass::SetConfig(m_option, m_saved); }

private:
    DWORD m_option;
    DWORD m_saved;
};

inline bool isBufferingText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^Buffering\\.\\.\\. \\(\\d+%\\)$"));
    return pattern.match(text).hasMatch();
}

inline bool allReleased(const QList<AppStream*>& streams)
{
    return std::all_of(streams.begin(), streams.end(), [](AppStream* stream) { return !stream->GetHChannel(); });
}

// The stations play from a loopback radio on the no-sound device; the
// recordings go to a folder of their own. Made after the playing world.
class StallActions
{
public:
    // Starts the radio, sets up recording with splits, and plays once: the
    // first play of the process loads what every later one reuses.
    bool open()
    {
        if (!startRadio(m_radio) || !m_music.isValid())
            return false;
        AppSettings& settings = AppSettings::instance();
        settings.SetMultipleStreams(true);
        settings.SetMusicRecordingsFolder(m_music.path());
        settings.SetRecordingType(kMp3Recording);
        settings.SetSplitRecordings(true);
        Saffrel window;
        window.slot_selectFavs();
        AppStream* stream = connect(window, QStringLiteral("Warm-up Radio"), radioUrl());
        if (!playedAndUnmuted(stream))
            return false;
        window.stopStation(stream, false, false);
        return true;
    }

    QString radioUrl(int index = 0) const { return m_radio.url(QStringLiteral("/%1").arg(index)).toString(); }

    AppStream* connect(Saffrel& window, const QString& name, const QString& url)
    {
        return window.connectStation(station(name, {url}), asGiven());
    }

    // From the action to its end state in a new window; a stall of -1 when
    // that state was not reached.
    StallMeasurement measure(Action action, int run)
    {
        GuiStallProbe probe;
        if (action == StartUp)
            return measured(startUpOffline(probe), probe);
        Saffrel window;
        // The start-up finishes once the directory's answer is in; it has
        // a row of its own.
        if (!startedUp(window))
            return {};
        const QString name = QStringLiteral("Run %1 Radio").arg(run);
        bool reached = false;
        switch (action) {
        case Connect: {
            probe.start();
            AppStream* stream = connect(window, name, radioUrl());
            reached = playedAndUnmuted(stream);
            probe.stop();
            if (stream)
                window.stopStation(stream, false, false);
            break;
        }
        case StopOne: {
            AppStream* stream = connect(window, name, radioUrl());
            if (!playedAndUnmuted(stream))
                return {};
            probe.start();
            window.stopStation(stream, false, true);
            reached = TestSupport::waitFor([stream] { return !stream->GetHChannel() && stream->GetStatus() == AppStream::STATUS_STOPPED; }, 10000);
            probe.stop();
            break;
        }
        case StopAll: {
            const QList<AppStream*> streams = playStations(window, m_radio, kManyStations);
            if (streams.size() != kManyStations)
                return {};
            probe.start();
            window.stopStreams(false, true);
            reached = TestSupport::waitFor([&streams] { return allReleased(streams); }, 10000);
            probe.stop();
            break;
        }
        case Record:
            reached = recordAndStop(window, name, probe);
            break;
        case Split:
            reached = splitAtNewSong(window, name, probe);
            break;
        case StopConnecting:
            reached = stopWhileConnecting(window, name, probe);
            break;
        case Buffering:
            reached = bufferAfterAPause(window, name, probe);
            break;
        case LastFMTrack:
            reached = changeLastFMTrack(window, name, probe);
            break;
        case LocalFile:
            reached = playFileWithLargeCover(window, probe);
            break;
        case StartUp:
            break;
        }
        return measured(reached, probe);
    }

private:
    static StallMeasurement measured(bool reached, const GuiStallProbe& probe)
    {
        if (!reached)
            return {};
        return {probe.longestStallMs(), probe.measuredMs(), probe.longestWallMs()};
    }

    static bool startedUp(Saffrel& window)
    {
        window.slot_selectFavs();
        return TestSupport::waitFor([&window] { return window.scheduleTimer() && window.scheduleTimer()->isActive(); }, 20000);
    }

    // From the window's show, through its own deferred start-up, which finds
    // the directory unreachable and starts offline, until its panes are
    // built and the schedule timer runs.
    static bool startUpOffline(GuiStallProbe& probe)
    {
        Saffrel window;
        WindowTesting::letStartupRun(window);
        probe.start();
        window.show();
        const bool started = TestSupport::waitFor(
            [&window] { return window.scheduleTimer() && window.scheduleTimer()->isActive(); }, 20000);
        probe.stop();
        return started && window.isOffline();
    }

    bool recordAndStop(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        AppStream* stream = connect(window, name, radioUrl());
        if (!playedAndUnmuted(stream))
            return false;
        probe.start();
        if (!window.startStreamRecording(stream, false, false, nullptr))
            return false;
        const bool written = TestSupport::waitFor([stream] { return QFileInfo(stream->GetOutputFilePath()).size() > 0; }, 10000);
        window.stopStreamRecording(stream, false, nullptr);
        const bool stopped = TestSupport::waitFor([&window] { return window.btRecord->menu() == window.recordStartMenu; }, 10000);
        probe.stop();
        window.stopStation(stream, false, false);
        return written && stopped;
    }

    bool splitAtNewSong(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        IcyTestServer songs;
        songs.setTitle("Singer - Song 1");
        if (!startRadio(songs, "Song Radio"))
            return false;
        AppStream* stream = connect(window, name, songs.url(QStringLiteral("/")).toString());
        if (!playedAndUnmuted(stream) || !window.startStreamRecording(stream, false, true, nullptr))
            return false;
        const QString first = stream->GetOutputFilePath();
        if (!TestSupport::waitFor([&first] { return QFileInfo(first).size() > 0; }, 10000))
            return false;
        probe.start();
        songs.setTitle("Singer - Song 2");
        const bool split = TestSupport::waitFor(
            [stream, &first] {
                return stream->GetOutputFilePath() != first && stream->GetSong().GetTitle() == QLatin1String("Song 2");
            },
            20000);
        probe.stop();
        window.stopStreamRecording(stream, false, nullptr);
        window.stopStation(stream, false, false);
        return split;
    }

    // Until the worker has ended and the stream is free for a station again.
    // From the play command until the file's tags show.
    bool playFileWithLargeCover(Saffrel& window, GuiStallProbe& probe)
    {
        QTemporaryDir folder;
        const QString file = TaggedFixture::copy(folder, MediaFixtures::Mp3, QStringLiteral("cover.mp3"));
        if (file.isEmpty() || !TaggedFixture::addId3v2PictureAndLyrics(file, MediaFixtures::gradientCover(3000), QStringLiteral("la la")))
            return false;
        probe.start();
        const bool playing = window.playFile(file, QStringLiteral("cover.mp3"));
        AppStream* stream = window.streamManager().findFileStream();
        const bool reached = playing && stream && TestSupport::waitFor([stream] {
            return stream->GetSong().GetArtist() == TaggedFixture::artist();
        }, 20000);
        probe.stop();
        if (stream)
            window.stopStation(stream, false, false);
        return reached;
    }

    bool stopWhileConnecting(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        EngineConfig timeout(BASS_CONFIG_NET_TIMEOUT, kShortNetTimeoutMs);
        IcyTestServer silent;
        if (!startRadio(silent, "Silent Radio"))
            return false;
        silent.setMode(IcyTestServer::Mode::Silent);
        AppStream* stream = connect(window, name, silent.url(QStringLiteral("/")).toString());
        if (!stream || !TestSupport::waitFor([stream] { return stream->IsConnecting(); }, 10000))
            return false;
        probe.start();
        window.stopStation(stream, false, true);
        const bool ended = TestSupport::waitFor(
            [stream] {
                return !stream->IsConnecting() && !stream->isResetPending() && stream->GetStatus() == AppStream::STATUS_STOPPED;
            },
            20000);
        probe.stop();
        return ended;
    }

    // From the server's pause until the station plays again; the status
    // line shows the buffer's fill meanwhile.
    bool bufferAfterAPause(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        IcyTestServer pausing;
        if (!startRadio(pausing, "Pausing Radio"))
            return false;
        AppStream* stream = nullptr;
        {
            EngineConfig buffer(BASS_CONFIG_NET_BUFFER, kSmallNetBufferMs);
            stream = connect(window, name, pausing.url(QStringLiteral("/")).toString());
            if (!playedAndUnmuted(stream))
                return false;
        }
        probe.start();
        pausing.setMode(IcyTestServer::Mode::Stall);
        const bool buffering = TestSupport::waitFor([&window] { return isBufferingText(window.lblStatus->text()); }, 20000);
        pausing.setMode(IcyTestServer::Mode::Normal);
        const bool resumed = TestSupport::waitFor(
            [&window, stream] {
                return stream->GetStatus() == AppStream::STATUS_PLAYING && window.lblStatus->text() == QLatin1String("Playing");
            },
            20000);
        probe.stop();
        window.stopStation(stream, false, false);
        return buffering && resumed;
    }

    // From the change, with the old track's fade, until the next track plays.
    bool changeLastFMTrack(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        LastFMRadioServer service;
        if (!service.startService())
            return false;
        const QByteArray song2 = m_radio.url(QStringLiteral("/song2.mp3")).toString().toLatin1();
        service.setTracks({{"Band", "Song 1", m_radio.url(QStringLiteral("/song1.mp3")).toString().toLatin1(), 180000},
                           {"Band", "Song 2", song2, 180000}});
        LastFMParser::setServiceUrls(service.url().toString(), service.url().toString());
        AppSettings::instance().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret"));
        AppStream* stream = connect(window, name, QStringLiteral("lastfm://artist/Band/similarartists"));
        if (!stream || !TestSupport::waitFor([stream] { return stream->IsPlaying() && stream->lastFMTimer().isActive(); }, 20000))
            return false;
        probe.start();
        const bool changing = stream->playNextLastFMTrack();
        const bool changed = TestSupport::waitFor(
            [stream, &song2] { return stream->GetURL() == QLatin1String(song2) && stream->IsPlaying(); }, 20000);
        probe.stop();
        window.stopStation(stream, false, false);
        return changing && changed;
    }

    IcyTestServer m_radio;
    QTemporaryDir m_music;
};

} // namespace StallTesting
