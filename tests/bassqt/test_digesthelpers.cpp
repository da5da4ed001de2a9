/*
 * Checks the MD5 helpers against fixed digests, the compression helpers by round trips and broken
 * input, and the helper that ends a text with a full stop. Where a test has a _data method of the
 * same name, that method fills a table and the test runs once for each row, so a new case is a new
 * row. The rows share no state and can stand in any order. The text and byte forms of MD5 are held
 * to the same digests, so a change of encoding in one of them shows as a mismatch.
 */
#include "bassqt/digesthelpers.h"
#include "tests/support/testmain.h"

#include <QtEndian>

// Digests come from RFC 1321's test suite and from md5sum.
class TestDigestHelpers : public QObject
{
    Q_OBJECT
private slots:
    void md5MatchesTheReferenceDigests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << "a" << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest" << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz" << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("alphanumerics") << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                       << "d174ab98d277d9f5a5611c2c9f419d9f";
        QTest::newRow("eighty digits") << QString("1234567890").repeated(8) << "57edf4a22be3c955ac49da2e2107b67a";
        // Padding: 55 bytes still fit one block, 56 need a second one.
        QTest::newRow("55 bytes") << QString(55, 'a') << "ef1772b6dff9a122358552954ad0df65";
        // MD5 adds one marker byte and an eight-byte length: 55 + 1 + 8 is exactly 64, while 56 +
        // 1 + 8 is 65.
        QTest::newRow("56 bytes") << QString(56, 'a') << "3b0c8ac703f828b04c6c197006d17218";
        // Here the text fills a block by itself, so the padding takes up a whole block of its own.
        QTest::newRow("64 bytes") << QString(64, 'a') << "014842d480b571495a4a0363793f7367";
        // In UTF-8 this character is the two bytes C3 A9, so the digest differs from that of the
        // single byte E9 further down.
        QTest::newRow("utf-8 of e-acute") << QStringLiteral("\u00e9") << "66ddcd97cfdeabb2f6fb8a999b4bc76f";
        QTest::newRow("utf-8 beyond latin-1") << QStringLiteral("Gr\u00fc\u00dfe, \u4e16\u754c")
                                              << "3f09d838cd485bfad6c29ac11286f1ac";
    }

    void md5MatchesTheReferenceDigests()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        // The three forms must agree: the first encodes the text itself, the other two get bytes
        // that were encoded here.
        QCOMPARE(md5HexUtf8(text), digest);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(md5HexBytes(utf8), digest);
        QCOMPARE(md5Hex(utf8.constData(), unsigned(utf8.size())), digest);
    }

    void md5OfBytesTakesThemAsTheyAre()
    {
        // The single byte 0xE9, not the UTF-8 form of the character.
        const QByteArray latin1("\xe9");
        QCOMPARE(md5HexBytes(latin1), QString("3406877694691ddd1dfb0aca54681407"));
        QCOMPARE(md5Hex(latin1.constData(), 1), QString("3406877694691ddd1dfb0aca54681407"));
    }

    void theAsciiDigestTakesOneByteACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        // The byte 0xE9, as md5OfBytesTakesThemAsTheyAre.
        QTest::newRow("e-acute") << QStringLiteral("\u00e9") << "3406877694691ddd1dfb0aca54681407";
        // A character beyond Latin-1 is the byte "?".
        QTest::newRow("beyond latin-1") << QStringLiteral("\u4e16") << md5HexBytes("?");
    }

    void theAsciiDigestTakesOneByteACharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(md5HexAscii(text), digest);
    }

    void compressionRoundTripsAtEveryLevel_data()
    {
        QTest::addColumn<int>("level");
        // For zlib -1 is its default level, 0 stores without compressing and 9 compresses hardest.
        for (int level = -1; level <= 9; ++level)
            QTest::addRow("level %d", level) << level;
    }

    void compressionRoundTripsAtEveryLevel()
    {
        QFETCH(int, level);
        QByteArray data;
        // 7919 leaves 138 when divided by 251, so the bytes run 0, 138, 25 and so on and repeat
        // after 251. Values above 127 are included, which would show a mistake with signed chars.
        for (int i = 0; i < 20000; ++i)
            data.append(char((i * 7919) % 251));
        const QByteArray text = QByteArray("<stations><station id=\"1\"/></stations>").repeated(50);
        // The empty input must still give at least four bytes, because the length check below
        // reads four without asking for the size.
        for (const QByteArray& input : {data, text, QByteArray("x"), QByteArray()}) {
            const QByteArray packed = compressBytes(input, level);
            QCOMPARE(uncompressBytes(packed), input);
            // The qCompress form: the length, big-endian, leads.
            QCOMPARE(qFromBigEndian<quint32>(packed.constData()), quint32(input.size()));
        }
    }

    void textShrinksWhenCompressed()
    {
        const QByteArray text = QByteArray("<station name=\"Jazz\"/>").repeated(200);
        // The text is 200 times 22 bytes, 4400 in all, so level 9 has to stay under 440. Level 0
        // only stores, and the length and zlib's own framing make the result longer than the
        // input.
        QVERIFY(compressBytes(text, 9).size() < text.size() / 10);
        QVERIFY(compressBytes(text, 0).size() > text.size());
    }

    void garbageUncompressesToNothing_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty") << QByteArray();
        // The sizes are given because these arrays hold zero bytes: built from the bare literal,
        // this one would end at its first byte and be empty.
        QTest::newRow("shorter than the length") << QByteArray("\x00\x01", 2);
        QTest::newRow("length only") << QByteArray("\x00\x00\x00\x05", 4);
        QTest::newRow("not zlib") << QByteArray("\x00\x00\x00\x05hello world", 15);
        // Read as a big-endian length, "this" is about 1.95 billion, so a huge claimed size must
        // end in an empty result too.
        QTest::newRow("text") << QByteArray("this is not compressed at all");
        QByteArray truncated = compressBytes(QByteArray(1000, 'q'), -1);
        // A zlib stream ends in a four-byte checksum. Without it the data may be whole but is
        // unconfirmed, and that has to count as a failure.
        truncated.chop(4);
        QTest::newRow("truncated stream") << truncated;
    }

    void garbageUncompressesToNothing()
    {
        QFETCH(QByteArray, input);
        QVERIFY(uncompressBytes(input).isEmpty());
    }

    void fullStopIsAppended_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << ".";
        QTest::newRow("sentence") << "Station saved" << "Station saved.";
        // The %1 has to survive, so the text must not be used as a pattern for QString::arg.
        QTest::newRow("placeholder text kept") << "100%1 sure" << "100%1 sure.";
    }

    void fullStopIsAppended()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(addFullStop(text), expected);
    }
};

VELMORA_TEST_MAIN(TestDigestHelpers)
#include "test_digesthelpers.moc"
