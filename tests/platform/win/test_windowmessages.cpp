/*
 * Checks how windows are found by class and title, how records and close requests reach them, and
 * how titles are read and changed. A CopyDataSink or a MessageWindow keeps its window alive for as
 * long as the object lives. The tests get the handle, send something to it and ask the sink what
 * arrived. A handle is a plain value that can outlast its window, so several tests keep one past
 * the end of a block and expect calls with it to fail. Zero stands for no window.
 */
#include "platform/win/copydatasink.h"
#include "platform/win/messagewindow.h"
#include "platform/win/windowmessages.h"
#include "tests/support/testmain.h"

#include <thread>

using Win::CopyData;
using Win::CopyDataSink;

namespace {

// Packs the text as UTF-16 with its terminator, two bytes per unit: "late" takes (4 + 1) * 2 = 10
// bytes. The byte array copies them, so the record doesn't depend on the text afterwards.
CopyData textRecord(quintptr dwData, const QString& text)
{
    CopyData record;
    record.dwData = dwData;
    record.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    return record;
}

} // namespace

class TestWindowMessages : public QObject
{
    Q_OBJECT
private slots:
    void aWindowExistsWhileItsSinkLives()
    {
        // Declared outside the block so that the handle can still be tried after the sink is gone.
        Win::WindowHandle handle = 0;
        {
            CopyDataSink sink(QStringLiteral("SomeWindowClass"));
            handle = Win::findWindow(QStringLiteral("SomeWindowClass"));
            QCOMPARE(handle, sink.handle());
            QVERIFY(Win::isWindow(handle));
            // Class names are compared with their case.
            QCOMPARE(Win::findWindow(QStringLiteral("somewindowclass")), Win::WindowHandle(0));
        }
        QVERIFY(!Win::isWindow(handle));
        QCOMPARE(Win::findWindow(QStringLiteral("SomeWindowClass")), Win::WindowHandle(0));
        QVERIFY(!Win::sendCopyData(handle, textRecord(1, "late")));
    }

    void theFirstWindowOfAClassIsFound()
    {
        CopyDataSink first(QStringLiteral("Twice"));
        CopyDataSink second(QStringLiteral("Twice"));
        // With two windows of one class, the one created first wins.
        QCOMPARE(Win::findWindow(QStringLiteral("Twice")), first.handle());
    }

    void recordsArriveWholeAndInOrder()
    {
        CopyDataSink sink(QStringLiteral("Receiver"));
        const Win::WindowHandle window = Win::findWindow(QStringLiteral("Receiver"));
        // The text holds a backslash and the digit 0, not a zero character. That makes 10
        // characters, and with the terminator the 22 bytes checked below.
        QVERIFY(Win::sendCopyData(window, textRecord(0x547, QStringLiteral("one \\0 two"))));
        std::thread other([window] { Win::sendCopyData(window, textRecord(7, QStringLiteral("Grüße"))); });
        // This thread blocks here without running an event loop, so a send from another thread has
        // to complete without its help. Joining also makes sure that the second record is there
        // before the list is read.
        other.join();
        const QList<CopyData> received = sink.received();
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.at(0).dwData, quintptr(0x547));
        QCOMPARE(received.at(0).data.size(), (10 + 1) * 2);
        QCOMPARE(received.at(1).dwData, quintptr(7));
        QCOMPARE(sink.lastText(), QStringLiteral("Grüße"));
    }

    void aRecordWithoutItsTerminatorIsReadToItsEnd()
    {
        CopyDataSink sink(QStringLiteral("Receiver"));
        CopyData record;
        // The length is given because the bytes contain zeros, at which the constructor would
        // otherwise stop. They are a and b in little-endian UTF-16 with no terminator, so reading
        // has to end with the data.
        record.data = QByteArray("a\0b\0", 4);
        QVERIFY(Win::sendCopyData(sink.handle(), record));
        QCOMPARE(sink.lastText(), QStringLiteral("ab"));
    }

    void aCloseReachesOnlyAWindowThatExists()
    {
        Win::WindowHandle handle = 0;
        {
            CopyDataSink sink(QStringLiteral("Closable"));
            handle = sink.handle();
            QVERIFY(Win::sendClose(handle));
            // A close is a request that gets counted; it doesn't destroy the window, so the second
            // one arrives as well and no record is stored.
            QVERIFY(Win::sendClose(handle));
            QCOMPARE(sink.closeCount(), 2);
            QVERIFY(sink.received().isEmpty());
        }
        QVERIFY(!Win::sendClose(handle));
    }

    void windowsAreWalkedInOrderByClassAndTitle()
    {
        CopyDataSink first(QStringLiteral("Walked"), QStringLiteral("One"));
        // Stands between two windows of the other class, so a walk by class has to step over it.
        CopyDataSink other(QStringLiteral("OtherClass"), QStringLiteral("One"));
        CopyDataSink second(QStringLiteral("Walked"), QStringLiteral("Two"));
        CopyDataSink untitled(QStringLiteral("Walked"));

        QCOMPARE(Win::findWindowEx(0, QStringLiteral("Walked")), first.handle());
        // The search starts after the window given, in the order of creation; zero starts at the
        // beginning. Passing the last result back in visits the windows of a class one by one
        // until zero comes back.
        QCOMPARE(Win::findWindowEx(first.handle(), QStringLiteral("Walked")), second.handle());
        QCOMPARE(Win::findWindowEx(second.handle(), QStringLiteral("Walked")), untitled.handle());
        QCOMPARE(Win::findWindowEx(untitled.handle(), QStringLiteral("Walked")), Win::WindowHandle(0));
        QCOMPARE(Win::findWindowEx(0, QStringLiteral("Walked"), QStringLiteral("Two")), second.handle());
        QCOMPARE(Win::findWindowEx(0, QStringLiteral("Walked"), QStringLiteral("two")), Win::WindowHandle(0));
        // Without a class the title alone decides. The first window is called One too, but the
        // search starts behind it.
        QCOMPARE(Win::findWindowEx(first.handle(), QString(), QStringLiteral("One")), other.handle());
        // An empty title asks for a window without one and passes over the titled ones, whereas
        // the calls above that leave the title out accept any.
        QCOMPARE(Win::findWindowEx(0, QStringLiteral("Walked"), QStringLiteral("")), untitled.handle());
    }

    void aTitleIsReadIntoABufferOfItsSize_data()
    {
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<QString>("text");
        QTest::newRow("room for all") << 260 << QStringLiteral("Velmora 1.80");
        QTest::newRow("room for the terminator only") << 1 << QString();
        // The count includes the terminator, as in Windows: 8 leaves room for the 7 characters of
        // Velmora, and 1 for no character at all.
        QTest::newRow("cut") << 8 << QStringLiteral("Velmora");
        QTest::newRow("no buffer") << 0 << QString();
    }

    void aTitleIsReadIntoABufferOfItsSize()
    {
        QFETCH(int, maxCount);
        CopyDataSink sink(QStringLiteral("Titled"), QStringLiteral("Velmora 1.80"));
        QTEST(Win::windowText(sink.handle(), maxCount), "text");
    }

    void aTitleCanBeChangedWhileTheWindowLives()
    {
        Win::WindowHandle handle = 0;
        {
            Win::MessageWindow window(QStringLiteral("Renamed"));
            handle = window.handle();
            window.setTitle(QStringLiteral("New title"));
            QCOMPARE(Win::windowText(handle, 260), QStringLiteral("New title"));
            // The search by title sees the new title at once.
            QCOMPARE(Win::findWindowEx(0, QStringLiteral("Renamed"), QStringLiteral("New title")), handle);
        }
        // Once the window is gone, setting a title fails and reading one gives an empty text.
        QVERIFY(!Win::setWindowText(handle, QStringLiteral("Gone")));
        QVERIFY(Win::windowText(handle, 260).isEmpty());
    }

    void aRecordCarriesItsSender()
    {
        CopyDataSink sink(QStringLiteral("Receiver"));
        Win::MessageWindow sender(QStringLiteral("Sender"));
        // Before the first record arrives, the sender is zero.
        QCOMPARE(sink.lastSender(), Win::WindowHandle(0));
        QVERIFY(Win::sendCopyData(sink.handle(), textRecord(1, QString()), sender.handle()));
        QCOMPARE(sink.lastSender(), sender.handle());
    }

    void aWindowWithoutReceiversTakesMessagesAndIgnoresThem()
    {
        Win::MessageWindow window(QStringLiteral("Deaf"));
        // Success means that the window exists, not that somebody handled the message. The close
        // request is ignored too, so the window is still there afterwards.
        QVERIFY(Win::sendCopyData(window.handle(), textRecord(1, QStringLiteral("x"))));
        QVERIFY(Win::sendClose(window.handle()));
        QVERIFY(Win::isWindow(window.handle()));
    }
};

VELMORA_TEST_MAIN(TestWindowMessages)
#include "test_windowmessages.moc"
