/*
 * Checks integer arithmetic in which 1024 stands for one and a full turn has 1024 angle steps,
 * along with a colour blend weighted from 0 to 256. Exact rows pin down rounding, wrapping and
 * wide intermediate results, and a sweep over three turns compares the sine with the
 * floating-point one.
 */
#include "qtextlib/fixedpoint.h"
#include "tests/support/testmain.h"

#include <cmath>

class TestFixedPoint : public QObject
{
    Q_OBJECT
private slots:
    void workedValues_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("expected");
        // The sine of 0 is 3, not 0: the function is an approximation, and these rows fix its
        // exact output, not the ideal value.
        QTest::newRow("sin 0") << fixedSin(0) << 3;
        QTest::newRow("sin 199") << fixedSin(199) << 961;
        QTest::newRow("sin 256") << fixedSin(256) << 1023;
        // The result is -960 although the sine of 199 is 961, so negating the angle does not
        // exactly negate the result.
        QTest::newRow("sin -199") << fixedSin(-199) << -960;
        QTest::newRow("sin 768") << fixedSin(768) << -1024;
        QTest::newRow("cos 199") << fixedCos(199) << 347;
        QTest::newRow("sin a turn later") << fixedSin(199 + 1024) << 961;
        QTest::newRow("sin many turns back") << fixedSin(199 - 5 * 1024) << 961;
        QTest::newRow("mul") << fixedMul(2048, 512) << 1024;
        // The exact value is -1/1024; rounding goes towards minus infinity, giving -1, where
        // truncation would give 0.
        QTest::newRow("mul negative rounds down") << fixedMul(-1, 1) << -1;
        // The product is 2^40, which needs a 64-bit intermediate; dividing by 1024 gives 2^30,
        // which fits an int again.
        QTest::newRow("mul beyond 32 bits in between") << fixedMul(1 << 20, 1 << 20) << (1 << 30);
        QTest::newRow("div") << fixedDiv(1024, 2048) << 512;
        // -1 * 1024 / 3 is -341.33, which rounds down to -342.
        QTest::newRow("div negative rounds down") << fixedDiv(-1, 3) << -342;
        // The cast comes before the multiplication because 3000000 * 2000 is 6000000000 and would
        // overflow an int. Scaled by 1024 and divided by 1048576 this gives 5859375.
        QTest::newRow("div of a product beyond 32 bits") << fixedDiv(qint64(3000000) * 2000, 1024 * 1024)
                                                        << 5859375;
    }

    void workedValues()
    {
        QFETCH(int, result);
        QFETCH(int, expected);
        QCOMPARE(result, expected);
    }

    void blendMixesEachColourAndIsOpaque_data()
    {
        QTest::addColumn<QRgb>("c1");
        QTest::addColumn<QRgb>("c2");
        QTest::addColumn<int>("blend");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("all of the first") << qRgb(10, 200, 255) << qRgb(0, 0, 0) << 256 << qRgb(10, 200, 255);
        QTest::newRow("all of the second") << qRgb(10, 200, 255) << qRgb(1, 2, 3) << 0 << qRgb(1, 2, 3);
        // 255 × 128 / 256 and 255 × 128 / 256 are cut separately: 127 + 127.
        QTest::newRow("halves cut separately") << qRgb(255, 0, 100) << qRgb(255, 100, 0) << 128
                                               << qRgb(254, 50, 50);
        // Both inputs have alpha 0, yet the expected colour comes from qRgb(), whose alpha is 255:
        // the alpha of the inputs is ignored.
        QTest::newRow("transparent input") << qRgba(100, 100, 100, 0) << qRgba(0, 0, 0, 0) << 256
                                           << qRgb(100, 100, 100);
    }

    void blendMixesEachColourAndIsOpaque()
    {
        QFETCH(QRgb, c1);
        QFETCH(QRgb, c2);
        QFETCH(int, blend);
        QFETCH(QRgb, expected);
        QCOMPARE(blendColor(c1, c2, blend), expected);
    }

    void sineStaysCloseToTheRealOne()
    {
        for (int angle = -1024; angle <= 2048; ++angle) {
            const double real = 1024 * std::sin(2 * M_PI * angle / 1024);
            // The permitted error is 6 out of 1024, about 0.6 percent; the message names the angle
            // that missed it.
            QVERIFY2(std::abs(fixedSin(angle) - real) <= 6, qPrintable(QString::number(angle)));
        }
    }
};

VELMORA_TEST_MAIN(TestFixedPoint)
#include "test_fixedpoint.moc"
