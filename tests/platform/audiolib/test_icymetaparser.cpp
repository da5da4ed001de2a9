/*
 * Builds an ICY body from known audio and title blocks, feeds it to the parser in pieces and
 * checks that the audio and the titles come out apart. Output gathers in the same containers
 * across feed() calls, so the cuts between pieces must leave no trace in it. A second case gives
 * the parser no interval and expects the input back unchanged.
 */
#include "platform/audiolib/icymetaparser.h"
#include "tests/support/icytestserver.h"
#include "tests/support/testmain.h"

using AudioLib::IcyMetaParser;
using TestSupport::IcyTestServer;

namespace {

// The values repeat only after 251 bytes, out of step with the interval of 100, so a lost or
// shifted piece shows in the comparison.
QByteArray pattern(int size)
{
    QByteArray audio;
    for (int i = 0; i < size; ++i)
        audio.append(char(i * 13 % 251));
    return audio;
}

// A body as a server sends it: audio with a block after every `metaInt` bytes.
QByteArray body(const QByteArray& audio, int metaInt, const QList<QByteArray>& blocks)
{
    QByteArray out;
    int block = 0;
    for (int pos = 0; pos < audio.size(); pos += metaInt) {
        out += audio.mid(pos, metaInt);
        // A block follows only a full interval. Once the list runs out, a single zero byte stands
        // for an empty block: 1000 bytes at 100 give ten blocks, three listed and seven empty.
        if (pos + metaInt <= audio.size())
            out += blocks.value(block++, QByteArray(1, '\0'));
    }
    return out;
}

} // namespace

class TestIcyMetaParser : public QObject
{
    Q_OBJECT
private slots:
    void separatesAudioFromTitlesInAnyPieces_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("byte by byte") << 1;
        QTest::newRow("small pieces") << 7;
        QTest::newRow("metaint pieces") << 100;
        QTest::newRow("one piece") << 100000;
    }

    void separatesAudioFromTitlesInAnyPieces()
    {
        QFETCH(int, pieceSize);
        const QByteArray audio = pattern(1000);
        const QByteArray input = body(audio, 100, {IcyTestServer::metadataBlock("One"), QByteArray(1, '\0'),
                                                   IcyTestServer::metadataBlock("Two; and more")});
        IcyMetaParser parser(100);
        QByteArray out;
        QList<QByteArray> titles;
        QList<int> offsets;
        for (int pos = 0; pos < input.size(); pos += pieceSize)
            parser.feed(input.constData() + pos, qMin(pieceSize, input.size() - pos), &out, &titles, &offsets);
        QCOMPARE(out, audio);
        // The empty block at 200 adds neither a title nor an offset, and the semicolon inside the
        // second title does not cut it short.
        QCOMPARE(titles, (QList<QByteArray> {"StreamTitle='One';", "StreamTitle='Two; and more';"}));
        // Where in the audio each title's block came.
        QCOMPARE(offsets, (QList<int> {100, 300}));
    }

    void withoutMetaIntEverythingIsAudio()
    {
        IcyMetaParser parser(0);
        QByteArray out;
        QList<QByteArray> titles;
        const QByteArray input = QByteArray(1, '\3') + "StreamTitle='x';";
        parser.feed(input.constData(), input.size(), &out, &titles);
        QCOMPARE(out, input);
        QVERIFY(titles.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestIcyMetaParser)
#include "test_icymetaparser.moc"
