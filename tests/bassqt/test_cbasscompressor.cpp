/*
 * Checks the compressor parameter sets: the plain one holds zeros, and the low, medium and high
 * presets fill the same base class with their own values. Since the values live in
 * CBassCompressor, a preset can be copied into a plain object and compared with it.
 */
#include "bassqt/cbasscompressorhigh.h"
#include "bassqt/cbasscompressorlow.h"
#include "bassqt/cbasscompressormedium.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace BASS;

// Lets QtTest store the pointer in a data column, which addColumn() and QFETCH need.
Q_DECLARE_METATYPE(std::shared_ptr<BASS::CBassCompressor>)

class TestCBassCompressor : public QObject
{
    Q_OBJECT
private slots:
    void aPlainParameterSetIsZero()
    {
        CBassCompressor compressor;
        QVERIFY(compressor.IsZero());
        QVERIFY(compressor == CBassCompressor());
        // Copies just the base part of the preset, and the values come along with it.
        CBassCompressor low = CBassCompressorLow();
        QVERIFY(!low.IsZero());
        low.Clear();
        QVERIFY(low.IsZero());
    }

    void presetsHoldTheirValuesInTheLibrarysOrder_data()
    {
        QTest::addColumn<std::shared_ptr<CBassCompressor>>("preset");
        QTest::addColumn<QVector<float>>("values");
        QTest::newRow("low") << std::shared_ptr<CBassCompressor>(new CBassCompressorLow)
                             << QVector<float> {2.0f, 2.2f, 800.0f, -16.0f, 4.0f, 4.0f};
        QTest::newRow("medium") << std::shared_ptr<CBassCompressor>(new CBassCompressorMedium)
                                << QVector<float> {5.0f, 1.6f, 600.0f, -20.0f, 6.0f, 3.0f};
        QTest::newRow("high") << std::shared_ptr<CBassCompressor>(new CBassCompressorHigh)
                              << QVector<float> {10.0f, 1.2f, 400.0f, -20.0f, 10.0f, 2.0f};
    }

    void presetsHoldTheirValuesInTheLibrarysOrder()
    {
        QFETCH(std::shared_ptr<CBassCompressor>, preset);
        QFETCH(QVector<float>, values);
        // The block is read as consecutive floats, so the order of the six expected values
        // matters: for "low" the gain 2.0 comes first and the predelay 4.0 last.
        const float* block = static_cast<const float*>(preset->Parameters());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(block[i], values[i]);
        QCOMPARE(preset->GetGain(), values[0]);
        QCOMPARE(preset->GetPredelay(), values[5]);
    }

    void presetsCompareByTheirValues()
    {
        QVERIFY(CBassCompressorLow() != CBassCompressorHigh());
        const CBassCompressorMedium medium;
        CBassCompressor copy = medium;
        QVERIFY(copy == medium);
        // Assigning an object to itself must leave its values intact.
        copy = copy;
        QVERIFY(copy == CBassCompressorMedium());
    }
};

VELMORA_TEST_MAIN(TestCBassCompressor)
#include "test_cbasscompressor.moc"
