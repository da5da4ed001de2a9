#include "bassqt/crecord.h"
#include "player/dialogs/labelclick.h"
#include "qtextlib/timetexts.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>

#include <memory>
#include <signal.h>
#include <unistd.h>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::ModalBoxHelper;

namespace {

// The encoder of the recordings: the real flac program.
const int kLabelsFlac = 6;
const int kTickMs = 1000;

QString timeText(int seconds)
{
    QString text;
    QT_EXT::secondsToTimeText(seconds, text);
    return text;
}

QString sizeText(qint64 bytes)
{
    QString text;
    QT_EXT::formatBytes(quint64(bytes), text);
    return text;
}

// Whether text is how the window shows a size from low to high bytes.
bool isSizeBetween(const QString& text, qint64 low, qint64 high)
{
    for (qint64 bytes = low; bytes < high; bytes += 256) {
        if (sizeText(bytes) == text)
            return true;
    }
    return sizeText(high) == text;
}

// The encoder processes this test process started, by name.
QList<pid_t> childProcesses(const QByteArray& name)
{
    QList<pid_t> found;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        const QByteArray comm = line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1);
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (comm == name && rest.size() > 1 && rest.at(1).toInt() == getpid())
            found << pid;
    }
    return found;
}

// Waits for the window's next display tick that was not skipped (the
// deferred start-up keeps the window busy for a while); its parts have run
// when this returns, and nothing else has run since.
bool nextLabelTick(Saffrel& window)
{
    QSignalSpy tick(window.displayTimer, &QTimer::timeout);
    do {
        if (!tick.wait(3 * kTickMs))
            return false;
    } while (window.isBusy());
    return true;
}

} // namespace

// The status bar's time and size labels of a recording station.
class TestSaffrelRecordingLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    void cleanupTestCase() { m_world.reset(); }

    void eachTickShowsTheTimesAndTheGrowingSize()
    {
        Saffrel window;
        AppStream* stream = playAndRecord(window);
        QVERIFY(stream);
        QCOMPARE(window.currentStream(), stream);
        // What the labels are to show, taken in the tick itself: the
        // stream's own clock may count a second right after it.
        QString playing;
        QString recorded;
        qint64 size = 0;
        connect(window.displayTimer, &QTimer::timeout, this, [&] {
            playing = timeText(int(stream->GetPlaySeconds()));
            recorded = timeText(stream->GetRecord().GetRecordedSeconds());
            size = QFileInfo(stream->GetOutputFilePath()).size();
        });
        QStringList recordedTexts;
        QList<qint64> sizes;
        QString shownSize;
        for (int tick = 0; tick < 4; ++tick) {
            const qint64 sizeBefore = size;
            QVERIFY(nextLabelTick(window));
            QCOMPARE(window.timePlayingLabel->text(), playing);
            QCOMPARE(window.timeRecordedLabel->text(), recorded);
            // An empty file (the encoder has written nothing yet) keeps the label.
            if (size != 0) {
                // The file grows while the tick runs: the window read it
                // after the tick before and before the test.
                shownSize = window.recordingFileLabel->text();
                QVERIFY2(isSizeBetween(shownSize, sizeBefore, size),
                         qPrintable(QString("%1 outside %2..%3").arg(shownSize).arg(sizeBefore).arg(size)));
            }
            QCOMPARE(window.recordingFileLabel->text(), shownSize);
            recordedTexts << recorded;
            sizes << size;
        }
        QVERIFY2(recordedTexts.last() > recordedTexts.first(), qPrintable(recordedTexts.join(' ')));
        QVERIFY(sizes.last() > sizes.first());
        QVERIFY(window.timeRemainingLabel->text().isEmpty());

        stream->StopRecording();
        QVERIFY(nextLabelTick(window));
        QVERIFY(window.timeRecordedLabel->text().isEmpty());
        QVERIFY(window.recordingFileLabel->text().isEmpty());
        QVERIFY(window.recordingFileLabel->toolTip().isEmpty());
    }

    void theRemainingTimeOfATimedRecording_data()
    {
        QTest::addColumn<int>("timedSeconds");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("a minute, none passed") << 60 << 0 << "01:00";
        QTest::newRow("a minute, one second passed") << 60 << 1 << "00:59";
        QTest::newRow("0 s left") << 1 << 1 << "";
    }

    void theRemainingTimeOfATimedRecording()
    {
        QFETCH(int, timedSeconds);
        QFETCH(int, ticks);
        QFETCH(QString, remaining);
        Saffrel window;
        AppStream* stream = playAndRecord(window);
        QVERIFY(stream);
        window.timeRemainingLabel->setText(QStringLiteral("shown before"));
        stream->setTimedRecord(quint32(timedSeconds), false);
        for (int tick = 0; tick < ticks; ++tick)
            stream->connectionTick();
        window.updateRecordingLabels(stream);
        QCOMPARE(window.timeRemainingLabel->text(), remaining);
    }

    // The encoder dies; the file stops growing, and the first tick that
    // finds it unchanged checks the encoder, which ends the recording.
    void aKilledEncoderEndsTheRecordingWithItsError()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        AppStream* stream = playAndRecord(window);
        QVERIFY(stream);
        QVERIFY(nextLabelTick(window));
        const QString path = stream->GetOutputFilePath();
        // A busy machine may start the encoder late: it has written first.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 20000);
        const QList<pid_t> encoders = childProcesses("flac");
        QCOMPARE(encoders.size(), 1);
        QCOMPARE(::kill(encoders.first(), SIGKILL), 0);
        int ticks = 0;
        while (stream->IsRecording() && ticks < 10) {
            QVERIFY(nextLabelTick(window));
            ++ticks;
        }
        QVERIFY(!stream->IsRecording());
        // One tick may still see the encoder's last output; the next finds
        // the file unchanged and ends the recording.
        QVERIFY2(ticks <= 3, qPrintable(QString::number(ticks)));
        const qint64 size = QFileInfo(path).size();
        QVERIFY(size > 0);
        QVERIFY(boxes.waitForBoxes(1, 5000));
        QVERIFY2(boxes.texts().first().contains("Encoder has stopped working"), qPrintable(boxes.texts().first()));
        QVERIFY(nextLabelTick(window));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(window.recordingFileLabel->text().isEmpty());
        QCOMPARE(QFileInfo(path).size(), size);
    }

private:
    AppStream* playAndRecord(Saffrel& window)
    {
        AppStream* stream = window.connectStation(station(QStringLiteral("Recorded Radio"), {radioUrl()}));
        if (!stream || !waitForPlaying(stream) || !stream->StartRecordingContinuous(m_recordings.path(), kLabelsFlac))
            return nullptr;
        return stream;
    }
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    QTemporaryDir m_recordings;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelRecordingLabels)
#include "test_saffrel_recordinglabels.moc"
