#include "qtextlib/stringhash.h"
#include "tests/support/testmain.h"

// Expected values are worked out from the definition: h = h * 101 + v,
// v the unit as a signed byte up to 0xFF and 0 above, modulo 2^32.
class TestStringHash : public QObject
{
    Q_OBJECT
private slots:
    void hashesArePinned_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("hash");
        QTest::addColumn<quint32>("asciiHash");
        // 97*101*101 + 98*101 + 99
        QTest::newRow("abc") << "abc" << 999494u << 999494u;
        // 65*101*101 + 66*101 + 67: letter case counts
        QTest::newRow("ABC") << "ABC" << 669798u << 669798u;
        QTest::newRow("empty") << "" << 0u << 0u;
        QTest::newRow("wraps past 32 bits") << "artist - title" << 3503245666u << 3503245666u;
        // 0xE9 counts as -23
        QTest::newRow("latin-1 above 0x7F is negative") << QStringLiteral("\u00e9") << 4294967273u << 4294967273u;
        QTest::newRow("a e-acute") << QStringLiteral("a\u00e9") << 9774u << 9774u;
        // Above 0xFF: 0 in the plain hash, "?" (63) in the Latin-1 form
        QTest::newRow("above latin-1") << QStringLiteral("a\u20acb") << 989595u << 995958u;
        QTest::newRow("only above latin-1") << QStringLiteral("\u0100") << 0u << 63u;
        // The Latin-1 form ends at the first zero character
        QTest::newRow("zero character") << QString::fromUtf16(u"ab\0cd", 5) << 1604903902u << 9895u;
    }

    void hashesArePinned()
    {
        QFETCH(QString, text);
        QFETCH(quint32, hash);
        QFETCH(quint32, asciiHash);
        QCOMPARE(stringHash101(text), hash);
        QCOMPARE(asciiStringHash101(text), asciiHash);
    }
};

VELMORA_TEST_MAIN(TestStringHash)
#include "test_stringhash.moc"
