/*
 * Measures what preamp, equalizer, dynamic boost and compressor do to the sound of a stream, and
 * checks the preset, bitrate and station id helpers beside them. The sound tests open a generated
 * tone as a decoding channel, apply an effect and pull samples through levelDb, then compare the
 * level with that of an untouched stream over the same tone. Each pull moves the stream forward,
 * so the order of the calls matters. EffectsStream reads the effect handles and their parameters
 * back from BASS, and two further tests watch the levels of streams that really play.
 */
#include "bassqt/stream.h"
#include "tests/bassqt/connectedstation.h"
#include "tests/bassqt/icystation.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <cmath>

using BASS::Stream;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

// A stream whose effect handles a test can read.
class EffectsStream : public Stream
{
public:
    // The index is not checked; band must lie between 0 and EQ_MAX_BANDS - 1.
    HFX BandEffect(int band) const { return m_eqFx[band]; }
    HFX DynamicAmpEffect() const { return m_dampFx; }

    // Centre, bandwidth and gain of a band's effect; all 0 without one.
    BASS_DX8_PARAMEQ Band(int band) const
    {
        BASS_DX8_PARAMEQ parameters {0, 0, 0};
        if (m_eqFx[band])
            BASS_FXGetParameters(m_eqFx[band], &parameters);
        return parameters;
    }
    // Gives one gain for each band. A band without an effect reads as 0, just like a flat one, so
    // tests that care about the difference also look at BandEffect.
    QList<float> Gains() const
    {
        QList<float> gains;
        for (int band = 0; band < EQ_MAX_BANDS; ++band)
            gains << Band(band).fGain;
        return gains;
    }
};

ToneSignal tone(int hz, double level, int rate = 44100)
{
    ToneSignal signal;
    signal.toneHz = hz;
    signal.toneLevel = level;
    // Without noise the measured level is that of the tone alone, which keeps comparisons within
    // fractions of a dB possible.
    signal.noiseLevel = 0.0;
    signal.sampleRate = rate;
    return signal;
}

bool openTone(Stream& stream, const ToneSignal& signal)
{
    const QString path = MediaFixtures::path(MediaFixtures::Wav, signal);
    return !path.isEmpty() && stream.OpenDecodeFile(path);
}

// Root mean square of the next `seconds` of decoded sound, in dB of full scale.
double levelDb(Stream& stream, double seconds)
{
    const int rate = int(stream.GetChannelInfo().freq);
    // The factor 2 stands for two channels: one second at 44100 Hz takes 88200 floats, or 352800
    // bytes. A mono source would fill the same buffer with twice the time.
    QVector<float> samples(int(rate * seconds) * 2);
    const DWORD got = BASS_ChannelGetData(stream.GetHChannel(), samples.data(),
                                          DWORD(samples.size() * int(sizeof(float))) | BASS_DATA_FLOAT);
    // A failed call or the end of the data counts as silence, at a level far below that of any
    // tone used here.
    if (got == DWORD(-1) || got == 0)
        return -200.0;
    double sum = 0.0;
    const int count = int(got / sizeof(float));
    for (int i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    // The tiny addend keeps the logarithm away from 0: pure silence gives 10 * log10(1e-20) =
    // -200, the same as the failure value. Samples that are all 0.1 give a mean square of 0.01 and
    // thus -20 dB.
    return 10.0 * std::log10(sum / count + 1e-20);
}

QList<float> gains(std::initializer_list<float> values)
{
    return QList<float>(values);
}

} // namespace

class TestStreamEffects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void thePreampFactorOfAValue_data()
    {
        QTest::addColumn<float>("db");
        QTest::addColumn<float>("factor");
        QTest::addColumn<bool>("on");
        // Positive values fit db / 15: 15 gives 1, 30 gives 2, and the 6 of the next test gives
        // 0.4. Negative values follow another rule, since they yield factors between 0 and 1, and
        // at -15 the preamp goes off.
        QTest::newRow("15 dB: unchanged") << 15.0f << 1.0f << true;
        QTest::newRow("30 dB: twice") << 30.0f << 2.0f << true;
        QTest::newRow("-7.5 dB: a quarter") << -7.5f << 0.25f << true;
        QTest::newRow("-15 dB: off") << -15.0f << 0.0f << false;
    }

    void thePreampFactorOfAValue()
    {
        QFETCH(float, db);
        Stream stream;
        stream.ApplyPreamp(db);
        QTEST(stream.GetPreampGain(), "factor");
        QTEST(stream.IsPreampOn(), "on");
    }

    void aPreampTextOfZeroOrNoNumberChangesNothing()
    {
        Stream stream;
        stream.ApplyPreampText("6");
        QCOMPARE(stream.GetPreampGain(), 0.4f);
        // A text of "0" is treated like one that holds no number, so the factor of 0.4 must
        // survive all three.
        for (const char* text : {"0", "loud", ""})
            stream.ApplyPreampText(text);
        QCOMPARE(stream.GetPreampGain(), 0.4f);
        // Switching off clears the on state but keeps the factor.
        stream.DisablePreamp();
        QVERIFY(!stream.IsPreampOn());
        QCOMPARE(stream.GetPreampGain(), 0.4f);
    }

    void thePreampScalesTheSound()
    {
        Stream plain;
        QVERIFY(openTone(plain, tone(440, 0.25)));
        const double before = levelDb(plain, 1.0);
        Stream boosted;
        QVERIFY(openTone(boosted, tone(440, 0.25)));
        boosted.ApplyPreamp(30);
        // Twice the amplitude is 20 * log10(2), about 6.02 dB.
        QVERIFY2(qAbs(levelDb(boosted, 1.0) - before - 20 * std::log10(2.0)) < 0.1, "twice the amplitude");
        // This reads the second second of the tone while the reference came from the first; the
        // comparison works because the tone is steady. A factor of 0 means bypassed here, not
        // muted.
        boosted.ApplyPreamp(-15);
        QVERIFY2(qAbs(levelDb(boosted, 1.0) - before) < 0.1, "a factor of 0 leaves the sound alone");
    }

    void theValuesTextSetsItsBands_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QList<float>>("expected");
        QTest::newRow("three values: three bands") << "1,2,3" << gains({1, 2, 3, 0, 0, 0, 0, 0, 0, 0});
        QTest::newRow("the dialog's form") << "  1.5, -3.5,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0, 15.0"
                                           << gains({1.5f, -3.5f, 0, 0, 0, 0, 0, 0, 0, 15});
        QTest::newRow("twelve values: ten bands") << "1,1,1,1,1,1,1,1,1,1,7,7"
                                                  << gains({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        // Empty and unreadable pieces keep their place: in "4,,x,-2" the -2 lands on the fourth
        // band, not on the second.
        QTest::newRow("an empty piece and no number read as 0") << "4,,x,-2" << gains({4, 0, 0, -2, 0, 0, 0, 0, 0, 0});
    }

    void theValuesTextSetsItsBands()
    {
        QFETCH(QString, values);
        EffectsStream stream;
        QVERIFY(openTone(stream, tone(440, 0.25)));
        stream.ApplyEqualizer(values);
        QTEST(stream.Gains(), "expected");
        // Bands the text does not mention get an effect as well, with a gain of 0.
        for (int band = 0; band < Stream::EQ_MAX_BANDS; ++band)
            QVERIFY(stream.BandEffect(band));
        QCOMPARE(stream.Band(0).fBandwidth, 11.4f);
    }

    void bandsAboveAThirdOfTheRateMoveDownToIt()
    {
        EffectsStream stream;
        QVERIFY(openTone(stream, tone(440, 0.25, 22050)));
        stream.ApplyEqualizer("0,0,0,0,0,0,0,0,0,0");
        QList<float> centres;
        for (int band = 0; band < Stream::EQ_MAX_BANDS; ++band)
            centres << stream.Band(band).fCenter;
        // A third of 22050 is 7350, so the 12, 14 and 16 kHz bands all end up there, while 6000
        // lies below the limit and stays.
        QCOMPARE(centres, gains({80, 170, 310, 600, 1000, 3000, 6000, 7350, 7350, 7350}));
    }

    void aPresetIsAppliedByItsExactName()
    {
        EffectsStream stream;
        QVERIFY(openTone(stream, tone(440, 0.25)));
        stream.ApplyPresetByName("rock");
        // The lower case name matches no preset, so no effect is created.
        QVERIFY(!stream.BandEffect(0));
        stream.ApplyPresetByName("Rock");
        QCOMPARE(stream.Gains(), gains({-1, 1, 2, 3, -1, -1, 0, 0, 4, 4}));
        stream.ApplyPresetByName("Techno");
        // The second preset replaces the gains of the first rather than adding to them: band 0
        // goes from -1 to -6, not to -7.
        QCOMPARE(stream.Gains(), gains({-6, 1, 4, -1, -1, -2, 0, 0, 5, 5}));
    }

    void thePresetsAndBandLabelsOfTheTables()
    {
        QList<const BASS::EqualizerPreset*> presets;
        Stream::GetPresets(presets);
        QStringList names;
        for (const BASS::EqualizerPreset* preset : presets)
            names << preset->name;
        QCOMPARE(names, QStringList({"Custom", "Classical", "Fullbass", "Pop", "Rock", "Soft", "Techno"}));
        QCOMPARE(presets.at(0)->preamp, 12.0f);
        QCOMPARE(presets.at(3)->preamp, 6.0f);
        // The old entry must be gone afterwards: GetBandLabels replaces the content of the list
        // instead of appending to it.
        QStringList labels {"stale"};
        Stream::GetBandLabels(labels);
        QCOMPARE(labels, QStringList({"  80 Hz  ", " 170 Hz ", " 310 Hz ", " 600 Hz ", "  1 kHz ", "  3 kHz  ",
                                      "  6 kHz ", " 12 kHz ", " 14 kHz ", " 16 kHz "}));
    }

    void aBandIsHeardAtItsFrequencyOnly()
    {
        Stream plain;
        QVERIFY(openTone(plain, tone(1000, 0.1)));
        const double before = levelDb(plain, 1.0);
        Stream equalized;
        QVERIFY(openTone(equalized, tone(1000, 0.1)));
        // Band 4 is centred on 1 kHz, right on the tone. A gain of 12 dB is nearly a factor of 4,
        // which takes the amplitude of 0.1 to about 0.4, still below full scale.
        equalized.ApplyEqualizerBand(4, 12);
        levelDb(equalized, 0.2); // the filter settles
        const double raised = levelDb(equalized, 1.0) - before;
        QVERIFY2(qAbs(raised - 12) <= 1.0, qPrintable(QString::number(raised)));

        Stream other;
        QVERIFY(openTone(other, tone(1000, 0.1)));
        // Band 0 is centred on 80 Hz, far enough from the tone to leave its level within 1 dB.
        other.ApplyEqualizerBand(0, 12);
        levelDb(other, 0.2);
        QVERIFY(qAbs(levelDb(other, 1.0) - before) <= 1.0);
    }

    void withoutAChannelTheEffectsDoNothing()
    {
        EffectsStream stream;
        stream.ApplyEqualizer("1,2,3");
        stream.ApplyPresetByName("Rock");
        stream.SetDynamicBoost(true);
        stream.SetCompressor(5);
        QVERIFY(!stream.BandEffect(0));
        QVERIFY(!stream.DynamicAmpEffect());
        QVERIFY(!stream.GetFXHandle());
        // Starting at -1 shows that GetLevels writes 0 itself when there is no channel, rather
        // than leaving the arguments alone.
        int left = -1;
        int right = -1;
        stream.GetLevels(left, right);
        QCOMPARE(left, 0);
        QCOMPARE(right, 0);
    }

    void theDynamicBoostRaisesQuietSoundAndGoesOff()
    {
        Stream plain;
        QVERIFY(openTone(plain, tone(440, 0.1)));
        const double before = levelDb(plain, 1.0);
        EffectsStream boosted;
        QVERIFY(openTone(boosted, tone(440, 0.1)));
        boosted.SetDynamicBoost(true);
        QVERIFY(boosted.DynamicAmpEffect());
        // Two seconds are pulled and dropped, giving the boost time to raise its gain before the
        // measurement.
        levelDb(boosted, 2.0);
        QVERIFY2(levelDb(boosted, 1.0) - before > 3.0, "the boost takes a quiet tone up");
        boosted.SetDynamicBoost(false);
        QVERIFY(!boosted.DynamicAmpEffect());
    }

    void theCompressorIsTheEnginesOwnEffect()
    {
        Stream stream;
        QVERIFY(openTone(stream, tone(440, 0.25)));
        stream.SetCompressor(5);
        QVERIFY(stream.GetFXHandle());
        BASS_DX8_COMPRESSOR parameters {};
        QVERIFY(stream.GetFXParameters(&parameters));
        // The argument of SetCompressor becomes the gain; ratio and threshold are set by the
        // stream itself.
        QCOMPARE(parameters.fGain, 5.0f);
        QCOMPARE(parameters.fRatio, 10.0f);
        QCOMPARE(parameters.fThreshold, -10.0f);
        stream.RemoveCompressor();
        QVERIFY(!stream.GetFXHandle());
    }

    void stoppingTakesTheEffectsOffButKeepsThePreampValue()
    {
        EffectsStream stream;
        QVERIFY(openTone(stream, tone(440, 0.25)));
        stream.ApplyPresetByName("Pop");
        stream.ApplyPreamp(30);
        stream.SetDynamicBoost(true);
        QVERIFY(stream.Stop(0));
        for (int band = 0; band < Stream::EQ_MAX_BANDS; ++band)
            QVERIFY(!stream.BandEffect(band));
        QVERIFY(!stream.DynamicAmpEffect());
        QVERIFY(!stream.IsPreampOn());
        // The factor 30 / 15 = 2 outlives the stop even though the preamp is now off.
        QCOMPARE(stream.GetPreampGain(), 2.0f);
    }

    void theLevelsOfAPlayingStreamInPercent()
    {
        Stream stream;
        QVERIFY(stream.ConnectFile(MediaFixtures::path(MediaFixtures::Wav, tone(440, 0.5)), 0, false));
        QVERIFY(stream.Play(0));
        int left = 0;
        int right = 0;
        // The comma expression fetches fresh levels on each retry before testing them; without it
        // the loop would look at the same 0 until it timed out.
        QTRY_VERIFY_WITH_TIMEOUT((stream.GetLevels(left, right), left > 0), 5000);
        // A tone level of 0.5 should read as roughly 50 percent, with room for where in the wave
        // the level is taken.
        QVERIFY2(left >= 40 && left <= 60, qPrintable(QString::number(left)));
        QCOMPARE(right, left);
        stream.Stop(0);
    }

    void effectsOnAPlayingStation()
    {
        TestSupport::IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3));
        EffectsStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QVERIFY(stream.IsPlaying());
        int left = 0;
        int right = 0;
        // The reference must be above 0, or the comparison with before * 1.3 further down would
        // hold for silence too.
        QTRY_VERIFY_WITH_TIMEOUT((stream.GetLevels(left, right), left > 0), 5000);
        const int before = left;

        stream.ApplyEqualizer("1,2,3");
        QCOMPARE(stream.Gains(), gains({1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
        stream.ApplyPresetByName("Soft");
        QCOMPARE(stream.Gains(), gains({0, 1, 2, 0, 0, 0, 0, 0, 2, 2}));
        stream.SetDynamicBoost(true);
        QVERIFY(stream.DynamicAmpEffect());
        stream.SetDynamicBoost(false);
        QVERIFY(!stream.DynamicAmpEffect());
        // A flat equalizer takes the preset's gains away, so that a higher level can be put down
        // to the preamp.
        stream.ApplyEqualizer("0,0,0,0,0,0,0,0,0,0");
        stream.ApplyPreamp(22.5f);
        // The factor is 22.5 / 15 = 1.5, and asking for 1.3 leaves room for fluctuating levels.
        // The retries cover the time until the change shows.
        QTRY_VERIFY_WITH_TIMEOUT((stream.GetLevels(left, right), left >= before * 1.3), 5000);
        QVERIFY(stream.IsPlaying());
        stream.Stop(0);
    }

    void theBitrateOfALocalFile()
    {
        Stream stream;
        QVERIFY(stream.OpenDecodeFile(MediaFixtures::path(MediaFixtures::Mp3)));
        const int kbps = stream.GetFileBitrate();
        QVERIFY2(qAbs(kbps - ToneSignal().bitrateKbps) <= 4, qPrintable(QString::number(kbps)));
    }

    // The id runs from behind "station_id=", in any case, to the next & or the end. Without that
    // key the address itself serves as the id, cut off at its first &.
    void theStationIdOfAnAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        QTest::newRow("in the query") << "http://host/play?station_id=abc&x=1" << "abc";
        QTest::newRow("any case, at the end") << "http://host/play?x=1&Station_ID=42" << "42";
        QTest::newRow("none and no &") << "http://host/stream" << "http://host/stream";
        QTest::newRow("none: up to the first &") << "http://host/s?a=1&b=2" << "http://host/s?a=1";
        QTest::newRow("empty") << "" << "";
    }

    void theStationIdOfAnAddress()
    {
        QFETCH(QString, url);
        QTEST(Stream::StationIdFromURL(url), "id");
    }

    void theStationsOwnIdComesFirst()
    {
        Stream stream;
        QCOMPARE(stream.GetStationID(), QString());
        // Before this the stream has neither a station id nor an address, and the result is empty.
        stream.GetStation().SetStationID("own");
        QCOMPARE(stream.GetStationID(), QStringLiteral("own"));
    }
};

VELMORA_TEST_MAIN(TestStreamEffects)
#include "test_streameffects.moc"
