#include "platform/audiolib/audioconfig.h"
#include "platform/audiolib/nosoundsink.h"
#include "platform/audiolib/outputdevice.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <atomic>
#include <memory>

using AudioLib::AudioConfig;
using AudioLib::NoSoundSink;
using AudioLib::OutputDevice;

namespace {

constexpr int kSinkRate = 44100;

// The "No sound" clock, as a device that can be unplugged: while it is gone
// it will not start. Tells whether it runs.
class UnpluggableSink : public NoSoundSink
{
public:
    struct State
    {
        std::atomic<bool> gone {false};
        std::atomic<bool> running {false};
        std::atomic<int> starts {0};
    };

    explicit UnpluggableSink(State& state)
        : NoSoundSink(kSinkRate)
        , m_state(state)
    {
    }

    bool start() override
    {
        ++m_state.starts;
        if (m_state.gone || !NoSoundSink::start())
            return false;
        m_state.running = true;
        return true;
    }

    void stop() override { m_state.running = false; }

private:
    State& m_state;
};

} // namespace

// Starting a paused output device: the caller learns at once whether its
// sink started, and a device with nothing to play does not keep it running.
class TestOutputDevice : public QObject
{
    Q_OBJECT

private slots:
    void aDeviceThatCannotStartSaysSo()
    {
        UnpluggableSink::State state;
        AudioConfig config;
        OutputDevice device(1, 0, std::make_unique<UnpluggableSink>(state), &config);
        QVERIFY(device.open());
        QVERIFY(device.pause());
        QVERIFY(TestSupport::waitFor([&state] { return !state.running; }));
        state.gone = true;
        QVERIFY(!device.start());
        QVERIFY(!state.running);
        state.gone = false;
        QVERIFY(device.start());
        QVERIFY(device.start());
    }

    void aDeviceThatCannotOpenSaysSo()
    {
        UnpluggableSink::State state;
        state.gone = true;
        AudioConfig config;
        OutputDevice device(1, 0, std::make_unique<UnpluggableSink>(state), &config);
        QVERIFY(!device.open());
        QCOMPARE(state.starts.load(), 1);
    }

    void aStartedDeviceWithNothingToPlayStopsItsSinkAgain()
    {
        UnpluggableSink::State state;
        AudioConfig config;
        OutputDevice device(1, 0, std::make_unique<UnpluggableSink>(state), &config);
        QVERIFY(device.open());
        QVERIFY(TestSupport::waitFor([&state] { return !state.running; }));
        QVERIFY(device.pause());
        QVERIFY(device.start());
        QCOMPARE(state.starts.load(), 2);
        QVERIFY(TestSupport::waitFor([&state] { return !state.running; }));
    }
};

VELMORA_TEST_MAIN(TestOutputDevice)
#include "test_outputdevice.moc"
