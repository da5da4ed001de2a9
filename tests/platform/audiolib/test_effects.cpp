/*
 * Tests the equalizer, compressor and dynamic amplifier behind the BASS effect calls by measuring
 * sound, without a sound device. makeTone() generates a sine for a decoding stream, take() pulls
 * samples through the stream's effects, and rmsDb() or the peak functions turn them into levels to
 * compare with calculated ones. A stream advances only when data is taken, so settling times are a
 * matter of samples, not of waiting. The later tests cover the rules for parameters and handles:
 * refused values leave the old ones in force, and an effect belongs to one channel and ends with
 * it.
 */
#include "platform/audiolib/bass.h"
#include "platform/audiolib/bassaddons.h"
#include "tests/support/testmain.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kRate = 44100;

// A generated stereo sine, handed out by a decoding user stream.
struct Tone
{
    double hz = 1000.0;
    float amplitude = 0.5f;
    // Four seconds, or 176400 frames. A test that takes more has to raise this, or its last
    // samples are missing.
    qint64 frames = 4 * kRate;
    // Frames handed out so far. It keeps the sine's phase continuous from one call to the next.
    qint64 made = 0;
};

// Fills the buffer with the next frames, the same value left and right, and marks the end of the
// stream once fewer are left than were asked for.
DWORD makeTone(HSTREAM, void* buffer, DWORD length, void* user)
{
    auto* tone = static_cast<Tone*>(user);
    auto* out = static_cast<float*>(buffer);
    // One frame is two floats of four bytes each.
    const qint64 wanted = length / 8;
    const qint64 count = qMin(wanted, tone->frames - tone->made);
    for (qint64 i = 0; i < count; ++i)
        out[2 * i] = out[2 * i + 1] = tone->amplitude * float(std::sin(2.0 * M_PI * tone->hz * double(tone->made + i) / kRate));
    tone->made += count;
    // The return value is the number of bytes written, with the end flag added to it when the tone
    // ran out.
    return DWORD(count * 8) | (count < wanted ? BASS_STREAMPROC_END : 0);
}

// The stream keeps a pointer to the tone and advances its counter, so the tone must outlive the
// stream, and two streams need a tone each.
HSTREAM toneStream(Tone& tone)
{
    return BASS_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, makeTone, &tone);
}

// Pulls the next stretch of sound through the channel and moves the stream on by that much. Many
// calls drop the result and only want the move.
std::vector<float> take(HSTREAM stream, double seconds)
{
    // Two samples a frame: half a second is 22050 frames, 44100 samples and 176400 bytes.
    std::vector<float> samples(size_t(seconds * kRate) * 2);
    const DWORD got = BASS_ChannelGetData(stream, samples.data(), DWORD(samples.size() * 4));
    // An error is reported as DWORD(-1) and gives an empty result. Near the end of the tone the
    // result is shorter than asked for.
    samples.resize(got == DWORD(-1) ? 0 : got / 4);
    return samples;
}

double rmsDb(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += double(s) * s;
    // For a sine this is about 3 dB below its peak level. The qMax() avoids dividing by zero;
    // silence or an empty list gives minus infinity.
    return 10.0 * std::log10(sum / double(qMax<size_t>(samples.size(), 1)));
}

double peakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = qMax(peak, std::fabs(s));
    return peak;
}

double peakDb(const std::vector<float>& samples)
{
    // Relative to full scale: a peak of 1.0 is 0 dB, 0.1 is -20 dB.
    return 20.0 * std::log10(peakOf(samples));
}

// Level of `tone` after `settle` seconds through one effect with these parameters.
template <typename Params>
std::vector<float> throughEffect(Tone tone, DWORD type, const Params& params, double settle, double seconds)
{
    // The tone came in by value, so the stream advances this copy and the caller's tone can be
    // used again from its start.
    const HSTREAM stream = toneStream(tone);
    const HFX fx = BASS_ChannelSetFX(stream, type, 0);
    if (!fx || !BASS_FXSetParameters(fx, &params))
        return {};
    // Dropped, so that the measurement begins after the effect has settled.
    take(stream, settle);
    std::vector<float> samples = take(stream, seconds);
    BASS_StreamFree(stream);
    return samples;
}

// In order: gain in dB, attack and release in ms, threshold in dB, ratio, and predelay in ms.
const BASS_DX8_COMPRESSOR kLow {2.0f, 2.2f, 800.0f, -16.0f, 4.0f, 4.0f};
const BASS_DX8_COMPRESSOR kMedium {5.0f, 1.6f, 600.0f, -20.0f, 6.0f, 3.0f};
const BASS_DX8_COMPRESSOR kHigh {10.0f, 1.2f, 400.0f, -20.0f, 10.0f, 2.0f};
// In order: target level, quiet level, rate of change, highest gain in dB, delay in seconds before
// the level is raised, and channels.
const BASS_BFX_DAMP kBoost {0.9f, 0.2f, 0.02f, 10.0f, 2.0f, BASS_BFX_CHANALL};

// What a DSP callback at some priority sees.
struct Seen
{
    double sum = 0.0;
    qint64 count = 0;
    double db() const { return 10.0 * std::log10(sum / double(qMax<qint64>(count, 1))); }
};

// Only reads the buffer and adds up its squares, so it can sit before or after an effect without
// changing the sound. It relies on float samples, which initTestCase() asks for.
void watch(HDSP, DWORD, void* buffer, DWORD length, void* user)
{
    auto* seen = static_cast<Seen*>(user);
    const auto* samples = static_cast<const float*>(buffer);
    for (DWORD i = 0; i < length / 4; ++i)
        seen->sum += double(samples[i]) * samples[i];
    seen->count += length / 4;
}

// Lets parameter structs of different types share one test column and be compared byte by byte.
template <typename Params>
QByteArray bytesOf(const Params& params)
{
    return QByteArray(reinterpret_cast<const char*>(&params), int(sizeof params));
}

} // namespace

class TestEffects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Device 0 is the "no sound" device. Decoding streams need no output, so the tests run on
        // machines without a sound card.
        QVERIFY(BASS_Init(0, kRate, 0, nullptr, nullptr));
        // DSP callbacks then get float samples, as watch() expects.
        BASS_SetConfig(BASS_CONFIG_FLOATDSP, 1);
    }
    void cleanupTestCase() { BASS_Free(); }

    void equalizerBandChangesToneLevels_data()
    {
        QTest::addColumn<double>("toneHz");
        QTest::addColumn<float>("gain");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("+12 dB at 1 kHz, 1 kHz tone") << 1000.0 << 12.0f << 12.0 << 1.0;
        QTest::newRow("-12 dB at 1 kHz, 1 kHz tone") << 1000.0 << -12.0f << -12.0 << 1.0;
        // 80 Hz lies more than three octaves below the centre, while the band is 11.4 semitones
        // wide, less than one octave, so the tone should pass nearly unchanged.
        QTest::newRow("+12 dB at 1 kHz, 80 Hz tone") << 80.0 << 12.0f << 0.0 << 1.0;
    }
    void equalizerBandChangesToneLevels()
    {
        QFETCH(double, toneHz);
        QFETCH(float, gain);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        Tone tone;
        tone.hz = toneHz;
        // Leaves room for the boost: 12 dB is a factor of about 4, so the peak reaches 0.4 and
        // stays below full scale.
        tone.amplitude = 0.1f;
        // A separate copy, since reading the dry stream advances its tone, and the wet run must
        // start at frame 0 as well.
        Tone dry = tone;
        const HSTREAM dryStream = toneStream(dry);
        // Skips the same half second as the wet run, so both levels are measured over the same
        // part of the tone.
        take(dryStream, 0.5);
        const double dryDb = rmsDb(take(dryStream, 1.0));
        BASS_StreamFree(dryStream);
        const double wetDb = rmsDb(throughEffect(tone, BASS_FX_DX8_PARAMEQ, BASS_DX8_PARAMEQ {1000.0f, 11.4f, gain}, 0.5, 1.0));
        QVERIFY2(qAbs(wetDb - dryDb - expected) <= tolerance, qPrintable(QString::number(wetDb - dryDb)));
    }

    void removingAnEffectGivesTheDrySignalBack()
    {
        Tone tone;
        Tone twin;
        const HSTREAM wet = toneStream(tone);
        // An equal tone without the effect. Both streams are read in equal steps, so their samples
        // stay aligned and can be compared directly.
        const HSTREAM dry = toneStream(twin);
        const HFX fx = BASS_ChannelSetFX(wet, BASS_FX_DX8_PARAMEQ, 0);
        QVERIFY(fx);
        const BASS_DX8_PARAMEQ band {1000.0f, 11.4f, 12.0f};
        QVERIFY(BASS_FXSetParameters(fx, &band));
        QVERIFY(take(wet, 0.5) != take(dry, 0.5));
        QVERIFY(BASS_ChannelRemoveFX(wet, fx));
        // Exact equality is meant: once the effect is removed, no rounding or leftover filter
        // state may touch the samples.
        QVERIFY(take(wet, 0.5) == take(dry, 0.5));
        QVERIFY(!BASS_ChannelRemoveFX(wet, fx));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        BASS_StreamFree(wet);
        BASS_StreamFree(dry);
    }

    void newEffectsLeaveTheSoundAsItIs_data()
    {
        QTest::addColumn<DWORD>("type");
        QTest::newRow("equalizer") << DWORD(BASS_FX_DX8_PARAMEQ);
        QTest::newRow("compressor") << DWORD(BASS_FX_DX8_COMPRESSOR);
        QTest::newRow("dynamic amplifier") << DWORD(BASS_FX_BFX_DAMP);
    }
    void newEffectsLeaveTheSoundAsItIs()
    {
        QFETCH(DWORD, type);
        Tone tone;
        Tone twin;
        const HSTREAM wet = toneStream(tone);
        const HSTREAM dry = toneStream(twin);
        // No parameters are set here, so this tests the defaults: adding an effect must not change
        // the sound until it is configured.
        QVERIFY(BASS_ChannelSetFX(wet, type, 0));
        const std::vector<float> withEffect = take(wet, 0.5);
        const std::vector<float> without = take(dry, 0.5);
        QCOMPARE(withEffect.size(), without.size());
        for (size_t i = 0; i < without.size(); ++i)
            QVERIFY2(std::fabs(withEffect[i] - without[i]) < 1e-6f, qPrintable(QString::number(i)));
        BASS_StreamFree(wet);
        BASS_StreamFree(dry);
    }

    void effectsRunAtTheirPriorityAmongDspCallbacks()
    {
        Tone tone;
        tone.amplitude = 0.1f;
        const HSTREAM stream = toneStream(tone);
        Seen before;
        Seen after;
        // Higher priorities run first: the callback at 1 sees the sound before the effect at 0,
        // the one at -1 after it. They are added in another order, so the order of adding cannot
        // produce the right result by chance.
        QVERIFY(BASS_ChannelSetDSP(stream, watch, &after, -1));
        const HFX fx = BASS_ChannelSetFX(stream, BASS_FX_DX8_PARAMEQ, 0);
        QVERIFY(BASS_ChannelSetDSP(stream, watch, &before, 1));
        const BASS_DX8_PARAMEQ band {1000.0f, 11.4f, 12.0f};
        QVERIFY(BASS_FXSetParameters(fx, &band));
        take(stream, 1.0);
        QVERIFY2(qAbs(after.db() - before.db() - 12.0) <= 1.0, qPrintable(QString::number(after.db() - before.db())));
        BASS_StreamFree(stream);
    }

    void compressorPresetsFollowTheirCurve_data()
    {
        QTest::addColumn<QByteArray>("preset");
        QTest::addColumn<double>("expectedPeakDb"); // threshold + over / ratio + gain
        // The tone's peak is 0 dB, so "over" is the distance from the threshold up to 0. Low: -16
        // + 16 / 4 + 2 = -10. Medium: -20 + 20 / 6 + 5 = -11.67. High: -20 + 20 / 10 + 10 = -8.
        QTest::newRow("low") << bytesOf(kLow) << -10.0;
        QTest::newRow("medium") << bytesOf(kMedium) << -11.67;
        QTest::newRow("high") << bytesOf(kHigh) << -8.0;
    }
    void compressorPresetsFollowTheirCurve()
    {
        QFETCH(QByteArray, preset);
        QFETCH(double, expectedPeakDb);
        BASS_DX8_COMPRESSOR params;
        std::memcpy(&params, preset.constData(), sizeof params);
        Tone fullScale;
        fullScale.amplitude = 1.0f;
        // The 1.5 seconds of settling are longer than the slowest release of the presets, 800 ms.
        const double peak = peakDb(throughEffect(fullScale, BASS_FX_DX8_COMPRESSOR, params, 1.5, 0.5));
        QVERIFY2(qAbs(peak - expectedPeakDb) <= 1.0, qPrintable(QString::number(peak)));
    }

    void highPresetCompressesMoreThanLow()
    {
        Tone loud;
        loud.amplitude = 1.0f;
        Tone quiet;
        quiet.amplitude = 0.1f; // -20 dB
        // How far apart a 0 dB and a -20 dB tone are after the compressor; without compression it
        // would be 20 dB. By the curve, low gives -10 and -18, a range of 8 dB, and high gives -8
        // and -10, a range of 2 dB. The gain cancels out.
        const auto range = [&](const BASS_DX8_COMPRESSOR& preset) {
            return peakDb(throughEffect(loud, BASS_FX_DX8_COMPRESSOR, preset, 1.5, 0.5))
                - peakDb(throughEffect(quiet, BASS_FX_DX8_COMPRESSOR, preset, 1.5, 0.5));
        };
        const double low = range(kLow);
        const double high = range(kHigh);
        QVERIFY2(low < 20.0 && high < low - 3.0, qPrintable(QString("%1 %2").arg(low).arg(high)));
    }

    void dynamicAmplifierRaisesAQuietTone()
    {
        Tone tone;
        tone.amplitude = 0.2f;
        // The three reads below take 0.02 + 4.98 + 1 = 6 seconds, more than the default tone
        // holds.
        tone.frames = 6 * kRate;
        const HSTREAM stream = toneStream(tone);
        const HFX fx = BASS_ChannelSetFX(stream, BASS_FX_BFX_DAMP, 0);
        QVERIFY(BASS_FXSetParameters(fx, &kBoost));
        // Only the first 20 ms, well within the two seconds of delay, so the gain has not risen
        // yet.
        const double start = peakOf(take(stream, 0.02));
        take(stream, 4.98);
        const double end = peakOf(take(stream, 1.0));
        // Up to the highest gain (10 dB) below the target.
        QVERIFY2(qAbs(start - 0.2) < 0.02, qPrintable(QString::number(start)));
        // 10 dB is a factor of about 3.16, so 0.2 becomes 0.63. That is still below the target of
        // 0.9: the highest gain sets the limit here, not the target.
        QVERIFY2(end > 0.55 && end < 0.7, qPrintable(QString::number(end)));
        BASS_StreamFree(stream);
    }

    void dynamicAmplifierLeavesLoudAndSilentSoundAlone_data()
    {
        QTest::addColumn<float>("amplitude");
        QTest::newRow("above the target") << 0.95f;
        // Raised by 10 dB, 0.01 would be about 0.03, far below the quiet level of 0.2. Near
        // silence is left alone so that noise is not pulled up.
        QTest::newRow("silence: even the highest gain stays below quiet") << 0.01f;
    }
    void dynamicAmplifierLeavesLoudAndSilentSoundAlone()
    {
        QFETCH(float, amplitude);
        Tone tone;
        tone.amplitude = amplitude;
        const double peak = peakOf(throughEffect(tone, BASS_FX_BFX_DAMP, kBoost, 2.0, 1.0));
        QVERIFY2(qAbs(peak - amplitude) < amplitude * 0.01, qPrintable(QString::number(peak)));
    }

    void invalidParametersAreRefusedAndKeepTheOldOnes_data()
    {
        QTest::addColumn<DWORD>("type");
        QTest::addColumn<QByteArray>("valid");
        QTest::addColumn<QByteArray>("invalid");
        const QByteArray band = bytesOf(BASS_DX8_PARAMEQ {1000.0f, 11.4f, 3.0f});
        // A third of 44100 is 14700 Hz, so 15000 is just out of range.
        QTest::newRow("centre above a third of the rate") << DWORD(BASS_FX_DX8_PARAMEQ) << band
                                                         << bytesOf(BASS_DX8_PARAMEQ {15000.0f, 12.0f, 0.0f});
        QTest::newRow("equalizer gain beyond 15 dB") << DWORD(BASS_FX_DX8_PARAMEQ) << band
                                                     << bytesOf(BASS_DX8_PARAMEQ {1000.0f, 12.0f, 16.0f});
        QTest::newRow("bandwidth below a semitone") << DWORD(BASS_FX_DX8_PARAMEQ) << band
                                                    << bytesOf(BASS_DX8_PARAMEQ {1000.0f, 0.5f, 0.0f});
        QTest::newRow("compressor ratio below 1") << DWORD(BASS_FX_DX8_COMPRESSOR) << bytesOf(kLow)
                                                  << bytesOf(BASS_DX8_COMPRESSOR {0, 10, 200, -20, 0.5f, 0});
        QTest::newRow("compressor threshold above 0 dB") << DWORD(BASS_FX_DX8_COMPRESSOR) << bytesOf(kLow)
                                                         << bytesOf(BASS_DX8_COMPRESSOR {0, 10, 200, 1, 4, 0});
        QTest::newRow("amplifier target 0") << DWORD(BASS_FX_BFX_DAMP) << bytesOf(kBoost)
                                            << bytesOf(BASS_BFX_DAMP {0.0f, 0.2f, 0.02f, 10, 2, BASS_BFX_CHANALL});
        QTest::newRow("amplifier channel past the last") << DWORD(BASS_FX_BFX_DAMP) << bytesOf(kBoost)
                                                         << bytesOf(BASS_BFX_DAMP {0.9f, 0.2f, 0.02f, 10, 2, 2});
        // Comparisons with NaN are false, so a check that only asks "too low or too high" would
        // let this value through.
        QTest::newRow("amplifier rate not a number") << DWORD(BASS_FX_BFX_DAMP) << bytesOf(kBoost)
                                                     << bytesOf(BASS_BFX_DAMP {0.9f, 0.2f, NAN, 10, 2, 0});
    }
    void invalidParametersAreRefusedAndKeepTheOldOnes()
    {
        QFETCH(DWORD, type);
        QFETCH(QByteArray, valid);
        QFETCH(QByteArray, invalid);
        Tone tone;
        const HSTREAM stream = toneStream(tone);
        const HFX fx = BASS_ChannelSetFX(stream, type, 0);
        QVERIFY(fx);
        QVERIFY(BASS_FXSetParameters(fx, valid.constData()));
        QVERIFY(!BASS_FXSetParameters(fx, invalid.constData()));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
        // Starts as zeros, so a match with the valid parameters proves that the call filled it in.
        QByteArray kept(valid.size(), '\0');
        QVERIFY(BASS_FXGetParameters(fx, kept.data()));
        QCOMPARE(kept, valid);
        BASS_StreamFree(stream);
    }

    void effectHandlesBelongToTheirChannel()
    {
        Tone tone;
        Tone other;
        const HSTREAM stream = toneStream(tone);
        const HSTREAM second = toneStream(other);
        // An unknown type and an unknown channel give different errors. The code belongs to the
        // latest BASS call, so it is read directly after each one.
        QCOMPARE(BASS_ChannelSetFX(stream, 99, 0), HFX(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
        QCOMPARE(BASS_ChannelSetFX(0x7fffffff, BASS_FX_DX8_PARAMEQ, 0), HFX(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        const HFX fx = BASS_ChannelSetFX(stream, BASS_FX_DX8_COMPRESSOR, 0);
        // The handle is valid but belongs to the other stream. The reset below then shows that the
        // refused removal left the effect in place.
        QVERIFY(!BASS_ChannelRemoveFX(second, fx));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        QVERIFY(BASS_FXReset(fx));
        BASS_StreamFree(stream);
        // The effect went with its channel.
        QVERIFY(!BASS_FXSetParameters(fx, &kLow));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        QVERIFY(!BASS_FXReset(fx));
        BASS_StreamFree(second);
    }
};

VELMORA_TEST_MAIN(TestEffects)
#include "test_effects.moc"
