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
        QTest::newRow("sin 0") << fixedSin(0) << 3;
        QTest::newRow("sin 199") << fixedSin(199) << 961;
        QTest::newRow("sin 256") << fixedSin(256) << 1023;
        QTest::newRow("sin -199") << fixedSin(-199) << -960;
        QTest::newRow("sin 768") << fixedSin(768) << -1024;
        QTest::newRow("cos 199") << fixedCos(199) << 347;
        QTest::newRow("sin a turn later") << fixedSin(199 + 1024) << 961;
        QTest::newRow("sin many turns back") << fixedSin(199 - 5 * 1024) << 961;
        QTest::newRow("mul") << fixedMul(2048, 512) << 1024;
        QTest::newRow("mul negative rounds down") << fixedMul(-1, 1) << -1;
        QTest::newRow("mul beyond 32 bits in between") << fixedMul(1 << 20, 1 << 20) << (1 << 30);
    }

    void workedValues()
    {
        QFETCH(int, result);
        QFETCH(int, expected);
        QCOMPARE(result, expected);
    }

    void sineStaysCloseToTheRealOne()
    {
        for (int angle = -1024; angle <= 2048; ++angle) {
            const double real = 1024 * std::sin(2 * M_PI * angle / 1024);
            QVERIFY2(std::abs(fixedSin(angle) - real) <= 6, qPrintable(QString::number(angle)));
        }
    }
};

VELMORA_TEST_MAIN(TestFixedPoint)
#include "test_fixedpoint.moc"
