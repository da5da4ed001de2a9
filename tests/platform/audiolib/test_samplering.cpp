/*
 * Runs the waiting calls of a SampleRing on a second thread through std::async, while the test
 * thread reads, closes or clears the ring, and checks when the writer comes back. The tests that
 * wait fill the ring, in whole or in part, beforehand. A short timed wait on the future shows that
 * the call is still blocked, a long one that it has returned. The ring is declared before the
 * future, whose destructor waits for the task, so the ring outlives its writer.
 */
#include "platform/audiolib/samplering.h"
#include "tests/support/testmain.h"

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using AudioLib::SampleRing;

namespace {

constexpr int kChannels = 2;
constexpr qint64 kCapacity = 100;
// Upper limit for what has to happen; wait_for returns as soon as the future is ready, so a
// passing run does not sit it out.
constexpr auto kPatience = std::chrono::seconds(5);

// Interleaved samples that count up by one, so a lost, repeated or swapped sample shows in a
// comparison: frames(3) gives 0 to 5.
std::vector<float> frames(qint64 count, float first = 0.0f)
{
    std::vector<float> samples(size_t(count * kChannels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = first + float(i);
    return samples;
}

// Counts are in frames, so the buffer needs two floats for each; the result is how many frames the
// ring really gave.
qint64 take(SampleRing& ring, qint64 count)
{
    std::vector<float> out(size_t(count * kChannels));
    return ring.pull(out.data(), count);
}

} // namespace

// The ring between the decoding thread and the output thread: the writer
// waits for room without being woken by every small read.
class TestSampleRing : public QObject
{
    Q_OBJECT

private slots:
    void aWriterWaitingForRoomWakesOnceThatMuchWasTaken()
    {
        SampleRing ring(kChannels, kCapacity);
        const std::vector<float> full = frames(kCapacity);
        QVERIFY(ring.push(full.data(), kCapacity, ring.generation()));
        auto room = std::async(std::launch::async, [&ring] { return ring.waitForRoom(kCapacity / 2); });
        // 30 free frames are short of the 50 asked for, so the writer sleeps on; the next 20 make
        // exactly 50.
        QCOMPARE(take(ring, 30), qint64(30));
        QCOMPARE(room.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        QCOMPARE(take(ring, 20), qint64(20));
        QCOMPARE(room.wait_for(kPatience), std::future_status::ready);
        QVERIFY(room.get() >= kCapacity / 2);
    }

    void aPushLargerThanTheRingGoesThroughWholeAndInOrder()
    {
        SampleRing ring(kChannels, kCapacity);
        // 250 frames, two and a half times the ring, so the push cannot finish unless the reader
        // keeps making room.
        const qint64 total = kCapacity * 5 / 2;
        const std::vector<float> sent = frames(total);
        auto pushed = std::async(std::launch::async, [&] { return ring.push(sent.data(), total, ring.generation()); });
        std::vector<float> received;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        // The deadline ends the loop if the push gets stuck; the comparisons below then fail.
        while (qint64(received.size()) < total * kChannels && std::chrono::steady_clock::now() < deadline) {
            std::vector<float> out(size_t(7 * kChannels));
            const qint64 got = ring.pull(out.data(), 7);
            // A pull may bring fewer than 7 frames, so only the part that was filled is kept.
            received.insert(received.end(), out.begin(), out.begin() + long(got * kChannels));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        QCOMPARE(pushed.wait_for(kPatience), std::future_status::ready);
        QVERIFY(pushed.get());
        QVERIFY(received == sent);
    }

    void aWaitingWriterIsReleasedByCloseOrANewGeneration_data()
    {
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("pushing");
        QTest::newRow("closed, waiting for room") << true << false;
        QTest::newRow("cleared for a seek, waiting for room") << false << false;
        QTest::newRow("closed, pushing") << true << true;
        QTest::newRow("cleared for a seek, pushing") << false << true;
    }

    void aWaitingWriterIsReleasedByCloseOrANewGeneration()
    {
        QFETCH(bool, close);
        QFETCH(bool, pushing);
        SampleRing ring(kChannels, kCapacity);
        const std::vector<float> full = frames(kCapacity);
        const int generation = ring.generation();
        QVERIFY(ring.push(full.data(), kCapacity, generation));
        // A push of the old generation's frames reports that they were not kept.
        auto released = std::async(std::launch::async, [&] {
            // Both branches give true for a proper release. One frame is enough to block the push,
            // as the ring is full.
            return pushing ? !ring.push(full.data(), 1, generation) : ring.waitForRoom(kCapacity) >= 0;
        });
        QCOMPARE(released.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        if (close)
            ring.close();
        else
            ring.clear();
        QCOMPARE(released.wait_for(kPatience), std::future_status::ready);
        QVERIFY(released.get());
    }

    void anEndedRingMakesNoWriterWaitForRoomItWillNotFill()
    {
        SampleRing ring(kChannels, kCapacity);
        const std::vector<float> some = frames(10);
        QVERIFY(ring.push(some.data(), 10, ring.generation()));
        ring.markEnded(ring.generation());
        // 90 of the 100 frames are free, yet the wait for one goes on after the end was marked.
        // The clear lets it return with the whole capacity.
        auto room = std::async(std::launch::async, [&ring] { return ring.waitForRoom(1); });
        QCOMPARE(room.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        ring.clear();
        QCOMPARE(room.wait_for(kPatience), std::future_status::ready);
        QCOMPARE(room.get(), kCapacity);
    }
};

VELMORA_TEST_MAIN(TestSampleRing)
#include "test_samplering.moc"
