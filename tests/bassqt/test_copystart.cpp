#include "bassqt/framestart.h"
#include "tests/bassqt/connectedstation.h"
#include "tests/bassqt/icystation.h"
#include "tests/bassqt/recordingstream.h"
#include "tests/support/audioprobe.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using BASS::CBass;
using BASS::FrameStart;
using TestSupport::AudioProbe;
using TestSupport::fileContents;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

const int kStarts = 10;
// Each file holds a few frames at least before it stops.
const quint64 kBytesEachFile = 6000;

// The whole frames from the start of the data, the cut last one left out:
// a copy ends where the data did at the stop.
QByteArray wholeFrames(const QByteArray& data)
{
    int end = 0;
    int stream = 0;
    for (int length = FrameStart::frameLength(data, 0, &stream); length > 0 && end + length <= data.size();
         length = FrameStart::frameLength(data, end, &stream))
        end += length;
    return data.left(end);
}

} // namespace

// A copy recording started while the station plays begins at a whole
// frame, wherever the download stands: ten starts on one connection land
// inside frames of the stream, and each file opens with a frame header and
// decodes without an error.
class TestCopyStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { CBass::Free(); }

    void aCopyStartedMidStreamBeginsAtAFrame_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("type");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3) << 1;
        QTest::newRow("ADTS") << int(MediaFixtures::Aac) << 0;
    }

    void aCopyStartedMidStreamBeginsAtAFrame()
    {
        QFETCH(int, format);
        QFETCH(int, type);
        IcyTestServer server;
        IcyTestServer::Options options;
        options.contentType = format == MediaFixtures::Aac ? "audio/aac" : "audio/mpeg";
        // Metadata blocks inside frames: the audio bytes between them are
        // what the copy takes.
        options.metaInt = 1000;
        options.burstBytes = 16000;
        QVERIFY(server.start(MediaFixtures::contents(MediaFixtures::Format(format), stationSignal()), options));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        const QString extension = MediaFixtures::extension(MediaFixtures::Format(format));
        for (int start = 1; start <= kStarts; ++start) {
            QString path = folder.filePath(QStringLiteral("start%1.%2").arg(start).arg(extension));
            QVERIFY(stream.StartRecordingFileContinuous(path, type));
            QCOMPARE(stream.GetRecord().GetEncoder(), HENCODE(0));
            const quint64 before = stream.GetRecordedBytes();
            QTRY_VERIFY_WITH_TIMEOUT(stream.GetRecordedBytes() >= before + kBytesEachFile, 20000);
            stream.StopRecording();
            const QByteArray data = fileContents(path);
            int settled = -1;
            QVERIFY2(FrameStart::find(data, &settled) == 0,
                     qPrintable(QStringLiteral("start %1: the first frame at byte %2")
                                    .arg(start)
                                    .arg(FrameStart::find(data, &settled))));
            const QString framed = folder.filePath(QStringLiteral("framed%1.%2").arg(start).arg(extension));
            QVERIFY(TestSupport::writeFile(framed, wholeFrames(data)));
            const QString errors = AudioProbe::decodeErrors(framed);
            QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("start %1: %2").arg(start).arg(errors)));
        }
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
    }
};

VELMORA_TEST_MAIN(TestCopyStart)
#include "test_copystart.moc"
