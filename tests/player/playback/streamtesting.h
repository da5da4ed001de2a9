#pragma once

#include "player/mainwindow/saffrel.h"
#include "player/playback/appstream.h"
#include "player/playback/eventstartrecording.h"
#include "player/playback/eventstatusmess.h"
#include "player/storage/preset.h"
#include "qtextlib/json.h"
#include "tests/support/companionserver.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariantMap>

namespace StreamTesting {

// Closes every device the audio library has open: a window of an earlier
// test case may have opened one, not always the test's, in the start-up it
// runs a second after it is made.
inline void closeAudioLibrary()
{
    BASS_DEVICEINFO info;
    for (DWORD device = 0; BASS_GetDeviceInfo(device, &info); ++device) {
        if (BASS_SetDevice(device))
            BASS::CBass::Free();
    }
}

// Before the streams of a test: a program folder of the test's own and
// the audio library on the no-sound device, with a 5 s network time-out.
inline bool openAudioLibrary()
{
    TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
    closeAudioLibrary();
    return BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr);
}

// A station server whose streams start at once (a burst of a tone).
inline bool startRadio(TestSupport::IcyTestServer& server,
                       TestSupport::IcyTestServer::Mode mode = TestSupport::IcyTestServer::Mode::Normal)
{
    TestSupport::IcyTestServer::Options options;
    options.burstBytes = 64000;
    using TestSupport::MediaFixtures;
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options))
        return false;
    server.setMode(mode);
    return true;
}

// A station record with one stream of that address per url, the first current.
inline Preset stationPreset(const QStringList& urls, const QString& name = QStringLiteral("Test Radio"))
{
    Preset preset;
    preset.setStationName(name);
    for (const QString& url : urls) {
        PresetStream stream;
        stream.setUrl(url);
        preset.addStreamCopy(stream, preset.streamCount() == 0);
    }
    preset.setStationId(makeStationId(name));
    return preset;
}

// The JSON objects of the tag jobs the tag writer received.
inline QList<QVariantMap> tagJobs(const TestSupport::CompanionServer& tagWriter)
{
    QList<QVariantMap> jobs;
    for (const QString& text : tagWriter.texts(4))
        jobs << QT_EXT::parseJson(text).toMap();
    return jobs;
}

inline float channelVolume(AppStream& stream)
{
    float volume = -1.0f;
    stream.ChannelGetAttribute(BASS_ATTRIB_VOL, &volume);
    return volume;
}

// The main window for the test's length, published as the program's
// window, with the stream events it receives.
class MainWindowEvents : public QObject
{
public:
    struct Event
    {
        QEvent::Type type;
        AppStream* stream;
        QString text;
        bool onGuiThread;
    };

    MainWindowEvents()
    {
        window.installEventFilter(this);
        setMainWindow(&window);
    }
    ~MainWindowEvents() override { setMainWindow(nullptr); }

    QList<Event> events() const { return m_events; }
    int count(QEvent::Type type) const
    {
        int found = 0;
        for (const Event& event : m_events)
            found += event.type == type ? 1 : 0;
        return found;
    }
    void clear() { m_events.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        if (event->type() == EventStatusMess::kType) {
            const auto* status = static_cast<EventStatusMess*>(event);
            m_events << Event {event->type(), status->stream(), status->text(), onGuiThread};
        } else if (event->type() == EventStartRecording::kType) {
            m_events << Event {event->type(), static_cast<EventStream*>(event)->stream(), QString(), onGuiThread};
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<Event> m_events;

public:
    // Declared last: it goes first, while the recorder still stands.
    Saffrel window;
};

} // namespace StreamTesting
