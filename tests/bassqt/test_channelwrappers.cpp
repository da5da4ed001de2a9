/*
 * Checks the engine's thin layer over the library's channel functions in two situations. Without a
 * channel, a table of calls must return their zero values, record nothing and leave the library
 * alone; this is seen by planting an error code that a call into the library would replace. With a
 * channel, opened from the Wav fixture by openWav, the wrappers must hand on the stored handle,
 * and the engine's stored DSP and effect handles must follow what the library really holds. Those
 * tests therefore also ask BASS directly, with handles kept from before.
 */
#include "bassqt/cbasscompressorhigh.h"
#include "bassqt/cbasscompressorlow.h"
#include "tests/bassqt/engineprobe.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <functional>

using BASS::CBass;
using TestSupport::MediaFixtures;

namespace {

using Call = std::function<QVariant(EngineProbe&)>;

const DWORD kVolume = BASS_ATTRIB_VOL;

// Keeps the static type of the value, so a BOOL, a DWORD and a QWORD reach the comparison as
// themselves and a 64-bit result is not cut.
template <typename T>
QVariant result(T value)
{
    return QVariant::fromValue(value);
}

// Leaves a code in the library that no channel call would leave.
void markTheLibrarysError()
{
    // An option number the library does not know makes the call fail with BASS_ERROR_ILLTYPE, as
    // initTestCase confirms, and changes no setting.
    BASS_SetConfig(0xdead, 0);
}

// Runs on the library's mixing thread while the test thread reads the counter, hence the atomic.
// The user pointer is the counter itself, which has to outlive the DSP.
void countDsp(HDSP, DWORD, void*, DWORD, void* user)
{
    ++*static_cast<QAtomicInt*>(user);
}

} // namespace

// Lets a std::function travel through a test data column; the macro has to stand at global scope.
Q_DECLARE_METATYPE(Call)

class TestChannelWrappers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 0, false, 0, nullptr, nullptr));
        markTheLibrarysError();
        QCOMPARE(CBass::ErrorGetCode(), BASS_ERROR_ILLTYPE);
    }
    void cleanupTestCase() { CBass::Free(); }

    void withoutAChannelNothingIsCalled_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QVariant>("zero");
        // Takes the expected value before the call, but must stream the call first, in the order
        // the columns were added.
        const auto row = [](const char* name, const QVariant& zero, const Call& call) {
            QTest::newRow(name) << call << zero;
        };
        const QVariant no = result(BOOL(FALSE));
        const QVariant none = result(DWORD(0));
        const QVariant noBytes = result(QWORD(0));
        const BASS_3DVECTOR vector {1, 2, 3};
        row("ChannelBytes2Seconds", 0.0, [](EngineProbe& e) { return result(e.ChannelBytes2Seconds(1000)); });
        row("ChannelSeconds2Bytes", noBytes, [](EngineProbe& e) { return result(e.ChannelSeconds2Bytes(1)); });
        row("ChannelGetDevice", none, [](EngineProbe& e) { return result(e.ChannelGetDevice()); });
        row("ChannelSetDevice", no, [](EngineProbe& e) { return result(e.ChannelSetDevice(0)); });
        row("ChannelGetInfo", no, [](EngineProbe& e) {
            BASS_CHANNELINFO info {};
            return result(e.ChannelGetInfo(&info));
        });
        row("UpdateChannelInfo", no, [](EngineProbe& e) { return result(e.UpdateChannelInfo()); });
        // The tags come back as a pointer, so the row turns a null into true instead of comparing
        // pointers.
        row("ChannelGetTags", true, [](EngineProbe& e) { return result(!e.ChannelGetTags(BASS_TAG_META)); });
        row("ChannelSetAttribute", no, [](EngineProbe& e) { return result(e.ChannelSetAttribute(kVolume, 1)); });
        row("ChannelGetAttribute", no, [](EngineProbe& e) {
            float value = 0.5f;
            return result(e.ChannelGetAttribute(kVolume, &value));
        });
        row("ChannelSlideAttribute", no,
            [](EngineProbe& e) { return result(e.ChannelSlideAttribute(kVolume, 0, 100)); });
        row("ChannelIsSliding", no, [](EngineProbe& e) { return result(e.ChannelIsSliding(kVolume)); });
        row("ChannelSet3DAttributes", no,
            [](EngineProbe& e) { return result(e.ChannelSet3DAttributes(0, 1, 2, 3, 4, 5)); });
        row("ChannelGet3DAttributes", no, [](EngineProbe& e) {
            DWORD mode, inner, outer;
            float min, max, volume;
            return result(e.ChannelGet3DAttributes(&mode, &min, &max, &inner, &outer, &volume));
        });
        // The vector is captured by copy because the stored lambda runs after this function has
        // returned, when a reference would dangle.
        row("ChannelSet3DPosition", no,
            [vector](EngineProbe& e) { return result(e.ChannelSet3DPosition(&vector, &vector, &vector)); });
        row("ChannelGet3DPosition", no, [](EngineProbe& e) {
            BASS_3DVECTOR place {};
            return result(e.ChannelGet3DPosition(&place, &place, &place));
        });
        row("ChannelGetLength", noBytes, [](EngineProbe& e) { return result(e.ChannelGetLength(BASS_POS_BYTE)); });
        row("ChannelSetPosition", no, [](EngineProbe& e) { return result(e.ChannelSetPosition(0, BASS_POS_BYTE)); });
        row("ChannelGetPosition", noBytes, [](EngineProbe& e) { return result(e.ChannelGetPosition(BASS_POS_BYTE)); });
        row("ChannelGetLevel", none, [](EngineProbe& e) { return result(e.ChannelGetLevel()); });
        row("ChannelGetData", none, [](EngineProbe& e) { return result(e.ChannelGetData(nullptr, 0)); });
        row("ChannelSetSync", none,
            [](EngineProbe& e) { return result(e.ChannelSetSync(BASS_SYNC_END, 0, nullptr, nullptr)); });
        row("ChannelRemoveSync", no, [](EngineProbe& e) { return result(e.ChannelRemoveSync(1)); });
        row("ChannelSetDSP", none, [](EngineProbe& e) { return result(e.ChannelSetDSP(countDsp, nullptr, 0)); });
        row("ChannelRemoveDSP", no, [](EngineProbe& e) { return result(e.ChannelRemoveDSP(1)); });
        row("SetDSP", none, [](EngineProbe& e) { return result(e.SetDSP()); });
        row("RemoveDSP", no, [](EngineProbe& e) { return result(e.RemoveDSP()); });
        row("ChannelSetLink", no, [](EngineProbe& e) { return result(e.ChannelSetLink(1)); });
        row("ChannelRemoveLink", no, [](EngineProbe& e) { return result(e.ChannelRemoveLink(1)); });
        row("ChannelSetFX", none, [](EngineProbe& e) { return result(e.ChannelSetFX(BASS_FX_DX8_COMPRESSOR, 0)); });
        row("ChannelRemoveFX", no, [](EngineProbe& e) { return result(e.ChannelRemoveFX(1)); });
        row("RemoveFX", no, [](EngineProbe& e) { return result(e.RemoveFX()); });
        row("SetFXParameters", no, [](EngineProbe& e) { return result(e.SetFXParameters(nullptr)); });
        row("GetFXParameters", no, [](EngineProbe& e) { return result(e.GetFXParameters(nullptr)); });
        // Zero is a valid file position, so failure here is -1, which as a QWORD has all its bits
        // set.
        row("StreamGetFilePosition", result(QWORD(-1)),
            [](EngineProbe& e) { return result(e.StreamGetFilePosition(BASS_FILEPOS_END)); });
        row("GetChannelState", none, [](EngineProbe& e) { return result(e.GetChannelState()); });
        row("ChannelIsActive", none, [](EngineProbe& e) { return result(e.ChannelIsActive()); });
        row("IsActive", false, [](EngineProbe& e) { return result(e.IsActive()); });
        row("IsPlaying", false, [](EngineProbe& e) { return result(e.IsPlaying()); });
        row("IsPaused", false, [](EngineProbe& e) { return result(e.IsPaused()); });
        row("IsStalled", false, [](EngineProbe& e) { return result(e.IsStalled()); });
        row("IsChannelMuted", false, [](EngineProbe& e) { return result(e.IsChannelMuted()); });
        row("TogglePause", no, [](EngineProbe& e) { return result(e.TogglePause()); });
        row("Play", false, [](EngineProbe& e) { return result(e.Play(1000)); });
        row("Stop", false, [](EngineProbe& e) { return result(e.Stop(1000)); });
        row("Pause", false, [](EngineProbe& e) { return result(e.Pause()); });
        row("StreamFree", no, [](EngineProbe& e) { return result(e.StreamFree()); });
        row("CD_StreamGetTrack", none, [](EngineProbe& e) { return result(e.CD_StreamGetTrack()); });
        row("CD_StreamSetTrack", no, [](EngineProbe& e) { return result(e.CD_StreamSetTrack(1)); });
        row("BytesToBitrate", 0, [](EngineProbe& e) { return result(e.BytesToBitrate(64000)); });
        row("GetBytesPerMillisecond", 0, [](EngineProbe& e) { return result(e.GetBytesPerMillisecond()); });
        row("GetChannelTypeText", QString(), [](EngineProbe& e) { return result(e.GetChannelTypeText()); });
        row("GetChannelModeText", QString("Mono"), [](EngineProbe& e) { return result(e.GetChannelModeText()); });
    }

    void withoutAChannelNothingIsCalled()
    {
        QFETCH(Call, call);
        QFETCH(QVariant, zero);
        EngineProbe engine;
        // The marker is planted after the engine is built, so nothing its constructor does can
        // disturb it. If the call reached BASS with handle 0, its own result code would replace
        // BASS_ERROR_ILLTYPE and the second comparison would fail, even when the returned value
        // happened to match. The last check adds that neither a log line nor an event was
        // recorded.
        markTheLibrarysError();
        QCOMPARE(call(engine), zero);
        QCOMPARE(CBass::ErrorGetCode(), BASS_ERROR_ILLTYPE);
        QCOMPARE(engine.Entries(), QStringList());
    }

    void freeingTheStreamForgetsIt()
    {
        EngineProbe engine;
        const HSTREAM handle = openWav(engine);
        QVERIFY(engine.StreamFree());
        QCOMPARE(engine.GetHChannel(), DWORD(0));
        QCOMPARE(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_STOPPED));
        // A stopped state would also fit a stream that still exists; the handle error is what
        // shows that it was freed.
        QCOMPARE(CBass::ErrorGetCode(), BASS_ERROR_HANDLE);
        QVERIFY(!engine.StreamFree());
    }

    void removingDspZeroIsRefusedEvenWithAChannel()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine));
        markTheLibrarysError();
        // Since the planted code survives, the engine turns handle 0 away itself and does not
        // leave that to BASS.
        QVERIFY(!engine.ChannelRemoveDSP(0));
        QCOMPARE(CBass::ErrorGetCode(), BASS_ERROR_ILLTYPE);
    }

    // StartDSP keeps a DSP that is already stored, whereas SetDSP takes the stored one off the
    // channel and puts a new one on. The direct removals must fail: they show that the old handle
    // is gone from the library and not merely overwritten in the engine, which would leave two
    // DSPs running on the channel.
    void theEnginesDspIsInstalledOnceAndRemoved()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine));
        engine.StartDSP();
        const HDSP first = engine.GetDSPHandle();
        QVERIFY(first);
        engine.StartDSP();
        QCOMPARE(engine.GetDSPHandle(), first);
        const HDSP second = engine.SetDSP();
        QVERIFY(second && second != first);
        QVERIFY(!BASS_ChannelRemoveDSP(engine.GetHChannel(), first));
        engine.StopDSP();
        QCOMPARE(engine.GetDSPHandle(), DWORD(0));
        QVERIFY(!BASS_ChannelRemoveDSP(engine.GetHChannel(), second));
    }

    void wrappersPassTheChannelOn()
    {
        EngineProbe engine;
        const HSTREAM handle = openWav(engine);
        QCOMPARE(engine.ChannelGetLength(BASS_POS_BYTE), BASS_ChannelGetLength(handle, BASS_POS_BYTE));
        QCOMPARE(engine.ChannelBytes2Seconds(engine.ChannelGetLength(BASS_POS_BYTE)), 4.0);
        QVERIFY(engine.ChannelSetAttribute(BASS_ATTRIB_VOL, 0.25f));
        float volume = 0;
        QVERIFY(engine.ChannelGetAttribute(BASS_ATTRIB_VOL, &volume));
        QCOMPARE(volume, 0.25f);
        QAtomicInt calls;
        const HDSP dsp = engine.ChannelSetDSP(countDsp, &calls, 0);
        QVERIFY(dsp);
        // The DSP is called as the channel is mixed, so the channel must play before the counter
        // can move.
        QVERIFY(engine.Play(0));
        QTRY_VERIFY(calls.loadAcquire() > 0);
        // Taken off before the counter leaves scope, because the callback writes to it from
        // another thread. Playback goes on without it.
        QVERIFY(engine.ChannelRemoveDSP(dsp));
        QCOMPARE(engine.ChannelIsActive(), DWORD(BASS_ACTIVE_PLAYING));
    }

    void channelInformationIsReadOnceWhenEmpty()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine));
        // Opening the stream leaves the cache empty; GetChannelInfo fills it on first use.
        QVERIFY(engine.CachedChannelInfo().IsEmpty());
        const BASS::ChannelInfo& info = engine.GetChannelInfo();
        QCOMPARE(info.freq, DWORD(44100));
        QCOMPARE(info.chans, DWORD(2));
        QCOMPARE(info.ctype, DWORD(BASS_CTYPE_STREAM_WAV_PCM));
        QVERIFY(!engine.CachedChannelInfo().IsEmpty());
    }

    void effectsNeedAStoredEffect()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine));
        QVERIFY(!engine.RemoveFX());
        // Setting parameters does not create an effect, so the refused call leaves the stored
        // handle at 0. The temporary compressor lives until the end of the full expression, so its
        // parameter pointer is valid during the call.
        QVERIFY(!engine.SetFXParameters(BASS::CBassCompressor().Parameters()));
        QCOMPARE(engine.GetFXHandle(), DWORD(0));
    }

    // Setting an effect while one is stored removes the old one from the channel, so its handle
    // can no longer be removed directly. SetCompressorHigh reuses the stored effect, which keeps
    // its handle and takes the new parameters; they are read back from the channel to prove it.
    void aSecondEffectReplacesTheFirst()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine));
        const HFX first = engine.ChannelSetFX(BASS_FX_DX8_COMPRESSOR, 0);
        QVERIFY(first);
        const HFX second = engine.ChannelSetFX(BASS_FX_DX8_COMPRESSOR, 0);
        QVERIFY(second && second != first);
        QCOMPARE(engine.GetFXHandle(), second);
        QVERIFY(!BASS_ChannelRemoveFX(engine.GetHChannel(), first));
        engine.SetCompressorHigh();
        QCOMPARE(engine.GetFXHandle(), second);
        BASS::CBassCompressor applied;
        QVERIFY(engine.GetFXParameters(applied.Parameters()));
        QVERIFY(applied == BASS::CBassCompressorHigh());
        QVERIFY(engine.RemoveFX());
        QCOMPARE(engine.GetFXHandle(), DWORD(0));
        QVERIFY(!engine.RemoveFX());
    }

    // With nothing stored, the preset first sets an effect and then its parameters, so one call is
    // enough.
    void theCompressorSetsItsEffectWhenNoneIsStored()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine));
        engine.SetCompressorLow();
        QVERIFY(engine.GetFXHandle());
        BASS::CBassCompressor applied;
        QVERIFY(engine.GetFXParameters(applied.Parameters()));
        QVERIFY(applied == BASS::CBassCompressorLow());
    }

private:
    // Returns the new handle, 0 on failure, so a test can check it and keep it to question BASS
    // after the engine has dropped it.
    static HSTREAM openWav(CBass& engine)
    {
        return engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wav), 0, 0, kFileFlags);
    }
};

VELMORA_TEST_MAIN(TestChannelWrappers)
#include "test_channelwrappers.moc"
